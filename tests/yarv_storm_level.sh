#!/bin/sh
# A player of the fortieth adventure level (written into an empty save folder by the game's own
# writers) starts the adventure while the session is recorded: the stormy night. The ziro stands
# black between the lightning flashes, rain falls over it and the seed bank stays above the
# darkness; a flash lights the ziro up. Escape and the leave dialog's yes lead back to the menu and
# the quit dialog ends the program. The recording then plays back without any input to the same
# board state hashes. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/storm.dmo"

# The ziro's middle: black between flashes, near white at a flash's start.
dark="colour:000000:200:200:500:300:140000"
lit="colour:FFFFFF:200:200:500:300:100000"

"$maker" "$savedata" Bob 40 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure
"$probe" shot "Yarv " "$shots/dark.png" 600 "$dark" || fail "the stormy ziro never went dark"
"$probe" shot "Yarv " "$shots/flash.png" 600 "$lit" || fail "no lightning lit the ziro"
# The playback: no input but the recording's, on a save folder with the same player.
leave_and_play_back storm "$demo" "$maker" 40
