# shellcheck shell=sh disable=SC2034
# Sourced by the scripted runs that watch the program through the probe: their arguments (the
# program, the resource folder, the probe, the output folder for the screenshots), a temporary save
# folder, the sample set's pictures and the program's start and end. Every wait is for a condition,
# with a bound that only catches a hang.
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

# The pictures and screen conditions of the runs that go past the title.
title=$(picture image_titlescreen)
kol=$(picture image_kol_logo)
background=$(picture image_reanim_selectorscreen_bg)
frame=$(picture image_dialog_centermiddle)
corner=$(picture image_dialog_topleft)
# The dialogs stand in the middle of the screen; their frame's flat colours show there and nowhere
# else in the menu.
dialog="tint:$frame:200:150:400:300:400 tint:$corner:100:50:600:500:200"
nodialog="notint:$frame:200:150:400:300:400"
# The menu's sky and lawn, where no button, sign or cloud of the scene ever stands.
menu="match:$background:0:0:200:300 match:$background:0:0:250:420 match:$background:0:0:300:580"
# The first wooden sign, which drops in with the player's greeting once no dialog is open.
sign="colour:CE7D42:50:60:240:30:2000"
# The title once loading is done, its link reading "Click to start!".
click_to_start="match:$title:0:0:400:300 match:$kol:352:15:380:45 colour:DAB821:298:545:27:25:8"

fail() { echo "$1"; cat "$work/out.txt"; kill -KILL "$pid" 2>/dev/null; exit 1; }

# Presses Escape until the menu shows, its last grab kept as $shots/$1.png: the level intro takes
# no key, play leaves for the menu.
leave_for_menu() {
  tries=0
  # shellcheck disable=SC2086
  until "$probe" shot "Yarv " "$shots/$1.png" 3 $menu; do
    tries=$((tries + 1))
    [ "$tries" -gt 60 ] && fail "Escape never led back to the menu"
    "$probe" key "Yarv " 60 Escape || fail "could not press Escape"
  done
}

# Starts the program on the set with the save folder (savedata, by default a temporary one) and
# the further switches in switches; its output goes to out.txt.
savedata="$work/savedata"
switches=""
start_program() {
  # shellcheck disable=SC2086
  "$program" -resdir="$resources" -savedir "$savedata" $switches > "$work/out.txt" 2>&1 &
  pid=$!
}

wait_for_loading() {
  start=$(date +%s)
  until grep -q '^Resource Loading Time: ' "$work/out.txt"; do
    [ $(( $(date +%s) - start )) -gt 300 ] && fail "the loading never ended"
    kill -0 "$pid" 2>/dev/null || fail "the program ended while loading"
    sleep 0.2
  done
}

# Waits for the program to end and checks its exit code and run summary.
wait_for_exit() {
  start=$(date +%s)
  while kill -0 "$pid" 2>/dev/null; do
    [ $(( $(date +%s) - start )) -gt 120 ] && fail "the program did not end"
    sleep 0.2
  done
  wait "$pid"
  code=$?
  cat "$work/out.txt"
  [ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
  grep -q '^Update Count  = ' "$work/out.txt" || { echo "no run summary"; exit 1; }
}
