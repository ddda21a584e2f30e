#!/bin/sh
# A player who has finished the adventure (written into an empty save folder by the game's own
# writers) opens the mini-games page of the challenge screen while the session is recorded, reveals
# the limbo page with five quick clicks on the screen's background and plays its two wall-nut modes:
# the squirrels, where the shovel digs up every wall-nut of the ziro, so that the squirrels behind
# them run and are caught, all seven, and the trophy drops; and the wall-nut ziro of the dig mode,
# whose five rows of wall-nuts stand from the start. Each level is left through the options for the
# menu. The recording then plays back without any input to the same board state hashes. Every wait
# is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/squirrels.dmo"

# The challenge screen's background above the cards, where no card or button stands.
background_point="400 40"
# The limbo page's button below the cards, shown once revealed: its label yellow while another page
# shows, grey while its own does.
limbo_button="450 570"
limbo_offered="colour:FFF000:400:540:100:60:40"
limbo_shown="colour:404040:400:540:100:60:40"
# The limbo page's cards: the squirrels (row 2, column 3) and the dig mode (row 2, column 0).
squirrel_card="555 388"
dig_card="90 388"
# The shovel, right of where a seed bank would stand in the squirrels' level.
shovel="635 36"
shovel_bank="tint:$(picture image_shovel):590:0:90:75:1000"
# A wall-nut in every row of the ziro.
wallnut=$(picture image_reanim_wallnut_body)
wallnut_rows=""
for row in 0 1 2 3 4; do
  wallnut_rows="$wallnut_rows tint:$wallnut:0:$((100 * row + 75)):800:90:1500"
done
# The level's award, drawn darker as it pulses, and its progress meter in the bottom right corner
# (the fill covers some 180 pixels of the empty meter's label).
trophy_picture=$(picture image_trophy_hi_res)
trophy="tint:$trophy_picture:40:80:760:500:30|shade:$trophy_picture:40:80:760:500:30"
meter="600:575:157:25"
# The ziro's cells: column c's middle at 80 c + 80, row r's at 100 r + 120.
cell() { echo "$((80 * $1 + 80)) $((100 * $2 + 120))"; }

"$maker" "$savedata" Bob 50 finished || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"

# From the menu ($shots/$1.png) to the limbo page ($shots/$2.png): the tombstone is clicked again
# until the mini-games page shows, the background five times until the limbo button offers itself,
# and that button shows the page.
open_limbo() {
  open_page "$1" mini_games "$mini_games_stone"
  tries=0
  # A machine too busy to click five times within the screen's gap starts the count again.
  until "$probe" shot "Yarv " "$shots/$2_offered.png" 1 $challenge "$limbo_offered"; do
    tries=$((tries + 1))
    [ "$tries" -gt 10 ] && fail "five clicks on the background never revealed the limbo page"
    # shellcheck disable=SC2086
    "$probe" click "Yarv " 60 $background_point 5 || fail "could not click the background"
  done
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $limbo_button || fail "could not click the limbo button"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$2.png" "$screen_bound" $challenge "$limbo_shown" || fail "the limbo page never showed"
}

# The squirrels: the ziro of wall-nuts and the shovel. Every wall-nut is dug up: first the columns
# left of the hidden zombie's (it stands in columns 4 to 8), then the others from the right. The
# zombie rises when its wall-nut goes and walks to the house, which loses the level; the wall-nuts
# still standing left of it hold it up, so that it walks free only when the last column is dug, with
# at most four wall-nuts left. Dug from the left, a zombie risen in column 4 walked free while up to
# twenty more were dug, and on a loaded machine the clicks came too slowly.
open_limbo menu_rested limbo
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $squirrel_card || fail "could not click the squirrels' card"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/squirrel_ziro.png" "$screen_bound" "$shovel_bank" $wallnut_rows \
  || fail "the squirrels' ziro of wall-nuts never showed"
for col in 0 1 2 3 8 7 6 5 4; do
  for row in 0 1 2 3 4; do
    # shellcheck disable=SC2086
    "$probe" click "Yarv " 60 $shovel || fail "could not take the shovel"
    # shellcheck disable=SC2046
    "$probe" click "Yarv " 60 $(cell $col $row) || fail "could not dig up the wall-nut at $col $row"
  done
done
# With every wall-nut gone no squirrel has anywhere left to run: the seventh caught drops the trophy
# where it stood, and the meter, empty at the start, has filled.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/squirrels_caught.png" "$screen_bound" "$shovel_bank" "$trophy" \
  "unlike:$shots/squirrel_ziro.png:$meter:100" || fail "the squirrels were not all caught"
leave_level leave_squirrels menu_from_squirrels

# The dig mode: its ziro of wall-nuts from the start.
open_limbo menu_rested_dig limbo_dig
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $dig_card || fail "could not click the dig mode's card"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/dig_ziro.png" "$screen_bound" $wallnut_rows || fail "the dig mode's ziro of wall-nuts never showed"
leave_level leave_dig menu_from_dig
quit_from_menu quit_dialog
played=$(last_logged_update)

# The playback: no input but the recording's, on a save folder with the same player.
savedata="$work/replay"
"$maker" "$savedata" Bob 50 finished || fail "could not write the player again"
count=$(grep -c '^Board state hash at board update ' "$work/out.txt")
start_playback "$demo" '^Board state hash at board update '
wait_until "the playback never logged update $played of its last level" played_back_lines '^Board state hash at board update ' "$count"
check_playback
