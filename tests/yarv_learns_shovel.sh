#!/bin/sh
# A player of the fifth adventure level on the first play-through (written into an empty save
# folder by the game's own writers) starts the adventure: the guide talks (each press moves the talk
# on) up to the shovel lesson and walks off, and the shovel digs up the three peashooters that stand
# in the lanes. The intro goes on without him: it ends with the menu button shown and the guide gone,
# and a press on that button opens the options, the level's pause menu. Their main-menu button and
# the leave dialog's yes lead back to the menu and the quit dialog ends the program. Every wait is
# for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"

# The guide's speech bubble, while he talks, and his body, while he is on the screen.
bubble="tint:$(picture image_store_speechbubble2):0:0:800:600:2000"
nobubble="notint:$(picture image_store_speechbubble2):0:0:800:600:2000"
noguide="notint:$resources/reanim/VUZARAZEZ_BODY.png:0:0:800:600:2000"
# The shovel in its bank, right of the belt, and the peashooters the lesson digs up (columns 5, 7
# and 6 of rows 1, 2 and 3).
shovel="tint:$(picture image_shovel):400:0:400:90:100"
peashooters="480,245 640,330 560,415"
# The board's menu button at the top right, a stone button, shown once the intro has ended: its left
# cap, a plain piece (the middle pieces carry the caption over their colour).
menu_button="tint:$(picture image_button_left):681:0:117:36:300"
menu_button_at="740 15"

"$maker" "$savedata" Bob 5 || fail "could not write the player"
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

# The intro ends: the menu button shows and the guide has not come back.
"$probe" shot "Yarv " "$shots/play.png" "$screen_bound" "$menu_button" "$noguide" || fail "play never began without the guide"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $menu_button_at || fail "could not press the menu button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/pause_menu.png" "$screen_bound" $options || fail "the menu button did not open the options"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $options_main_menu || fail "could not click the options' main menu button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/leave.png" "$screen_bound" $dialog || fail "the main menu button did not ask whether to leave"
"$probe" key "Yarv " 60 Return || fail "could not answer the leave dialog"
wait_for_menu_buttons menu_again
quit_from_menu quit_dialog
