#!/bin/sh
# The stormy night at work in the program. A player of adventure level 40 (written into an empty
# save folder by the game's own writers) starts the adventure while the session is recorded. The
# guide's talk at the start holds the intro until it is clicked through; the level brings its
# packets on the conveyor belt. In play the lawn lies in the dark, lightning flashes light it for a
# moment and the rain falls over it, splashing on the lawn. Escape, the options' main menu and the
# leave dialog's yes lead back to the menu, the quit dialog ends the program, and the recording then
# plays back without any input to the same board state hashes. Every wait is for a condition, with
# a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/storm.dmo"

# The guide's speech bubble, over the top of the screen while he talks.
bubble="tint:$(picture image_store_speechbubble2):250:0:400:250:3000"

"$maker" "$savedata" Bob 40 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure

# The talk holds the intro until the player clicks through it.
"$probe" shot "Yarv " "$shots/guide.png" "$screen_bound" "$bubble" || fail "the guide never talked"
tries=0
while "$probe" shot "Yarv " "$shots/talk.png" 1 "$bubble"; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the guide's talk never ended"
  "$probe" click "Yarv " 60 400 300 || fail "could not click the talk on"
done

# In play the conveyor belt stands above the darkness; between the flashes the storm hides the lawn
# in the dark, nearly all of it black.
belt="match:$(picture image_conveyorbelt_backdrop):93:0:98:30"
lawn="60:100:700:480"
"$probe" shot "Yarv " "$shots/dark.png" "$screen_bound" "$belt" "colour:000000:$lawn:300000" || fail "the lawn never lay in the dark in play"
# A flash lights the lawn for a moment: much of it then differs from the dark grab, and the rain
# falls in lighter streaks over the flat ground of its upper rows, where nothing stands this early.
# The grabs come many times a second, the flashes every few seconds.
"$probe" shot "Yarv " "$shots/flash.png" "$screen_bound" "$belt" "unlike:$shots/dark.png:$lawn:150000" "lighter:100:100:300:150:200" ||
  fail "no lightning flash showed the rain"

leave_and_play_back storm "$demo" "$maker" 40
