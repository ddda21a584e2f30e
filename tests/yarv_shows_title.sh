#!/bin/sh
# Starts the program on the sample data set with an empty save folder and watches its title screen
# from outside: the maker's logo, then the title picture with the load bar filled and the link
# under it in its colour once loading is done. A key then hands over and the title picture leaves
# the screen; a close request ends the program with exit code 0. Every wait is for a condition,
# with a bound that only catches a hang. The screenshots stay in the output folder to be looked at.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots.
program="$1"
resources="$2"
probe="$3"
shots="$4"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$shots"
picture() { # the sample set's file of an image id, PNG or JPEG
  for extension in png jpg; do
    [ -f "$resources/images/$1.$extension" ] && { echo "$resources/images/$1.$extension"; return; }
  done
  echo "$resources/images/$1.missing"
}
logo=$(picture image_molvane_logo)
title=$(picture image_titlescreen)
grass=$(picture image_loadbar_grass)
fail() { echo "$1"; cat "$work/out.txt"; kill -KILL "$pid" 2>/dev/null; exit 1; }

"$program" -resdir="$resources" -savedir "$work/savedata" > "$work/out.txt" 2>&1 &
pid=$!
# The logo (96 x 64) centred on the black screen, away from its printed name.
"$probe" shot "Yarv " "$shots/title_logo.png" 240 \
  "match:$logo:352:268:360:305" "match:$logo:352:268:400:308" "match:$logo:352:268:440:310" \
  || fail "the logo never showed"
start=$(date +%s)
until grep -q '^Resource Loading Time: ' "$work/out.txt"; do
  [ $(( $(date +%s) - start )) -gt 240 ] && fail "the loading never ended"
  kill -0 "$pid" 2>/dev/null || fail "the program ended while loading"
  sleep 0.2
done
# The title picture, the turf unrolled to the bar's right end and the link text in its colour.
"$probe" shot "Yarv " "$shots/title_click_to_start.png" 240 \
  "match:$title:0:0:400:300" "match:$title:0:0:700:200" "match:$title:0:0:100:400" \
  "match:$grass:240:512:552:532" "match:$grass:240:512:540:520" \
  "colour:DAB821:240:529:314:50:10" \
  || fail "the title with the full bar and its link never showed"
"$probe" key "Yarv " 60 || fail "no window to press a key in"
"$probe" shot "Yarv " "$shots/title_gone.png" 240 \
  "nomatch:$title:0:0:400:300" "nomatch:$title:0:0:700:200" "nomatch:$title:0:0:100:400" \
  || fail "the title stayed after the key"
kill -TERM "$pid"
wait "$pid"
code=$?
cat "$work/out.txt"
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
grep -q '^Update Count  = ' "$work/out.txt" || { echo "no run summary"; exit 1; }
