#!/bin/sh
# A player who holds every mini-game and puzzle trophy has three games saved, written into the save
# folder by the game's own board and writers: the portal combat a few seconds before its portals
# first move, the aquarium with sun enough for a snorkel zombie, and the first I-zombie puzzle with a
# zombie bought at the brains' column. In one recorded session he continues each from its card (the
# continue question answered with Return) and leaves it through the options: a portal closes and
# opens elsewhere; a snorkel zombie bought from the bank swims in the tank; the zombie eats its row's
# brain. The recording then plays back without any input to the same board states. Every wait
# is for a condition the saved games or the script's input bring, with a bound that only catches a
# hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the scene maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
player_maker="$5"
scene_maker="$6"
demo="$work/continued.dmo"

# The cards: on the mini-games page the portal combat (row 2, column 0) and the aquarium (row 1,
# column 2); on the puzzle page the first I-zombie puzzle (row 2, column 0).
portal_card="90 388"
aquarium_card="400 269"
izombie_card="90 388"
# The seed bank in its place: its left end, where the sun counter stands.
bank="tint:$(picture image_seedbank):12:5:75:45:2500"
# The sun counter, left of the packets.
counter="15:55:55:25"

# The portals' frames, each kind's flat colour (two grown gates of a kind show some 5000 pixels of
# it), and the four places the level opens them at: squares in column 2 of row 0 and column 9 of
# row 1, circles in column 9 of row 3 and column 2 of row 4, each watched where its frame stands
# below the conveyor belt and above the banner (a standing gate shows there a thousand pixels of its
# colour or more, a gate gone none; the sparks round the gates are of neither colour).
square_rim="F08020"
circle_rim="3070F0"
gates_stand="colour:$square_rim:0:0:800:600:3800 colour:$circle_rim:0:0:800:600:3800"
# Once one has moved: more than one throbbing gate's worth of each kind (some 3300 pixels), where the
# new gate may open half behind another.
gates_reopened="colour:$square_rim:0:0:800:600:3600 colour:$circle_rim:0:0:800:600:3600"
square_row0="$square_rim:150:88:84:75"
square_row1="$square_rim:708:138:84:125"
circle_row3="$circle_rim:713:313:84:125"
circle_row4="$circle_rim:153:413:84:58"

# The aquarium's snorkel zombies: their heads' green, one head's worth and a half more than two
# show once a third swims in the tank.
snorkel_head="tint:$(picture image_reanim_zombie_snorkle_head)"
three_snorkels="$snorkel_head:0:90:800:400:2800"

# The brains in column 0 of the I-zombie puzzle: row 1's, and the lawn where row 0's stood (a brain
# bitten flashes brighter, a brain eaten leaves the lawn).
brain="$(picture image_brain)"
brain_row1="0:205:40:90"
row0_brain_gone="colour:CE795A:0:115:40:70:1500"

"$player_maker" "$savedata" Bob 50 finished minigames puzzles || fail "could not write the player"
"$scene_maker" "$resources" "$savedata" Bob 50 1 mode=26 relocate=400 || fail "could not write the portal combat"
"$scene_maker" "$resources" "$savedata" Bob 50 1 mode=23 sun=300 || fail "could not write the aquarium"
"$scene_maker" "$resources" "$savedata" Bob 50 1 mode=61 nearbrain ZOMBIE || fail "could not write the I-zombie puzzle"
cp -R "$savedata" "$work/replay"
switches="-record=$demo"
start_program
wait_for_loading
player_reaches_menu

# The portal combat: the four gates stand where the level opened them; then one closes and opens
# elsewhere (both kinds' frames stand again, and one first place holds no gate).
open_page menu_rested mini_games_portals "$mini_games_stone"
continue_card "$portal_card" portals
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/gates_before.png" "$screen_bound" $gates_stand "colour:$square_row0:600" \
  "colour:$square_row1:600" "colour:$circle_row3:600" "colour:$circle_row4:600" || fail "the portals did not stand"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/gates_moved.png" "$screen_bound" $gates_reopened \
  "nocolour:$square_row0:150|nocolour:$square_row1:150|nocolour:$circle_row3:150|nocolour:$circle_row4:150" \
  || fail "no portal moved"
leave_level portals_leave menu_from_portals

# The aquarium: a snorkel zombie bought from the first packet takes its price off the counter and
# swims in the tank beside the two there.
open_page menu_rested_aquarium mini_games_aquarium "$mini_games_stone"
continue_card "$aquarium_card" aquarium
"$probe" shot "Yarv " "$work/before_buying.png" "$screen_bound" "$bank" || fail "no screenshot before buying"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $first_packet || fail "could not click the snorkel packet"
"$probe" shot "Yarv " "$shots/snorkel_paid.png" "$screen_bound" "$bank" "unlike:$work/before_buying.png:$counter:30" \
  || fail "buying the snorkel zombie took no sun"
"$probe" shot "Yarv " "$shots/three_snorkels.png" "$screen_bound" "$bank" "$three_snorkels" \
  || fail "no third snorkel zombie swam in the tank"
leave_level aquarium_leave menu_from_aquarium

# The I-zombie puzzle: the zombie by the brains eats its row's brain; the next row's stays.
open_page menu_rested_izombie puzzles "$puzzle_stone"
continue_card "$izombie_card" izombie
"$probe" shot "Yarv " "$shots/brain_eaten.png" "$screen_bound" "$row0_brain_gone" "tint:$brain:$brain_row1:800" \
  || fail "the zombie did not eat the brain"
leave_level izombie_leave menu_from_izombie
quit_from_menu quit_dialog

# The playback: no input but the recording's, on the save folder as the run found it. A level
# played for less than 1000 updates logs no hash of its own; the states each level was continued
# in and saved in (on leaving it, and as the window lost the focus) are compared with the hashes.
savedata="$work/replay"
states='^Board state hash at board update \|^Resumed the level: state \|^Saved the level: state '
play_back_states "$demo" "$states"
