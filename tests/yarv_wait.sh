# shellcheck shell=sh disable=SC2034,SC2154
# Sourced by the program runs: how a run waits on the program it started. The run sets work (its
# temporary folder, where the program's output goes to out.txt) and pid (the program's process).

# The reason comes again after the program's log, where the end of a long output still shows it.
fail() { echo "$1"; cat "$work/out.txt"; echo "failed: $1"; kill -KILL "$pid" 2>/dev/null; exit 1; }

# How many seconds the log of a running program may stand still before a wait takes it for a hang.
# A recording or playback logs the board's state hash every 1000 board updates, so a level that
# goes on adds to the log within it, however slowly a loaded machine plays it.
still_bound=300

# The program has ended.
program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# The one way a run waits on the program: until the command after the reason $1 (a shell function
# or a program, with its arguments) succeeds. It fails with the reason when the program ends first,
# or when the program's log stands still for still_bound seconds (a hang), never after a fixed time:
# a busy machine makes a run slower, not red. A condition that holds once the program has ended
# ("... || program_ended") lets such an end be, for the caller to judge.
wait_until() {
  wait_reason="$1"
  shift
  wait_size=0
  wait_since=$(date +%s)
  until "$@"; do
    if program_ended; then
      # It may have met the condition just before it ended.
      "$@" && return 0
      fail "$wait_reason (the program ended)"
    fi
    # A program started a moment ago may not have its log yet: the shell opens it in the child.
    size_now=$(wc -c 2>/dev/null < "$work/out.txt")
    size_now=${size_now:-0}
    if [ "$size_now" -ne "$wait_size" ]; then
      wait_size=$size_now
      wait_since=$(date +%s)
    fi
    [ $(( $(date +%s) - wait_since )) -gt "$still_bound" ] &&
      fail "$wait_reason (the program's log stood still for $still_bound s)"
    sleep 0.2
  done
}
