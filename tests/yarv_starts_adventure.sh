#!/bin/sh
# Starts the program on the sample data set with an empty save folder, names a new player and starts
# the adventure from the menu: after the launch the new player sees the intro mode first (the
# presenting line on black, then the logo over the scrolling pool scene, still there once the scene
# has scrolled for seconds),
# and then the first level's intro shows the house and the ziro of the first level, unsodded above
# its one row. The intro takes no key; once play has begun Escape, the options' main-menu button and
# the leave dialog's yes leave the level for the menu, and the quit dialog ends the program with exit code 0. Every wait
# is for a condition, with a bound that only catches a hang. The screenshots stay in the output
# folder.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
title=$(picture image_titlescreen)
background=$(picture image_reanim_selectorscreen_bg)
unsodded=$(picture image_background1unsodded)
frame=$(picture image_dialog_centermiddle)
menu="match:$background:0:0:200:300 match:$background:0:0:250:420 match:$background:0:0:300:580"
# The intro starts at the house: the board 220 to the right, its backdrop where the screen is.
house="match:$unsodded:0:0:400:150 match:$unsodded:0:0:700:520 nomatch:$background:0:0:200:300"
# Back from the street the unsodded ziro is drawn 220 pixels left of the screen; the menu's picture
# is nowhere. The middle row is left out: the intro rolls the sod over it.
ziro="match:$unsodded:-220:0:400:150 match:$unsodded:-220:0:700:520 match:$unsodded:-220:0:60:560 nomatch:$background:0:0:200:300"
dialog="tint:$frame:200:150:400:300:400"
pool=$(picture image_background3)
# The intro mode: first its white line on a black screen, then its logo at rest in the middle over
# the pool scene, which shows above and below the logo's dark band wherever the scroll has it.
presents="colour:000000:0:0:800:200:100000 colour:FFFFFF:150:260:500:60:30"
logo="match:$kol:352:268:380:298 tint:$pool:0:0:800:200:2000 tint:$pool:0:400:800:200:2000"
# The scene scrolls left at a steady pace from when the logo comes to rest until the fade to black
# some six seconds later; the plants of its left column, which start some 120 pixels from the
# screen's left edge, have covered most of the pool there below the logo's band after more than
# three of those seconds. Seen in one grab with the logo, the game's own time has passed with the
# logo standing, however slowly a loaded machine runs it.
scrolled="notint:$pool:30:380:20:170:1700"

start_program
wait_for_loading
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" "match:$title:0:0:400:300" "colour:DAB821:298:545:27:25:8" \
  || fail "the title never read click to start"
"$probe" key "Yarv " 60 || fail "no window to press a key in"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/new_player_dialog.png" "$screen_bound" $dialog || fail "the new-player dialog never showed"
"$probe" key "Yarv " 60 b o b Return || fail "could not type the name"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "colour:311C10:50:60:240:30:2000" \
  || fail "the menu never greeted the player"
# The adventure's tombstone; the hand rises and the level starts 4.5 seconds later.
"$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/intro_presents.png" "$screen_bound" $presents || fail "the intro never presented"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/intro_logo.png" "$screen_bound" $logo || fail "the intro never showed its logo"
# The logo still stands over the scene once the scene has scrolled for seconds.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/intro_scrolled.png" "$screen_bound" $logo "$scrolled" || fail "the intro's logo went early"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/house.png" "$screen_bound" $house || fail "the intro never showed the house"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/ziro.png" "$screen_bound" $ziro || fail "the ziro of the first level never showed"
leave_level leave_dialog menu_again
"$probe" key "Yarv " 60 Escape || fail "could not press Escape on the menu"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/quit_dialog.png" "$screen_bound" $dialog || fail "the quit dialog never showed"
"$probe" key "Yarv " 60 y || fail "could not answer the quit dialog"
wait_for_exit
