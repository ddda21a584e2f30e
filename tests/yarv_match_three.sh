#!/bin/sh
# A player who holds every mini-game trophy has two match-three games saved, written into the save
# folder by the game's own board and writers. The match-three: a grid with one move left, a crater
# in its corner, the bank's packets open and sun enough for them. The twist: a grid with no move
# left. In one recorded session he continues each from its card (the continue question answered
# with Return) and leaves it through the options. On the match-three he touches nothing until the
# banner tells him that his sun would fill the crater, and the hint lights the plants of the one
# move; then he buys the repeater upgrade, whose repeaters stand where the peashooters stood, and
# the crater packet, which fills the crater. On the twist the advice that no move is left shows,
# and some five seconds later the grid is shuffled. The recording then plays back without any input
# to the same board states. Every wait is for a condition the saved games or the script's input
# bring, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the scene maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
player_maker="$5"
scene_maker="$6"
demo="$work/match_three.dmo"

# The cards of the mini-games page: the match-three (row 0, column 4) and the twist (row 1,
# column 3).
gemrot_card="710 150"
twist_card="555 269"
# The seed bank in its place: its left end, where the sun counter stands.
bank="tint:$(picture image_seedbank):12:5:75:45:2500"
# The bank's packets: the repeater upgrade first, the crater packet fifth.
repeater_packet="120 40"
crater_packet="357 40"

# The crater at column 4 of row 2: the dark earth of its hole, between the plants around it.
crater="783C00:385:345:50:35"
# The plants show the pictures the sample set names for their animations (found by file): each
# kind its own flat colour, which no other plant of the grid shares.
# The one move of the match-three: the starfruits of column 1 in rows 0, 1 and 3 line up when the
# plants of rows 2 and 3 change places; the hint lights them up (their red pictures lit by added
# white, some 3000 pixels each), and nothing else does.
hint="lit:$resources/reanim/STARFRUIT.png:100:80:160:420:2000"
# The peashooter of column 1 in row 2: a repeater shows its own pink picture, which a peashooter
# (blue) has not.
repeater_head="$resources/reanim/PEASHOOTER.png:100:250:180:170:500"
# The advices that no move is left and that the sun would fill the crater: one line of the banner's
# pale yellow letters, none near its left end (the advices to drag or turn plants, in two longer
# lines, start there).
banner_text="F9F2AC"
one_line_advice="colour:$banner_text:150:530:480:35:800 nocolour:$banner_text:0:520:60:70:20"
# The twist's grid with no move: puff-shrooms (their green picture) in columns 0 and 2 of rows 0, 3
# and 2, a wall-nut (its magenta body) in column 0 of row 2. A shuffled grid has another plant in
# one of them at least, or none yet while the new plants fall.
puff="$resources/reanim/PUFFSHROOM.png"
nut="$(picture image_reanim_wallnut_body)"
reshuffled="notint:$puff:45:95:80:45:1000|notint:$puff:45:395:80:45:1000|notint:$nut:45:290:80:40:1000|notint:$puff:210:295:80:40:1000"

"$player_maker" "$savedata" Bob 50 finished minigames || fail "could not write the player"
"$scene_maker" "$resources" "$savedata" Bob 50 1 mode=20 onemove crater=4,2 shop sun=2000 ||
  fail "could not write the match-three"
"$scene_maker" "$resources" "$savedata" Bob 50 1 mode=24 nomoves || fail "could not write the twist"
cp -R "$savedata" "$work/replay"
switches="-record=$demo"
start_program
wait_for_loading
player_reaches_menu

open_page menu_rested mini_games "$mini_games_stone"
continue_card "$gemrot_card" gemrot
# The crater lies in the grid; no plant has a repeater's head yet.
"$probe" shot "Yarv " "$shots/crater.png" "$screen_bound" "$bank" "colour:$crater:600" "notint:$repeater_head" ||
  fail "no crater in the grid"
# Once the advice to drag plants has gone, the banner says that the sun would fill the crater.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/crater_advice.png" "$screen_bound" "$bank" $one_line_advice || fail "no advice to fill the crater"
# Untouched, the grid lights the one move's plants after 1500 updates: the light comes and goes
# for 300 updates, and again every 1500.
"$probe" shot "Yarv " "$shots/hint.png" "$screen_bound" "$bank" "$hint" || fail "no hint lit the one move"
# The repeater upgrade turns every peashooter into a repeater; the crater packet fills the crater
# (refused while plants move: clicked again until the crater has gone, a refused click costs no sun).
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $repeater_packet || fail "could not click the repeater packet"
"$probe" shot "Yarv " "$shots/repeaters.png" "$screen_bound" "$bank" "tint:$repeater_head" || fail "no repeater stood"
tries=0
until "$probe" shot "Yarv " "$shots/crater_filled.png" 2 "$bank" "nocolour:$crater:100"; do
  tries=$((tries + 1))
  [ "$tries" -gt 30 ] && fail "the crater packet never filled the crater"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $crater_packet || fail "could not click the crater packet"
done
leave_level gemrot_leave menu_from_gemrot

open_page menu_rested_twist mini_games_twist "$mini_games_stone"
continue_card "$twist_card" twist
# The grid settles at once and finds no move: the advice shows; 500 updates later the screen
# flashes and the grid is shuffled, the advice gone.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/no_moves.png" "$screen_bound" "$bank" $one_line_advice || fail "the advice that no move is left never showed"
"$probe" shot "Yarv " "$shots/shuffled.png" "$screen_bound" "$bank" "nocolour:$banner_text:150:530:480:35:100" "$reshuffled" ||
  fail "the grid was not shuffled"
leave_level twist_leave menu_from_twist
quit_from_menu quit_dialog

# The playback: no input but the recording's, on the save folder as the run found it. A level
# played for less than 1000 updates logs no hash of its own; the states each level was continued
# in and saved in (on leaving it, and as the window lost the focus) are compared with the hashes.
savedata="$work/replay"
states='^Board state hash at board update \|^Resumed the level: state \|^Saved the level: state '
play_back_states "$demo" "$states"
