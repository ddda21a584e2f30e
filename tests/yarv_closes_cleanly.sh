#!/bin/sh
# Starts the program, waits until its main loop has run (the loading time is logged from there,
# after SDL has taken over SIGTERM), asks it to close with SIGTERM and expects exit code 0 and the
# run summary. Waiting for the line, not a fixed time, keeps a slow sanitized start from being
# killed before it can turn the signal into a close request.
program="$1"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$program" -savedir "$work/savedata" > "$work/out.txt" 2>&1 &
pid=$!
tries=0
until grep -q '^Resource Loading Time: ' "$work/out.txt"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 600 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "the main loop never started"; cat "$work/out.txt"; kill -KILL "$pid" 2>/dev/null; exit 1
  fi
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
code=$?
cat "$work/out.txt"
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
grep -q '^Update Count  = ' "$work/out.txt" || { echo "no run summary"; exit 1; }
