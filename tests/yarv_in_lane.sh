#!/bin/sh
# Runs one program run on a virtual X server of its own, in the lane ctest gave it.
#   yarv_in_lane.sh <xvfb-run> <script> <arguments...>
# Each run holds one slot of the "yarv_run_lane" resource (the build's run_lanes.json, written for
# the cores the tests run on), so that no more runs share the machine than its cores can keep at
# the game's speed. The lane's number picks where the search for a free display starts, so runs that
# start at the same moment never pick the same one.
xvfb_run="$1"
shift
lane=$(printf '%s' "${CTEST_RESOURCE_GROUP_0_YARV_RUN_LANE:-}" | sed -n 's/^id:\([0-9]*\),.*/\1/p')
# Mesa's software driver starts a drawing thread per core in every process; the runs beside each
# other would fight for the cores with them, and a starved run plays slower than the game's clock.
# One thread each keeps a run to at most one core.
export LP_NUM_THREADS="${LP_NUM_THREADS:-1}"
exec "$xvfb_run" -n $((100 + 10 * ${lane:-0})) -a -s "-screen 0 1024x768x24" sh "$@"
