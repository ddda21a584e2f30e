#!/bin/sh
# A player of the twelfth adventure level (written into an empty save folder by the game's own
# writers) chooses his seeds, lets the level run until its second wave is in, leaves it for the menu
# and quits: the leave keeps the level in his saved game. The program starts again, recorded, and
# the adventure asks whether to continue: Return continues, and the level comes back as it was left
# (the state hash logged after the load is the one logged at the last save). Left again, entered
# again, Escape on the question leaves it for the menu and keeps the saved game; entered once more,
# the restart button asks first, and its yes starts level 12 anew at the seed chooser and removes
# the saved game. The recording then plays back without any input to the same hashes. Every wait
# is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the saved-game checker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
checker="$6"
demo="$work/resume.dmo"
chooser_bg=$(picture image_seedchooser_background)
# The chooser up: its background below the bank, between the grid's cells and the buttons.
chooser="match:$chooser_bg:0:87:455:300 match:$chooser_bg:0:87:10:560 match:$chooser_bg:0:87:300:520"
# The grid's cell of a seed type (five rows), in screen points: its packet's middle.
cell() { echo "$(( 22 + 53 * ($1 % 8) + 25 )) $(( 128 + 73 * ($1 / 8) + 35 ))"; }
# The continue question's second button (restart the level), above the right end of its cancel
# button, in screen points.
restart_button="520 385"

# The board state hashes logged so far, and a wait until there are $1 of them.
hash_lines() { grep -c '^Board state hash at board update ' "$work/out.txt"; }
wait_for_hash_lines() {
  wait_until "no hash number $1" log_holds_lines '^Board state hash at board update ' "$1"
}

# The guide's talk before a first play of the level, clicked through to the chooser; then the
# chooser's first six packets, the sunflower among them, and its start button.
choose_seeds_and_start() {
  tries=0
  # shellcheck disable=SC2086
  until "$probe" shot "Yarv " "$shots/$1.png" 5 $chooser; do
    tries=$((tries + 1))
    [ "$tries" -gt 40 ] && fail "the seed chooser never came up"
    # The guide's speech bubble, which a click moves on.
    "$probe" click "Yarv " 60 430 110 || fail "could not click the guide's bubble"
  done
  for seed in 0 1 2 3 4 5; do
    # shellcheck disable=SC2046
    "$probe" click "Yarv " 60 $(cell $seed) || fail "could not click the packet of seed $seed"
  done
  "$probe" click "Yarv " 60 232 566 || fail "could not click the start button"
}

# The saved game in the player's folder, or nothing.
saved_game() { ls "$savedata"/userdata/game*_0.v4 2>/dev/null | head -n 1; }

# The menu's adventure tombstone, once the menu has opened and greets the player (its buttons
# take no click before), then the continue question over the resumed level ($shots/$1.png).
enter_adventure() {
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1_menu.png" "$screen_bound" $menu $nodialog "$sign" || fail "the menu never greeted the player"
  "$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" "$screen_bound" $dialog || fail "the continue question never showed"
}

"$maker" "$savedata" Bob 12 || fail "could not write the player"
switches="-record=$work/first.dmo"
start_program
wait_for_loading
player_starts_adventure
choose_seeds_and_start chooser
# The first wave comes 1800 updates into play; the second once the countdown after it has run down.
wait_for_update 9000
leave_level leave_dialog left
quit_from_menu quit_dialog
file=$(saved_game)
[ -n "$file" ] || { echo "leaving left no saved game"; ls -R "$savedata"; exit 1; }
report=$("$checker" "$file" "$resources") || { echo "$report"; exit 1; }
echo "the level left: $report"
wave=$(echo "$report" | sed -n 's/^saved game: loads, wave \([0-9]*\) of.*/\1/p')
[ -n "$wave" ] && [ "$wave" -ge 2 ] || { echo "the level was left before its second wave"; exit 1; }
left=$(grep '^Saved the level: state ' "$work/out.txt" | tail -n 1 | sed 's/^Saved the level: state //')
[ -n "$left" ] || fail "no save was logged"
# The playback starts from the folder as the second run finds it.
record_and_continue_saved_level "$demo" "$left"
leave_level leave_dialog_again left_again
[ -n "$(saved_game)" ] || fail "leaving the resumed level left no saved game"

# Escape on the question leaves the level, which stays saved.
enter_adventure continue_again
"$probe" key "Yarv " 60 Escape || fail "could not press Escape on the question"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_after_escape.png" "$screen_bound" $menu $nodialog || fail "Escape did not lead to the menu"
[ -n "$(saved_game)" ] || fail "Escape on the question removed the saved game"

# The restart button asks first; yes starts the level anew and the saved game goes.
enter_adventure continue_once_more
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $restart_button || fail "could not click the restart button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/restart_question.png" "$screen_bound" $dialog || fail "the restart question never showed"
"$probe" key "Yarv " 60 Return || fail "could not answer the restart question"
choose_seeds_and_start chooser_anew
[ -z "$(saved_game)" ] || fail "the restart kept the saved game"
# The new board counts its updates from 0 again (so may a resumed one).
wait_for_hash_lines $(( $(hash_lines) + 1 ))
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/anew.png" "$screen_bound" $nodialog || fail "no screenshot of the new level"
leave_level leave_at_end menu_at_end
quit_from_menu quit_at_end

# The playback: no input but the recording's, and the same saves, loads and hashes.
savedata="$work/replay"
start_playback "$demo" '^\(Board state hash at board update\|Saved the level\|Resumed the level\)'
wait_for_hash_lines "$(grep -c '^Board state hash at board update ' "$work/recorded_lines.txt")"
check_playback
