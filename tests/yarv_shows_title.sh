#!/bin/sh
# Starts the program on the sample data set with an empty save folder and watches its title screen
# from outside: the maker's logo, then the title picture with the game's logo and the link under
# the bar in its colour, reading "Click to start!" once loading is done. A key then hands over and
# the title picture leaves the screen; a close request ends the program with exit code 0. The
# screenshots stay in the output folder to be looked at.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
logo=$(picture image_molvane_logo)
title=$(picture image_titlescreen)
kol=$(picture image_kol_logo)
start_program
# The logo (96 x 64) centred on the black screen, away from its printed name.
"$probe" shot "Yarv " "$shots/title_logo.png" "$screen_bound" \
  "match:$logo:352:268:360:305" "match:$logo:352:268:400:308" "match:$logo:352:268:440:310" \
  || fail "the logo never showed"
wait_for_loading
# The title picture with the game's logo dropped in, and the link's text in its colour reaching
# further left and right than "Loading..." can, centred as it is: the wider "Click to start!".
# (The load bar itself lies under the pop-up animations of the sample set.)
"$probe" shot "Yarv " "$shots/title_click_to_start.png" "$screen_bound" \
  "match:$title:0:0:400:300" "match:$title:0:0:700:200" "match:$title:0:0:100:400" \
  "match:$kol:352:15:380:45" "match:$kol:352:15:430:45" \
  "colour:DAB821:298:545:27:25:8" "colour:DAB821:462:545:28:25:3" \
  || fail "the title with its link reading click to start never showed"
"$probe" key "Yarv " 60 || fail "no window to press a key in"
"$probe" shot "Yarv " "$shots/title_gone.png" "$screen_bound" \
  "nomatch:$title:0:0:400:300" "nomatch:$title:0:0:700:200" "nomatch:$title:0:0:100:400" \
  || fail "the title stayed after the key"
kill -TERM "$pid"
wait_for_exit
