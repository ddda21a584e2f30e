#!/bin/sh
# A player of level 16 (written by the game's own writers) opens the almanac from the menu while the
# session is recorded: the index, the plants page with a second plant chosen, the index again, the
# zombies page with a second zombie chosen, and the close button back to the menu. The adventure's
# seed chooser then opens it again from its own button, over the level's intro; Escape closes it.
# The player fills the bank, answers the chooser's warnings and plays a while; the recording then
# plays back without any input to the same board state hashes.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/almanac.dmo"
index_back=$(picture image_almanac_indexback)
plant_back=$(picture image_almanac_plantback)
zombie_back=$(picture image_almanac_zombieback)
night_ground=$(picture image_almanac_groundnight)
cone_ground=$(picture image_almanac_groundday)
chooser_bg=$(picture image_seedchooser_background)

# Each page's own background, where no packet, card, figure or button of the page stands.
index="match:$index_back:0:0:780:100 match:$index_back:0:0:20:500"
plants="match:$plant_back:0:0:780:40 match:$plant_back:0:0:300:560"
zombies="match:$zombie_back:0:0:780:40 match:$zombie_back:0:0:300:580"
chooser="match:$chooser_bg:0:87:455:300 match:$chooser_bg:0:87:10:560"
# The chooser's grid cell of a seed type, in screen points: its packet's middle.
cell() { echo "$(( 22 + 53 * ($1 % 8) + 25 )) $(( 128 + 73 * ($1 / 8) + 35 ))"; }

"$maker" "$savedata" Bob 16 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_reaches_menu
"$probe" click "Yarv " 60 304 419 || fail "could not click the menu's almanac"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/almanac_index.png" "$screen_bound" $index || fail "the almanac's index never showed"
"$probe" click "Yarv " 60 208 366 || fail "could not click the plants button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/almanac_plants.png" "$screen_bound" $plants || fail "the plants page never showed"
# The puff-shroom (seed 8), first of the second row, stands on the night ground.
"$probe" click "Yarv " 60 51 205 || fail "could not click the puff-shroom"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/almanac_puff_shroom.png" "$screen_bound" $plants "match:$night_ground:521:107:530:250" \
  || fail "the puff-shroom's night ground never showed"
"$probe" click "Yarv " 60 114 580 || fail "could not click the index button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/almanac_index_again.png" "$screen_bound" $index || fail "the index button did not lead back"
"$probe" click "Yarv " 60 592 369 || fail "could not click the zombies button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/almanac_zombies.png" "$screen_bound" $zombies "match:$cone_ground:518:110:525:262" \
  || fail "the zombies page never showed"
# The conehead's card, the third of the first row.
"$probe" click "Yarv " 60 230 124 || fail "could not click the conehead's card"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/almanac_conehead.png" "$screen_bound" $zombies || fail "the zombies page went away"
"$probe" click "Yarv " 60 720 580 || fail "could not click the close button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_after_almanac.png" "$screen_bound" $menu || fail "the close button did not lead back to the menu"
grep -q '^almanac load time: [0-9]* ms$' "$work/out.txt" || fail "no almanac load time logged"

"$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/chooser.png" "$screen_bound" $chooser || fail "the seed chooser never came up"
"$probe" click "Yarv " 60 616 585 || fail "could not click the chooser's almanac"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/chooser_almanac.png" "$screen_bound" $index || fail "the chooser's almanac never showed"
"$probe" key "Yarv " 60 Escape || fail "could not press Escape in the almanac"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/chooser_again.png" "$screen_bound" $chooser || fail "Escape did not close the almanac"
for seed in 0 1 2 3 4 5 6 7 8 9; do
  # shellcheck disable=SC2046
  "$probe" click "Yarv " 60 $(cell $seed) || fail "could not click the packet of seed $seed"
done
"$probe" click "Yarv " 60 232 566 || fail "could not click the start button"
# The chooser's warnings, each answered yes, until play has begun.
tries=0
# shellcheck disable=SC2086
while "$probe" shot "Yarv " "$shots/warning.png" 5 $dialog; do
  tries=$((tries + 1))
  [ "$tries" -gt 5 ] && fail "the warnings never ended"
  "$probe" key "Yarv " 60 y || fail "could not answer a warning"
done
leave_and_play_back level "$demo" "$maker" 16
