#!/bin/sh
# A player of the tenth adventure level (written into an empty save folder by the game's own
# writers) starts the adventure while the session is recorded. After the intro the conveyor belt
# delivers packets from the level's table; each is taken from the belt's first slot as it arrives
# and planted on the next cell of the middle row. Escape, the options' main menu and the leave dialog's yes lead back to the menu and the quit dialog
# ends the program. The recording then plays back without any input to the same board state hashes.
# Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/belt.dmo"

"$maker" "$savedata" Bob 10 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure
for cell in 80,330 160,330 240,330 320,330; do
  plant_from_belt "$cell" "packet_${cell%,*}"
done
# The playback: no input but the recording's, on a save folder with the same player.
leave_and_play_back belt "$demo" "$maker" 10
