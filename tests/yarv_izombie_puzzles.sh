#!/bin/sh
# A player who has finished the adventure and holds the trophies of the numbered puzzles (written
# into an empty save folder by the game's own writers) starts, in one recorded session, each of the
# I-zombie puzzles named by the arguments from its card on the puzzle page. Each puzzle's own board
# shows: the brains in column 0, the line right of which zombies are placed, as many zombie
# packets as the puzzle offers and its layout of cut-out plants, told from the other puzzles' by a
# plant that stands where only that puzzle puts it or that only that puzzle has. In the first of
# them a buckethead is bought from its packet, set down right of the line and walks towards the
# plants. Each is left through the options for the menu, from which the page opens again for the
# next. The recording then plays back without any input to the same board states. Every wait is for
# a condition the script's own input causes or that stays once it holds, with a bound that only
# catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, then the puzzles to play (2 to 9).
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
shift 5
[ $# -gt 0 ] || fail "no puzzle named"
demo="$work/izombie.dmo"

# The seed bank in its place: its left end, where the sun counter stands.
bank="tint:$(picture image_seedbank):12:5:75:45:2500"
# The sun counter, left of the packets.
counter="15:55:55:25"

# The cards of the puzzle page: five to a row, puzzle n in row 2 + (n - 1) / 5, column (n - 1) % 5.
card() {
  echo "$(( 90 + 155 * (($1 - 1) % 5) )) $(( 388 + 119 * (($1 - 1) / 5) ))"
}

# The brains in column 0, left of the plants. While the advice the level opens with shows (five
# seconds), they pulse between a fifth of their brightness and all of it, and the advice's band
# darkens the bottom row's by half again: the brains of the four rows above it are asked for, in a
# shade of their colour, which holds for most of each pulse.
brain=$(picture image_brain)
brains="shade:$brain:0:80:38:100:600 shade:$brain:0:180:38:100:600 shade:$brain:0:280:38:100:600"
brains="$brains shade:$brain:0:380:38:100:600"

# The line: its picture stands from x 352, 432 or 512 below the bank, by the puzzle (from column
# 4, 5 or 6 on zombies may be placed); its right half is the picture's flat colour alone.
line_at() {
  echo "tint:$(picture image_wallnut_bowlingstripe):$(( $1 + 40 )):95:50:30:1200"
}

# The packets of the bank, each its background's flat colour (darkened while its price exceeds the
# sun): the last of $1 packets stands, and with fewer than six the next place shows the bank.
packets() {
  if [ "$1" -eq 8 ]; then
    left=$(( 81 + 54 * 7 ))
  else
    left=$(( 85 + 59 * ($1 - 1) ))
  fi
  echo "shade:$(picture image_seeds):$(( left + 3 )):10:44:66:800"
  [ "$1" -lt 6 ] && echo "tint:$(picture image_seedbank):$(( left + 62 )):10:44:66:2500"
}

# The cut-out plants: a picture that the sample set's animation of each kind shows (its own one,
# named for the animation, where the manifest has none for it), in its colour under the cut-out's
# light brown, by the cell (column, row) of the ziro where its plant stands (column c's left at
# 80 c + 40, row r's top at 100 r + 80), or in an area.
cut_out="FFC9A0"
plant_in() { # picture file, x, y, width, height, least pixels
  echo "tinted:$1:$cut_out:$2:$3:$4:$5:$6"
}
plant_at() { # picture file, column, row
  plant_in "$1" $(( 80 * $2 + 40 )) $(( 100 * $3 + 80 )) 100 100 1000
}
spikeweed="$resources/reanim/CALTROP.png"
potato_mine="$resources/reanim/POTATOMINE.png"
torchwood="$resources/reanim/TORCHWOOD.png"
wall_nut=$(picture image_reanim_wallnut_body)
cactus="$resources/reanim/CACTUS.png"
garlic=$(picture image_reanim_garlic_body2)
chomper="$resources/reanim/CHOMPER.png"
tall_nut="$resources/reanim/TALLNUT.png"

# What puzzle $1 shows: the line, its packets and the plants that tell it from the others.
layout() {
  case "$1" in
  2) line_at 352; packets "$(packet_count 2)"; plant_at $spikeweed 3 0 ;;
  3) line_at 352; packets "$(packet_count 3)"; plant_at $potato_mine 3 0; plant_at $torchwood 3 3 ;;
  # The wall-nuts of column 3, all five.
  4) line_at 352; packets "$(packet_count 4)"; plant_in $wall_nut 280 80 100 500 8000 ;;
  # A cactus in row 1 (the other in row 4).
  5) line_at 352; packets "$(packet_count 5)"; plant_in $cactus 40 180 400 100 1000 ;;
  6) line_at 432; packets "$(packet_count 6)"; plant_at $garlic 4 1; plant_at $garlic 4 3 ;;
  # Its eight chompers, some of them behind others.
  7) line_at 432; packets "$(packet_count 7)"; plant_in $chomper 40 80 500 500 6000 ;;
  # Its three wall-nuts stand in the three columns nearest the line.
  8) line_at 432; packets "$(packet_count 8)"; plant_in $wall_nut 200 80 300 500 1500 ;;
  9) line_at 512; packets "$(packet_count 9)"; plant_at $tall_nut 5 1; plant_at $torchwood 5 3 ;;
  esac
}

# The buckethead zombie's packet, which every puzzle offers: its place in the bank, from 0.
bucket_packet() {
  case "$1" in
  3 | 4 | 5) echo 1 ;;
  9) echo 3 ;;
  *) echo 2 ;;
  esac
}
# The middle of packet $2 (from 0) in a bank of $1 packets.
packet_point() {
  if [ "$1" -eq 8 ]; then
    echo "$(( 106 + 54 * $2 )) 40"
  else
    echo "$(( 110 + 59 * $2 )) 40"
  fi
}
# How many packets puzzle $1 offers.
packet_count() {
  case "$1" in
  2 | 3 | 4) echo 3 ;;
  5 | 6 | 7) echo 4 ;;
  8) echo 6 ;;
  *) echo 8 ;;
  esac
}
# The zombie is set down in column 8 of the middle row: a buckethead, which the peas of the row would
# not fell before it had walked far. Hits flash its body and a snow pea's chill tints it, but not its
# shadow, of whichever picture the ziro's light takes, which shows left of the body's pictures: right
# of x 650 where it is set down, and once it has walked some 35 pixels towards the plants (none of
# them stands right of column 6), left of that.
zombie_cell="720 320"
# The shadow's pixels in the band of the middle row's feet from x $1, $2 wide: at least $3.
shadow() {
  echo "tint:$(picture image_plantshadow):$1:340:$2:70:$3|tint:$(picture image_plantshadow2):$1:340:$2:70:$3"
}
zombie_set_down=$(shadow 650 150 800)
zombie_walked=$(shadow 560 90 800)

for puzzle in "$@"; do
  case "$puzzle" in
  [2-9]) ;;
  *) fail "no puzzle $puzzle" ;;
  esac
done

"$maker" "$savedata" Bob 50 finished puzzles || fail "could not write the player"
cp -R "$savedata" "$work/replay"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"

first=$1
for puzzle in "$@"; do
  open_page "menu_before_$puzzle" "page_before_$puzzle" "$puzzle_stone"
  # shellcheck disable=SC2046
  "$probe" click "Yarv " 60 $(card "$puzzle") || fail "could not click the card of puzzle $puzzle"
  # shellcheck disable=SC2046,SC2086
  "$probe" shot "Yarv " "$shots/puzzle_$puzzle.png" "$screen_bound" "$bank" $brains $(layout "$puzzle") \
    || fail "puzzle $puzzle did not show its own board"
  if [ "$puzzle" = "$first" ]; then
    "$probe" shot "Yarv " "$work/before_buying.png" "$screen_bound" "$bank" || fail "no screenshot before buying"
    # shellcheck disable=SC2046
    "$probe" click "Yarv " 60 $(packet_point "$(packet_count "$puzzle")" "$(bucket_packet "$puzzle")") \
      || fail "could not take the buckethead's packet"
    # shellcheck disable=SC2086
    "$probe" click "Yarv " 60 $zombie_cell || fail "could not set the zombie down"
    "$probe" shot "Yarv " "$shots/zombie_bought_$puzzle.png" "$screen_bound" "$bank" "unlike:$work/before_buying.png:$counter:30" \
      "$zombie_set_down" || fail "the zombie bought in puzzle $puzzle did not stand where it was set down"
    "$probe" shot "Yarv " "$shots/zombie_walked_$puzzle.png" "$screen_bound" "$zombie_walked" \
      || fail "the zombie bought in puzzle $puzzle did not walk"
  fi
  leave_level "leave_$puzzle" "menu_after_$puzzle"
done
quit_from_menu quit_dialog

# The playback: no input but the recording's, on the save folder as the run found it. A puzzle
# played for less than 1000 updates logs no hash of its own; the states it was saved in as it was
# left are compared with the hashes.
savedata="$work/replay"
states='^Board state hash at board update \|^Saved the level: state '
play_back_states "$demo" "$states"
