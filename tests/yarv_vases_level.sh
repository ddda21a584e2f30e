#!/bin/sh
# The vase level at work in the program. The scene maker writes a player at adventure level 35 and
# a saved game of its first stage in play with only two of its seed vases left. The player
# continues it while the session is recorded and breaks the vases with clicks: each shatters and
# leaves its seed packet. With the last vase broken the stage is over; after a pause the guide comes
# and talks until clicked through, and the next stage's vases stand on the lawn. Vases of its first
# column are broken until a zombie comes out; with no plant and no mower in its way it reaches the
# house and the level ends lost behind the game-over dialog, whose Main Menu button leads back to
# the menu; the quit dialog ends the program. The recording then plays back without any input to
# the same board state hashes, the loss's among them. Every wait is for a condition, with a bound
# that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the scene maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/vases.dmo"

# The guide's speech bubble, over the top of the screen while he talks.
bubble="tint:$(picture image_store_speechbubble2):250:0:400:250:3000"

"$maker" "$resources" "$savedata" Bob 35 0 start seedvases=2 || fail "could not write the level"
record_and_continue_saved_level "$demo" '[0-9a-f]*'
"$probe" shot "Yarv " "$shots/vases.png" 60 "$nodialog" || fail "no vases"

# The game-over dialog's button at the top right of the screen.
main_menu_button="700 12"
wait_in_play '^Zombies won: board state hash '
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/lost.png" 60 $dialog || fail "the zombies won behind no dialog"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $main_menu_button || fail "could not press the Main Menu button"
leave_for_menu menu_at_end
quit_from_menu quit_dialog

# The playback: no input but the recording's.
savedata="$work/replay"
start_playback "$demo" '^\(Board state hash at board update\|Zombies won: board state hash\|Update Count  = \)'
wait_in_play '^Zombies won: board state hash '
last=$(grep '^Board state hash at board update ' "$work/recorded_lines.txt" | tail -n 1 | cut -d: -f1)
[ -z "$last" ] || wait_in_play "^$last: "
check_playback
