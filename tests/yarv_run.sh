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

fail() { echo "$1"; cat "$work/out.txt"; kill -KILL "$pid" 2>/dev/null; exit 1; }

# Starts the program on the set with the save folder (savedata, by default a temporary one) and
# any further switches given; its output goes to out.txt.
savedata="$work/savedata"
start_program() {
  "$program" -resdir="$resources" -savedir "$savedata" "$@" > "$work/out.txt" 2>&1 &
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
