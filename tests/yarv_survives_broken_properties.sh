#!/bin/sh
# A properties file that does not parse shows its fatal-error box at start-up; once the player
# closes it the program goes on, opens its window and ends cleanly on a close request. A box shown
# before the video subsystem is up can leave the window's start-up failing in about half of the runs,
# so the run is repeated. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the window closer, the number of runs, the sample data set (the rest of
# the data the start-up reads). Without its properties the window keeps the program's own title.
program="$1"
closer="$2"
runs="${3:-5}"
resources="$4"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp -R "$resources/." "$work/data/" || exit 1
printf '<?xml version="1.0"?>\n<Properties>\n<String id="ProdName">Yarv</String>\n<Boolean id=' \
  > "$work/data/properties/partner.xml"
run=1
while [ "$run" -le "$runs" ]; do
  "$program" -resdir="$work/data" -savedir "$work/savedata" > "$work/out.txt" 2>&1 &
  pid=$!
  "$closer" "FATAL ERROR" 240 || { echo "run $run: no error box"; cat "$work/out.txt"; kill -KILL "$pid"; exit 1; }
  start=$(date +%s)
  until xwininfo -root -tree 2>/dev/null | grep -q '"Gorvane"'; do
    if [ $(( $(date +%s) - start )) -gt 240 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "run $run: the window never opened after the box"; cat "$work/out.txt"; kill -KILL "$pid" 2>/dev/null; exit 1
    fi
    sleep 0.2
  done
  kill -TERM "$pid"
  wait "$pid"
  code=$?
  [ "$code" -eq 0 ] || { echo "run $run: exit code $code"; cat "$work/out.txt"; exit 1; }
  run=$((run + 1))
done
cat "$work/out.txt"
