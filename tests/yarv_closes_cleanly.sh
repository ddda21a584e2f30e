#!/bin/sh
# Starts the program on the sample data set, waits until its window is up (SDL has taken over
# SIGTERM by then and turns it into a close request that the main loop handles), saves a screenshot,
# asks it to close with SIGTERM and expects exit code 0 and the run summary. Waiting for the window,
# not a fixed time, keeps a slow sanitized start from being killed before it can turn the signal
# into a close request; the wait fails only when the program ends first or its log stands still.
# Arguments: the program, the resource folder, the screen grabber, the screenshot's path.
program="$1"
resources="$2"
grab="$3"
shot="$4"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/yarv_wait.sh
. "$(dirname "$0")/yarv_wait.sh"
"$program" -resdir="$resources" -savedir "$work/savedata" > "$work/out.txt" 2>&1 &
pid=$!
# The window is titled by the set's "Title" property, followed by the version.
window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"Yarv '; }
wait_until "the window never opened" window_shown
"$grab" "$shot" || fail "no screenshot"
kill -TERM "$pid"
wait_until "still running after SIGTERM" program_ended
wait "$pid"
code=$?
cat "$work/out.txt"
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
grep -q '^Update Count  = ' "$work/out.txt" || { echo "no run summary"; exit 1; }
# The product lines are logged once per run.
[ "$(grep -c "^Product: org.tavo.yarv$" "$work/out.txt")" -eq 1 ] || { echo "product lines not logged exactly once"; exit 1; }
# The settings store is on: the set names a registry key.
[ -f "$work/savedata/registry.regemu" ] || { echo "no settings written"; exit 1; }
