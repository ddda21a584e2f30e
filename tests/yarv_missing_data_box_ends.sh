#!/bin/sh
# A start without its data (a launcher that names no resource folder) shows the missing-data box.
# Once it shows, OK (Enter) ends the program with exit code 1; so must a SIGTERM, as a session's
# logout or the launcher sends, and as soon: nobody may be needed to close the box. Every wait is for
# a condition, with a bound that only catches a hang.
# Arguments: the program, the probe that presses keys in a window.
program="$1"
probe="$2"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty"

# Starts the program on the empty folder and waits until its box shows.
start_until_box() {
  "$program" -resdir="$work/empty" -savedir "$work/savedata" > "$work/out.txt" 2>&1 &
  pid=$!
  start=$(date +%s)
  until xwininfo -root -tree 2>/dev/null | grep -q '"FATAL ERROR"'; do
    if [ $(( $(date +%s) - start )) -gt 240 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$1: the box never showed"; cat "$work/out.txt"; kill -KILL "$pid" 2>/dev/null; exit 1
    fi
    sleep 0.2
  done
}

# Waits for the program to end, at most the bound; its exit code.
end_within() {
  start=$(date +%s)
  while kill -0 "$pid" 2>/dev/null; do
    if [ $(( $(date +%s) - start )) -gt "$2" ]; then
      echo "$1: still running $2 s later"; cat "$work/out.txt"; kill -KILL "$pid"; exit 1
    fi
    sleep 0.2
  done
  wait "$pid"
}

start_until_box "OK"
"$probe" key "FATAL ERROR" 60 Return || { echo "could not press Enter in the box"; kill -KILL "$pid"; exit 1; }
end_within "after OK" 60
ok_code=$?
[ "$ok_code" -eq 1 ] || { echo "after OK: exit code $ok_code"; cat "$work/out.txt"; exit 1; }
grep -q "Please place main.pak and the properties/ folder into:" "$work/out.txt" || { echo "no missing-data text"; exit 1; }

start_until_box "SIGTERM"
kill -TERM "$pid"
end_within "after SIGTERM" 10
term_code=$?
[ "$term_code" -eq "$ok_code" ] || { echo "after SIGTERM: exit code $term_code, after OK $ok_code"; cat "$work/out.txt"; exit 1; }
cat "$work/out.txt"
