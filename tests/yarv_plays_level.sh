#!/bin/sh
# Records a new player's first level played with the mouse on the sample data set: the title, a key,
# the name "bob", the adventure's tombstone, then on the ziro a press on the first seed packet and one
# on a cell of the middle row, a second packet and cell a while later, and a third pair. The program
# logs the board's state hash every 1000 board updates while it records or plays a recording. Once
# the level has run 7000 board updates Escape, the options' main menu and a typed y in the leave
# dialog leave it (saving it) and the quit dialog ends the program. The recording is then played
# back on an empty save folder without any input from outside, once with the audio device and once
# with one that fails to open; each must log the same hashes at the same updates and the same saved
# bytes, end by itself with exit code 0 and not diverge. Every wait is for a condition, with a bound
# that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
demo="$work/level.dmo"

# Cells of the middle row.
cells="280,330 360,330 200,330"

switches="-record=$demo"
start_program
wait_for_loading
new_player_starts_adventure
# The intro has long ended by then: the peashooter packet waits in the bank.
update=3000
for cell in $cells; do
  wait_for_update "$update"
  plant "$first_packet" "$cell"
  update=$(( update + 1000 ))
done
wait_for_update 7000
"$probe" shot "Yarv " "$shots/level.png" 240 $nodialog || fail "no screenshot of the level"
# A typed y answers the leave dialog: its key-down leaves the level, which saves it, before the
# key's typed character reaches the game.
"$probe" key "Yarv " 60 Escape || fail "could not press Escape on the ziro"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/options.png" 240 $options || fail "Escape did not open the options"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $options_main_menu || fail "could not click the options' main menu button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/leave_dialog.png" 240 $dialog || fail "the main menu button did not ask whether to leave"
"$probe" key "Yarv " 60 y || fail "could not answer the leave dialog"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_again.png" 240 $menu || fail "Escape did not lead back to the menu"
quit_from_menu quit_dialog
[ "$(grep -c '^Board state hash at board update ' "$work/out.txt")" -ge 6 ] || { echo "too few hashes recorded"; exit 1; }

grep -q '^Saved the level: state ' "$work/out.txt" || fail "leaving the level saved no game"

# The playback: no input but the recording's. It logs the same hashes and the same bytes of every
# save, the level's among them; the saves are logged by their paths, so the playback runs on the
# recording's save folder, set aside first and so as empty as the recording found it.
mv "$savedata" "$work/recorded_savedata"
start_playback "$demo" '^Board state hash at board update \|^Saved the '
wait_for_update 7000
check_playback

# The same recording on a machine whose audio device does not open plays the same game.
SDL_AUDIO_DRIVER=no_such_driver
export SDL_AUDIO_DRIVER
start_playback "$demo" '^Board state hash at board update \|^Saved the '
wait_for_update 7000
check_playback
grep -q '^Failed to initialize SDL mixer\|^Failed to open SDL audio device' "$work/out.txt" \
  || { echo "the audio device opened"; exit 1; }
