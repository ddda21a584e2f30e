#!/bin/sh
# A player of the eighth adventure level (written into an empty save folder by the game's own
# writers) starts the adventure while the session is recorded: the intro holds at the seed chooser,
# which slides up under the seed bank. The player picks six of his seven plants, leaving out the
# sunflower; a press on the seventh packet with the bank full shows its tooltip. The start button
# raises the sun warning, whose yes starts the level: the chosen packets stand in the bank. Escape
# once play has begun opens the options, whose main-menu button asks whether to leave; its yes leads back to the menu and the quit dialog ends the program. The recording
# then plays back without any input to the same board state hashes. Every wait is for a condition,
# with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/chooser.dmo"
chooser_bg=$(picture image_seedchooser_background)
tooltip_box="colour:FFFFC8:0:200:800:200:300"

# The chooser up: its background below the bank, between the grid's cells and the buttons.
chooser="match:$chooser_bg:0:87:455:300 match:$chooser_bg:0:87:10:560 match:$chooser_bg:0:87:300:520"
# The grid's cell of a seed type (five rows), in screen points: its packet's middle.
cell() { echo "$(( 22 + 53 * ($1 % 8) + 25 )) $(( 128 + 73 * ($1 / 8) + 35 ))"; }

"$maker" "$savedata" Bob 8 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/chooser.png" "$screen_bound" $chooser || fail "the seed chooser never came up"
for seed in 0 2 3 4 5 6; do
  # shellcheck disable=SC2046
  "$probe" click "Yarv " 60 $(cell $seed) || fail "could not click the packet of seed $seed"
done
# The bank is full: the sunflower stays, and its tooltip shows under the pointer.
# shellcheck disable=SC2046
"$probe" click "Yarv " 60 $(cell 1) || fail "could not click the sunflower"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/chooser_tooltip.png" "$screen_bound" $chooser "$tooltip_box" || fail "no tooltip over the sunflower"
"$probe" click "Yarv " 60 232 566 || fail "could not click the start button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/sun_warning.png" "$screen_bound" $dialog || fail "the sun warning never showed"
"$probe" key "Yarv " 60 y || fail "could not answer the warning"
wait_for_update 3000
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/level.png" "$screen_bound" $nodialog || fail "no screenshot of the level"
leave_level leave_dialog menu_again
"$probe" key "Yarv " 60 Escape || fail "could not press Escape on the menu"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/quit_dialog.png" "$screen_bound" $dialog || fail "the quit dialog never showed"
"$probe" key "Yarv " 60 y || fail "could not answer the quit dialog"
wait_for_exit
grep '^Board state hash at board update ' "$work/out.txt" > "$work/recorded_hashes.txt"
[ -f "$demo" ] || { echo "no recording at $demo"; ls "$work"; exit 1; }
[ "$(wc -l < "$work/recorded_hashes.txt")" -ge 3 ] || { echo "too few hashes recorded"; exit 1; }

# The playback: no input but the recording's, on a save folder with the same player.
savedata="$work/replay"
"$maker" "$savedata" Bob 8 || fail "could not write the player again"
play_back_same_hashes "$demo" "$(last_logged_update)"
