#!/bin/sh
# A properties file that does not parse shows its fatal-error box at start-up; once the player
# closes it the program goes on, opens its window and ends cleanly on a close request. A box shown
# before the video subsystem is up can leave the window's start-up failing in about half of the runs,
# so the run is repeated. Every wait is for a condition, and fails only when the program ends first
# or its log stands still.
# Arguments: the program, the window closer, the number of runs, the sample data set (the rest of
# the data the start-up reads). Without its properties the window keeps the program's own title.
program="$1"
closer="$2"
runs="${3:-5}"
resources="$4"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/yarv_wait.sh
. "$(dirname "$0")/yarv_wait.sh"
mkdir -p "$work/data"
cp -R "$resources/." "$work/data/" || exit 1
printf '<?xml version="1.0"?>\n<Properties>\n<String id="ProdName">Yarv</String>\n<Boolean id=' \
  > "$work/data/properties/partner.xml"
# The closer looks for the program's box for a second at a time, so that the wait around it watches
# the program.
box_closed() { "$closer" "FATAL ERROR" 1 "$pid" 2>/dev/null; }
window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"Gorvane"'; }
run=1
while [ "$run" -le "$runs" ]; do
  "$program" -resdir="$work/data" -savedir "$work/savedata" > "$work/out.txt" 2>&1 &
  pid=$!
  wait_until "run $run: no error box" box_closed
  wait_until "run $run: the window never opened after the box" window_shown
  kill -TERM "$pid"
  wait_until "run $run: still running after SIGTERM" program_ended
  wait "$pid"
  code=$?
  [ "$code" -eq 0 ] || fail "run $run: exit code $code"
  run=$((run + 1))
done
cat "$work/out.txt"
