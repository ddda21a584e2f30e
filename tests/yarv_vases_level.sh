#!/bin/sh
# The vase level at work in the program. The scene maker writes a player at adventure level 35 and
# a saved game of its first stage in play with only two of its seed vases left. The player
# continues it while the session is recorded and breaks the vases with clicks: each shatters and
# leaves its seed packet. With the last vase broken the stage is over; after a pause the guide comes
# and talks until clicked through, and the next stage's vases stand on the lawn. Its vases are broken
# a column at a time, from the left, until a zombie comes out; with no plant and no mower in its way
# it reaches the house and the level ends lost behind the game-over dialog, whose Main Menu button
# leads back to the menu; the quit dialog ends the program. The recording then plays back without
# any input to the same board state hashes, the loss's among them. Every wait is for a condition,
# with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the scene maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/vases.dmo"

# The guide's speech bubble, over the top of the screen while he talks.
bubble="tint:$(picture image_store_speechbubble2):250:0:400:250:3000"
# The vase's blue (its picture's middle is a line between two of its looks).
pot_blue=5060E6
chunks=$(picture image_vase_chunks)
# The zombies that may come out of the second stage's vases: the plain ones' arms, the football
# zombie's helmet.
zombie="tint:$(picture image_reanim_zombie_outerarm_upper2):0:80:800:520:150|tint:$(picture image_reanim_zombie_football_helmet):0:80:800:520:300"

"$maker" "$resources" "$savedata" Bob 35 0 start seedvases=2 > "$work/scene.txt" || fail "could not write the level"
cat "$work/scene.txt"
seed_vases=$(sed -n 's/^seed vase at \([0-9]* [0-9]*\)$/\1/p' "$work/scene.txt")
[ "$(echo "$seed_vases" | wc -l)" -eq 2 ] || fail "the level has not two seed vases: $seed_vases"
# The middle of the lawn's first cell and the cells' size.
# shellcheck disable=SC2046
set -- $(sed -n 's/^cells from \([0-9]*\) \([0-9]*\), \([0-9]*\) by \([0-9]*\)$/\1 \2 \3 \4/p' "$work/scene.txt")
[ $# -eq 4 ] || fail "the maker did not tell the cells"
cell_x=$1
cell_y=$2
cell_width=$3
cell_height=$4

# A vase stands on the cell whose middle is at the screen point "X Y": its blue fills the cell's
# upper half, above where the advice's banner crosses the lowest row.
vase_at() { echo "colour:$pot_blue:$(( ${1% *} - 30 )):$(( ${1#* } - 60 )):60:50:1500"; }
no_vase_at() { echo "nocolour:$pot_blue:$(( ${1% *} - 30 )):$(( ${1#* } - 60 )):60:50:400"; }
# Clicks the vase at "X Y" and waits until it is gone (grabbed as $shots/$2.png), given $3 until that
# condition holds too; the pointer is moved off the lawn first, so that no vase under it shows lit.
break_vase() {
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not click the vase at $1"
  "$probe" move "Yarv " 60 790 590 || fail "could not move the pointer off the lawn"
  "$probe" shot "Yarv " "$shots/$2.png" "$screen_bound" "$(no_vase_at "$1")" ${3:+"$3"} || fail "the vase at $1 did not break"
}

record_and_continue_saved_level "$demo" '[0-9a-f]*'
first=$(echo "$seed_vases" | head -n 1)
second=$(echo "$seed_vases" | tail -n 1)
"$probe" shot "Yarv " "$shots/vases.png" "$screen_bound" "$nodialog" "$(vase_at "$first")" "$(vase_at "$second")" ||
  fail "the two seed vases do not stand"

# The first vase breaks into its chunks, which stand where it stood for a moment.
break_vase "$first" shatter "tint:$chunks:$(( ${first% *} - 90 )):$(( ${first#* } - 110 )):180:160:1500"
break_vase "$second" broken_again

# The stage is over: after a pause the guide comes and talks, holding the next stage until he is
# clicked through.
"$probe" shot "Yarv " "$shots/guide.png" "$screen_bound" "$bubble" || fail "the guide never talked between the stages"
tries=0
while "$probe" shot "Yarv " "$shots/talk.png" 1 "$bubble"; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the guide's talk never ended"
  "$probe" click "Yarv " 60 400 300 || fail "could not click the talk on"
done

# The second stage's vases fill the columns from the sixth on; they break from the left until a
# zombie has come out of one. (Their blue is near the dialogs' frame: no check for a dialog here.)
column=5
"$probe" shot "Yarv " "$shots/next_stage.png" "$screen_bound" \
  "$(vase_at "$(( cell_x + column * cell_width )) $cell_y")" \
  "$(vase_at "$(( cell_x + 8 * cell_width )) $(( cell_y + 4 * cell_height ))")" || fail "the next stage's vases do not stand"
# A zombie stands where its vase stood as soon as the vase breaks.
row=0
until "$probe" shot "Yarv " "$shots/zombie_out.png" 1 "$zombie"; do
  [ "$column" -gt 8 ] && fail "no zombie came out of the vases"
  break_vase "$(( cell_x + column * cell_width )) $(( cell_y + row * cell_height ))" stage_vase
  row=$((row + 1))
  [ "$row" -gt 4 ] && { row=0; column=$((column + 1)); }
done

leave_lost_level lost menu_at_end
quit_from_menu quit_dialog

# The playback: no input but the recording's.
savedata="$work/replay"
start_playback "$demo" '^\(Board state hash at board update\|Zombies won: board state hash\|Update Count  = \)'
wait_in_play '^Zombies won: board state hash '
last=$(grep '^Board state hash at board update ' "$work/recorded_lines.txt" | tail -n 1 | cut -d: -f1)
[ -z "$last" ] || wait_in_play "^$last: "
check_playback
