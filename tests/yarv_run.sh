# shellcheck shell=sh disable=SC2034
# Sourced by the scripted runs that watch the program through the probe: their arguments (the
# program, the resource folder, the probe, the output folder for the screenshots), a temporary save
# folder, the sample set's pictures and the program's start and end. Every wait is for a condition,
# with a bound that only catches a hang.
program="$1"
resources="$2"
probe="$3"
shots="$4"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$shots"
# How many seconds a run waits for a screen it expects: only a hang outlasts it, a loaded machine
# included.
screen_bound=240

picture() { # the sample set's file of an image id, PNG or JPEG
  for extension in png jpg; do
    [ -f "$resources/images/$1.$extension" ] && { echo "$resources/images/$1.$extension"; return; }
  done
  echo "$resources/images/$1.missing"
}

# The pictures and screen conditions of the runs that go past the title.
title=$(picture image_titlescreen)
kol=$(picture image_kol_logo)
background=$(picture image_reanim_selectorscreen_bg)
frame=$(picture image_dialog_centermiddle)
corner=$(picture image_dialog_topleft)
# The dialogs stand in the middle of the screen; their frame's flat colours show there and nowhere
# else in the menu.
dialog="tint:$frame:200:150:400:300:400 tint:$corner:100:50:600:500:200"
nodialog="notint:$frame:200:150:400:300:400"
# The menu's sky and lawn, where no button, sign or cloud of the scene ever stands.
menu="match:$background:0:0:200:300 match:$background:0:0:250:420 match:$background:0:0:300:580"
# The first wooden sign, which drops in with the player's greeting once no dialog is open.
sign="colour:311C10:50:60:240:30:2000"
# The title once loading is done, its link reading "Click to start!".
click_to_start="match:$title:0:0:400:300 match:$kol:352:15:380:45 colour:DAB821:298:545:27:25:8"

# shellcheck source=tests/yarv_wait.sh
. "$(dirname "$0")/yarv_wait.sh"

# The options dialog of a level, centred on the screen: a point of its background left of its back
# button, and the middle of its main-menu button.
options="match:$(picture image_options_menuback):190:50:200:480"
options_main_menu="401 400"

# The routes from a level back to the menu. Each names the way it goes and fails when the menu
# comes any other way: a level lost or won on the way, the menu before the options.

# How many levels the log shows ended, lost or won.
levels_ended() { grep -c -e '^Zombies won: ' -e '^Level won: ' "$work/out.txt"; }

# In play: Escape opens the options ($shots/$1_options.png), whose main-menu button asks whether to
# leave the level ($shots/$1.png); a typed y answers yes (its key-down leaves the level, which saves
# it, before the key's typed character reaches the game) and the menu greets the player again
# ($shots/$2.png). A level's intro takes no key and Escape first puts a held packet or tool back: it
# is pressed again while the options have not shown, but a level that ends or a menu that shows
# before them fails the run.
leave_level() {
  ended=$(levels_ended)
  tries=0
  "$probe" key "Yarv " 60 Escape || fail "could not press Escape in the level"
  # shellcheck disable=SC2086
  until "$probe" shot "Yarv " "$shots/$1_options.png" 15 $options; do
    [ "$(levels_ended)" = "$ended" ] || fail "the level ended before Escape opened the options"
    # shellcheck disable=SC2086
    "$probe" shot "Yarv " "$work/menu_early.png" 1 $menu && fail "the menu showed before Escape opened the options"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before Escape opened the options"
    tries=$((tries + 1))
    [ "$tries" -gt 40 ] && fail "Escape never opened the options"
    "$probe" key "Yarv " 60 Escape || fail "could not press Escape in the level"
  done
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $options_main_menu || fail "could not click the options' main menu button"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" "$screen_bound" $dialog || fail "the main menu button did not ask whether to leave"
  "$probe" key "Yarv " 60 y || fail "could not answer the leave dialog"
  wait_for_menu_buttons "$2"
  [ "$(levels_ended)" = "$ended" ] || fail "the level ended on the way to the menu"
}

# A lost level: once the log shows the zombies won, the game-over dialog stands ($shots/$1.png) and
# its main-menu button, at the top right of the screen, leads straight to the menu ($shots/$2.png).
leave_lost_level() {
  wait_in_play '^Zombies won: board state hash '
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" "$screen_bound" $dialog || fail "the zombies won behind no dialog"
  "$probe" click "Yarv " 60 700 12 || fail "could not press the game-over dialog's main menu button"
  wait_for_menu_buttons "$2"
}

# Starts the program on the set with the save folder (savedata, by default a temporary one) and
# the further switches in switches; its output goes to out.txt.
savedata="$work/savedata"
switches=""
# A playback that no wait watches on the screen runs twenty times faster than real time (speed):
# it is the same game, as the program follows the recording's update counts and not the clock, and
# it draws one frame in two hundred updates, so checking a recording does not take as long again.
playback_speed=20
speed=""
start_program() {
  # shellcheck disable=SC2086
  TAVO_PLAYBACK_SPEED="$speed" "$program" -resdir="$resources" -savedir "$savedata" $switches > "$work/out.txt" 2>&1 &
  pid=$!
}

# The log holds a line that matches $1.
log_holds() { grep -qs "$1" "$work/out.txt"; }

# The log holds at least $2 lines that match $1.
log_holds_lines() {
  log_lines=$(grep -cs "$1" "$work/out.txt")
  [ "${log_lines:-0}" -ge "$2" ]
}

# The log holds a line that matches $1; given $2, fails the run when the board reaches update $2
# first.
log_holds_before_update() {
  log_holds "$1" && return 0
  if [ -n "$2" ] && log_holds "^Board state hash at board update $2: "; then
    fail "board update $2 came before the log held $1"
  fi
  return 1
}

wait_for_loading() {
  wait_until "the loading never ended" log_holds '^Resource Loading Time: '
}

# Waits until the log holds a line that matches $1 while the board goes on; given $2, fails when
# the board reaches update $2 first.
wait_in_play() {
  wait_until "the log never held $1" log_holds_before_update "$1" "${2:-}"
}

# Waits until the log holds a line that matches $1, wherever the program is.
wait_for_line() {
  wait_until "the log never held $1" log_holds "$1"
}

# Waits until the log holds the board's state hash at the board update.
wait_for_update() {
  wait_in_play "^Board state hash at board update $1: "
}

# Waits until the log holds the board's state hash at update $1 for the $2-th time: each level
# counts its updates afresh.
wait_for_nth_update() {
  wait_until "level $2 never reached update $1" log_holds_lines "^Board state hash at board update $1: " "$2"
}

# A playback has logged $2 lines that match $1, as its recording did, or has ended: one that ends
# sooner is let be, for check_playback to judge.
played_back_lines() { log_holds_lines "$1" "$2" || program_ended; }

# The seed bank's packets and the cells of the ziro's middle row, in screen points.
first_packet="110 40"
second_packet="178 40"

# The menu plays its opening each time it is shown: the tombstones rise out of the ground one after
# another and take no click before the opening ends, when the first wooden sign drops in (a loaded
# machine draws the menu long before). Waits for that, the grab kept as $shots/$1.png.
wait_for_menu_buttons() {
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" "$screen_bound" $menu "$sign" || fail "the menu never opened"
}

# The challenge screen's background, by two of its pixels, and the menu's tombstones that open its
# pages: they rise with the menu's opening, which plays again each time the menu shows, and take no
# press before they stand.
challenge="match:$(picture image_challenge_background):0:0:790:300 match:$(picture image_challenge_background):0:0:10:300"
survival_stone="543 388"
puzzle_stone="560 317"
mini_games_stone="556 233"

# From the menu ($shots/$1.png) through the tombstone at $3 to its page ($shots/$2.png). The stones
# take presses from the update at which the first wooden sign starts to drop in, at the end of the
# menu's opening: one click once the sign shows, and the page follows however slowly a loaded machine
# draws it. (A second click, sent while a slow machine had not yet drawn the page, would land on the
# page's card under the stone and start its game.)
open_page() {
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" "$screen_bound" $menu "$sign" || fail "the menu's opening never ended"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $3 || fail "could not click the tombstone at $3"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$2.png" "$screen_bound" $challenge || fail "the page of $3 never showed"
}

# Clicks the card at $1: the saved game comes back behind the continue question ($shots/$2.png),
# the log shows one more level resumed, and Return plays it on once the question has gone.
continue_card() {
  resumed=$(grep -c '^Resumed the level: state ' "$work/out.txt")
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not click the card at $1"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$2.png" "$screen_bound" $dialog || fail "the card at $1 did not ask to continue"
  [ "$(grep -c '^Resumed the level: state ' "$work/out.txt")" -gt "$resumed" ] ||
    fail "the card at $1 did not bring its saved game back"
  "$probe" key "Yarv " 60 Return || fail "could not continue"
  "$probe" shot "Yarv " "$shots/$2_continued.png" "$screen_bound" "notint:$frame:200:150:400:300:16000" ||
    fail "the continue question stayed after Return"
}

# A saved player (made by the player maker) at the title: a key and the menu's greeting.
player_reaches_menu() {
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
  "$probe" key "Yarv " 60 || fail "no window to press a key in"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"
}

# The same, and a click on the adventure's tombstone.
player_starts_adventure() {
  player_reaches_menu
  "$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
}

# Records the session into $1 while the player at the title continues his saved level: the
# adventure asks whether to continue, the log shows the level resumed in the state $2 (a pattern),
# Return continues and the question goes. The save folder is first copied to $work/replay, where a
# playback starts from it as this run finds it.
record_and_continue_saved_level() {
  cp -R "$savedata" "$work/replay"
  switches="-record=$1"
  start_program
  wait_for_loading
  player_starts_adventure
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/continue.png" "$screen_bound" $dialog || fail "the continue question never showed"
  grep -q "^Resumed the level: state $2\$" "$work/out.txt" || fail "the level did not come back as it was left ($2)"
  "$probe" key "Yarv " 60 Return || fail "could not continue"
  # The question fills the middle of the screen with its frame's colour (some 30000 pixels); a
  # zombie's picture of that colour may stand there once it has gone (the digger by the house, some
  # 4000).
  "$probe" shot "Yarv " "$shots/continued.png" "$screen_bound" "notint:$frame:200:150:400:300:16000" ||
    fail "the question stayed after Return"
}

# Takes the packet at the screen point "X Y" and plants it on the cell at "X,Y".
plant() {
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not click the packet at $1"
  "$probe" click "Yarv " 60 "${2%,*}" "${2#*,}" || fail "could not click the cell $2"
}

# Waits until a packet gliding in on the conveyor belt covers the belt's right end (a grab kept as
# $shots/$2.png), takes it there and plants it on the cell at "X,Y" ($1).
plant_from_belt() {
  backdrop=$(picture image_conveyorbelt_backdrop)
  # The belt in place (its left end, where no packet ever shows) and a packet over its right end.
  "$probe" shot "Yarv " "$shots/$2.png" 600 "match:$backdrop:93:0:98:30" "nomatch:$backdrop:93:0:570:30" \
    || fail "no packet came on the belt"
  "$probe" click "Yarv " 60 585 40 || fail "could not take the packet off the belt"
  "$probe" click "Yarv " 60 "${1%,*}" "${1#*,}" || fail "could not click the cell $1"
}

# The last board update whose state hash the log holds.
last_logged_update() {
  grep '^Board state hash at board update ' "$work/out.txt" | tail -n 1 | sed 's/^Board state hash at board update \([0-9]*\):.*/\1/'
}

# Once 1000 more board updates are logged, grabs the level as $shots/$1.png, leaves it for the menu
# and quits; then plays the recording $2 back on a new save folder holding the player the maker
# $3 writes at level $4.
leave_and_play_back() {
  wait_for_update $(( $(last_logged_update) + 1000 ))
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" "$screen_bound" $nodialog || fail "no screenshot of the level"
  leave_level leave_dialog menu_again
  quit_from_menu quit_dialog
  played=$(last_logged_update)
  savedata="$work/replay"
  "$3" "$savedata" Bob "$4" || fail "could not write the player again"
  play_back_same_hashes "$2" "$played"
}

# From the loaded title to a new player's first level: a key, the name "bob" in the new-player
# dialog, the menu's greeting and a click on the adventure's tombstone.
new_player_starts_adventure() {
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
  "$probe" key "Yarv " 60 || fail "no window to press a key in"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/new_player.png" "$screen_bound" $dialog || fail "the new-player dialog never showed"
  "$probe" key "Yarv " 60 b o b Return || fail "could not type the name"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu $nodialog "$sign" || fail "the menu never greeted the player"
  "$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
}

# Escape on the menu opens the quit dialog (its grab kept as $shots/$1.png), whose yes ends the
# program.
quit_from_menu() {
  "$probe" key "Yarv " 60 Escape || fail "could not press Escape on the menu"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" "$screen_bound" $dialog || fail "the quit dialog never showed"
  "$probe" key "Yarv " 60 y || fail "could not answer the quit dialog"
  wait_for_exit
}

# Plays the recording $1 back on the save folder $savedata without any input from outside, once the
# recording's run has ended: the playback logs the same board state hashes at the same board
# updates, the last of them update $2, ends by itself with exit code 0 and does not diverge.
play_back_same_hashes() {
  start_playback "$1" '^Board state hash at board update '
  # The playback runs as long as the recording did: its last hash comes before the end is awaited.
  wait_for_update "$2"
  check_playback
}

# Keeps the recorded run's log lines that match $2 and starts the playback of the recording $1 on
# the save folder $savedata, without any input from outside, at the playback speed.
start_playback() {
  playback_lines="$2"
  grep "$playback_lines" "$work/out.txt" > "$work/recorded_lines.txt"
  [ -f "$1" ] || { echo "no recording at $1"; ls "$work"; exit 1; }
  switches="-play=$1"
  speed=$playback_speed
  start_program
  speed=""
}

# Plays the recording $1 back on the save folder as the run found it ($savedata), waits until the
# log holds as many lines matching $2 as the recording logged (a program that ends sooner is let
# be), and checks the playback as check_playback does.
play_back_states() {
  count=$(grep -c "$2" "$work/out.txt")
  [ "$count" -gt 0 ] || fail "the recording logged no board state"
  start_playback "$1" "$2"
  wait_until "the playback never logged the recording's last state" played_back_lines "$2" "$count"
  check_playback
}

# Once the playback has logged what the recording did: it ends by itself with exit code 0, does not
# diverge and logs the same lines as the recording.
check_playback() {
  wait_for_exit
  if grep -q 'Demo playback diverged' "$work/out.txt"; then
    echo "the playback diverged"
    exit 1
  fi
  grep "$playback_lines" "$work/out.txt" > "$work/replayed_lines.txt"
  diff "$work/recorded_lines.txt" "$work/replayed_lines.txt" || { echo "the playback's log differs"; exit 1; }
}

# Waits for the program to end and checks its exit code and run summary. A playback on a loaded
# machine can still be playing long after its recording would have ended: only a log that stands
# still while the program runs counts as a hang.
wait_for_exit() {
  wait_until "the program did not end" program_ended
  wait "$pid"
  code=$?
  cat "$work/out.txt"
  [ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
  grep -q '^Update Count  = ' "$work/out.txt" || { echo "no run summary"; exit 1; }
  # A text key without a text shows as "<Missing KEY>", which the program logs once per key.
  if grep -q '<Missing ' "$work/out.txt"; then echo "a text the program showed had no text"; exit 1; fi
  # An animation asked for a track or clip its definition lacks: the program logs it and plays the
  # definition's first track instead, which draws the wrong picture or none.
  if grep -q "Can't find track" "$work/out.txt"; then echo "an animation lacked a track the program named"; exit 1; fi
}
