#!/bin/sh
# A player of the second adventure level (written into an empty save folder by the game's own
# writers) starts the adventure while the session is recorded and lets the level run until its
# second wave is in. The space bar pauses the level, which saves it; closing the window then saves
# it again before the program ends. Each time the saved game stands in the player's folder and
# loads, at the wave it was left in, into a board of the game. Every wait is for a condition, with
# a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the saved-game checker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
checker="$6"

"$maker" "$savedata" Bob 2 || fail "could not write the player"
switches="-record=$work/save.dmo"
start_program
wait_for_loading
player_starts_adventure
# The first wave comes 1800 updates into play, after the intro; the second once the countdown that
# follows it has run down.
wait_for_update 9000
"$probe" shot "Yarv " "$shots/level.png" "$screen_bound" $nodialog || fail "no screenshot of the level"

# The saved game in the player's folder, or nothing.
saved_game() { ls "$savedata"/userdata/game*_0.v4 2>/dev/null | head -n 1; }
saved_game_stands() { [ -n "$(saved_game)" ]; }

# Checks the saved game that $1 wrote: it stands in the player's folder and loads at wave 2 or later;
# it is then removed, so that the next check sees a file written afresh. A program that has ended
# wrote all it will: its file must stand already.
check_saved_game() {
  wait_until "$1 left no saved game in $savedata/userdata" saved_game_stands
  file=$(saved_game)
  report=$("$checker" "$file" "$resources") || { echo "$1: $report"; exit 1; }
  echo "$1: $report"
  wave=$(echo "$report" | sed -n 's/^saved game: loads, wave \([0-9]*\) of.*/\1/p')
  [ -n "$wave" ] && [ "$wave" -ge 2 ] || { echo "$1 saved the level before its second wave"; exit 1; }
  rm -f "$file"
}

# The space bar pauses the level, and the pause saves it.
"$probe" key "Yarv " 60 || fail "could not press the space bar"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/paused.png" "$screen_bound" $dialog || fail "the space bar did not pause the level"
check_saved_game "the pause"
# A close request, as the window's close button sends it.
kill -TERM "$pid"
wait_for_exit
check_saved_game "closing the window"
