#!/bin/sh
# A resource manifest that does not parse ends the start-up with its fatal-error box, after the
# window and its OpenGL context are up; once the box is closed the program must end with exit code 1.
# The hang this guards against showed in a few runs out of many, so the start is repeated. Every wait
# is for a condition, with a bound that only catches a hang.
# Arguments: the program, the window closer, the number of runs, the sample data set.
program="$1"
closer="$2"
runs="${3:-20}"
resources="$4"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp -R "$resources/." "$work/data/" || exit 1
mkdir -p "$work/data/properties"
printf '<ResourceManifest>\n<Resources id="Init">\n<Image id=' > "$work/data/properties/resources.xml"
run=1
while [ "$run" -le "$runs" ]; do
  # The bound covers the start, the box and the end together.
  timeout -s KILL 420 "$program" -resdir="$work/data" -savedir "$work/savedata" > "$work/out.txt" 2>&1 &
  pid=$!
  # The box of the program itself, which runs under timeout.
  "$closer" "FATAL ERROR" 240 "$pid" || { echo "run $run: no error box"; cat "$work/out.txt"; kill -KILL "$pid"; exit 1; }
  wait "$pid"
  code=$?
  [ "$code" -ne 137 ] || { echo "run $run: still running after 420 s"; cat "$work/out.txt"; exit 1; }
  [ "$code" -eq 1 ] || { echo "run $run: exit code $code"; cat "$work/out.txt"; exit 1; }
  run=$((run + 1))
done
cat "$work/out.txt"
