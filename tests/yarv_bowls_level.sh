#!/bin/sh
# A player of the fifth adventure level on the first play-through (written into an empty save
# folder by the game's own writers) starts the adventure while the session is recorded: the guide
# talks (each press moves the talk on) up to the shovel lesson, in which the shovel digs up the
# three peashooters that stand in the lanes. Play begins: wall-nuts come on the conveyor belt, each
# taken from the belt's first slot and planted left of the bowling line in a row the zombies walk;
# they roll right, strike the zombies and bounce off. Escape, the options' main menu and the leave dialog's yes lead back to the menu and the quit
# dialog ends the program. The recording then plays back without any input to the same board state
# hashes. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/bowling.dmo"

# The guide's speech bubble, while he talks.
bubble="tint:$(picture image_store_speechbubble2):0:0:800:600:2000"
nobubble="notint:$(picture image_store_speechbubble2):0:0:800:600:2000"
# The shovel in its bank, right of the belt, and the peashooters the lesson digs up (columns 5, 7
# and 6 of rows 1, 2 and 3).
shovel="tint:$(picture image_shovel):400:0:400:90:100"
peashooters="480,245 640,330 560,415"
# A nut's body on the lawn right of the bowling line.
nut="tint:$(picture image_reanim_wallnut_body):300:80:500:500:200"

"$maker" "$savedata" Bob 5 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure

# The talk: a press on the ziro moves it on, until the guide leaves for the lesson.
"$probe" shot "Yarv " "$shots/talk.png" "$screen_bound" "$bubble" || fail "the guide never talked"
presses=0
until "$probe" shot "Yarv " "$shots/talk_over.png" 2 "$nobubble"; do
  presses=$((presses + 1))
  [ "$presses" -gt 12 ] && fail "the talk never reached the shovel lesson"
  "$probe" click "Yarv " 60 400 560 || fail "could not press on the ziro"
done
"$probe" shot "Yarv " "$shots/lesson.png" "$screen_bound" "$shovel" || fail "no shovel to take"
for cell in $peashooters; do
  "$probe" clickon "Yarv " 60 "$shovel" || fail "could not take the shovel"
  "$probe" click "Yarv " 60 "${cell%,*}" "${cell#*,}" || fail "could not dig at $cell"
done

# Play: the nuts the belt brings go left of the line, into the rows the zombies walk.
for row in 2 3 1; do
  plant_from_belt "120,$(( 160 + 85 * row ))" "packet_$row"
  "$probe" shot "Yarv " "$shots/rolling_$row.png" "$screen_bound" "$nut" || fail "no nut rolled across the lawn"
done
# The playback: no input but the recording's, on a save folder with the same player.
leave_and_play_back bowling "$demo" "$maker" 5
