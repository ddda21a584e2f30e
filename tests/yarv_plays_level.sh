#!/bin/sh
# Records a new player's first level played with the mouse on the sample data set: the title, a key,
# the name "bob", the adventure's tombstone, then on the ziro a press on the first seed packet and one
# on a cell of the middle row, a second packet and cell a while later, and a third pair. The program
# logs the board's state hash every 1000 board updates while it records or plays a recording. Once
# the level has run 7000 board updates Escape, the options' main menu and a typed y in the leave
# dialog leave it (saving it) and the quit dialog ends the program. The recording is then played back
# on an empty save folder without any input from outside, once with the audio device and once with
# one that fails to open; each must log the same hashes at the same updates, the same bytes of every
# player file it saves and the same state of the level it saves, end by itself with exit code 0 and
# not diverge. (The level's file itself also keeps how many frames were drawn and when, which a
# replay does not repeat.) Every wait is for a condition, with a bound that only catches a hang.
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
"$probe" shot "Yarv " "$shots/level.png" "$screen_bound" $nodialog || fail "no screenshot of the level"
leave_level leave_dialog menu_again
quit_from_menu quit_dialog
[ "$(grep -c '^Board state hash at board update ' "$work/out.txt")" -ge 6 ] || { echo "too few hashes recorded"; exit 1; }

grep -q '^Saved the level: state ' "$work/out.txt" || fail "leaving the level saved no game"

# The playback: no input but the recording's.
saves='^Board state hash at board update \|^Saved the player file \|^Saved the level: '
savedata="$work/replay"
start_playback "$demo" "$saves"
wait_for_update 7000
check_playback

# The same recording on a machine whose audio device does not open plays the same game: a sound's
# variation is not drawn from the game's generator.
savedata="$work/replay_without_audio"
SDL_AUDIO_DRIVER=no_such_driver
export SDL_AUDIO_DRIVER
start_playback "$demo" "$saves"
wait_for_update 7000
check_playback
grep -q '^Failed to initialize SDL mixer\|^Failed to open SDL audio device' "$work/out.txt" \
  || { echo "the audio device opened"; exit 1; }
