#!/bin/sh
# A player who has finished the adventure and holds the trophies of the first five mini-games
# (written into an empty save folder by the game's own writers) plays three modes from the
# challenge screen while the session is recorded:
#   the aquarium (mini-games page): the sun the snorkel zombies make is clicked until a snorkel
#           zombie can be bought; its packet buys one, and clicks in the tank drop brains that sink;
#   the squirrels (the hidden page, opened by five quick clicks on the screen): the shovel digs up
#           wall-nuts of the left columns, where the hidden zombie never stands, until a squirrel
#           shows itself;
#   the wall-nut ziro of "Can you dig it": once seeds are chosen, the level starts with its rows of
#           wall-nuts.
# Escape, the options' main menu and the leave dialog's yes lead back to the menu after each mode,
# the quit dialog ends the program, and the recording then plays back without any input to the same
# board state hashes. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/aquarium.dmo"
# Modes 16 to 20, the first row of the mini-games page: with them the aquarium's card is open.
trophies="16 17 18 19 20"

challenge="match:$(picture image_challenge_background):0:0:790:300 match:$(picture image_challenge_background):0:0:10:300"
# The seed chooser and its packets' cells.
chooser_bg=$(picture image_seedchooser_background)
chooser="match:$chooser_bg:0:87:455:300 match:$chooser_bg:0:87:10:560 match:$chooser_bg:0:87:300:520"
cell() { echo "$(( 22 + 53 * ($1 % 8) + 25 )) $(( 128 + 73 * ($1 / 8) + 35 ))"; }
# The menu's mini-games tombstone, once the menu's opening has put it in place.
stones="tint:$(picture image_reanim_selectorscreen_challenges_button):420:170:300:130:3000|tint:$(picture image_reanim_selectorscreen_challenges_highlight):420:170:300:130:3000"
mini_games_stone="556 233"
aquarium_card="400 270"
dig_it_card="90 388"
squirrel_card="555 388"
hidden_page_button="450 577"
# A sun in the tank: the flat colour of its outer picture.
sun="colour:D8AF76:0:60:800:480:300"
# A brain in the tank.
brain="tint:$(picture image_brain):60:60:700:420:200"
# The squirrel's fur, drawn only while it peeks, runs or is caught.
squirrel="colour:965C2C:0:60:800:480:150"
shovel="tint:$(picture image_shovel):500:0:300:90:100"
nut=$(picture image_reanim_wallnut_body)
# A wall-nut in the corners of the ziro of wall-nuts: columns 0 and 8 of rows 0 and 4.
nuts="tint:$nut:40:80:80:100:150 tint:$nut:680:80:80:100:150 tint:$nut:40:480:80:100:150 tint:$nut:680:480:80:100:150"

# Waits for the menu's tombstones, then opens the challenge screen's mini-games page ($1: the grab).
open_mini_games() {
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1_menu.png" 240 $menu "$stones" || fail "the menu's tombstones never showed"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $mini_games_stone || fail "could not click the mini-games tombstone"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" 240 $challenge || fail "the mini-games page never showed"
}

# From the mini-games page: five quick clicks on an empty part of the screen show the hidden
# page's button, which opens that page ($1: the grab).
open_hidden_page() {
  tries=0
  until "$probe" shot "Yarv " "$work/hidden.png" 2 "colour:FFF000:400:540:100:75:20"; do
    tries=$((tries + 1))
    [ "$tries" -gt 10 ] && fail "the hidden page's button never showed"
    for click in 1 2 3 4 5; do
      "$probe" click "Yarv " 60 400 30 || fail "could not click the challenge screen ($click)"
    done
  done
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $hidden_page_button || fail "could not click the hidden page's button"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1.png" 240 $challenge || fail "the hidden page never showed"
}

# shellcheck disable=SC2086
"$maker" "$savedata" Bob 50 finished $trophies || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" 240 $click_to_start || fail "the title never read click to start"
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"

# The aquarium: sun until a snorkel zombie is bought, then brains in the tank.
open_mini_games mini_games
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $aquarium_card || fail "could not click the aquarium's card"
wait_for_update 1000
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/aquarium.png" 60 $nodialog || fail "no screenshot of the aquarium"
# Four suns (a sun already picked up flies to the counter for a second first): 150 sun buys a
# snorkel zombie (100) and the brains (5 each).
suns=0
until [ "$suns" -ge 4 ]; do
  "$probe" clickon "Yarv " 120 "$sun" || fail "no sun came from the snorkel zombies"
  suns=$((suns + 1))
  sleep 2
done
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $first_packet || fail "could not click the snorkel packet"
for x in 250 400 550; do
  "$probe" click "Yarv " 60 "$x" 150 || fail "could not drop a brain"
done
"$probe" shot "Yarv " "$shots/aquarium_fed.png" 60 "$brain" || fail "no brain sank in the tank"
leave_through_options aquarium_leave

# The squirrels: wall-nuts dug up column by column until a squirrel shows.
open_mini_games squirrel_page
open_hidden_page hidden_page
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $squirrel_card || fail "could not click the squirrels' card"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/squirrels.png" 240 $nuts || fail "the squirrels' ziro of wall-nuts never showed"
found=""
for col in 0 1 2 3; do
  for row in 0 1 2 3 4; do
    "$probe" clickon "Yarv " 60 "$shovel" || fail "could not take the shovel"
    "$probe" click "Yarv " 60 $(( 80 + 80 * col )) $(( 130 + 100 * row )) || fail "could not dig at $col,$row"
    if "$probe" shot "Yarv " "$shots/squirrel_found.png" 2 "$squirrel"; then
      found=yes
      break 2
    fi
  done
done
[ -n "$found" ] || fail "no squirrel showed behind the dug-up wall-nuts"
leave_through_options squirrels_leave

# Can you dig it: its ziro of wall-nuts.
open_mini_games dig_it_page
open_hidden_page dig_it_hidden_page
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $dig_it_card || fail "could not click the card of Can you dig it"
# The mode lets the player choose seeds first: the first six of the chooser, and its start button
# (a warning the choice brings is answered yes).
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/dig_it_chooser.png" 240 $chooser || fail "the seed chooser never came up"
for seed in 0 1 2 3 4 5; do
  # shellcheck disable=SC2046
  "$probe" click "Yarv " 60 $(cell $seed) || fail "could not click the packet of seed $seed"
done
"$probe" click "Yarv " 60 232 566 || fail "could not click the start button"
# shellcheck disable=SC2086
if "$probe" shot "Yarv " "$shots/dig_it_warning.png" 5 $dialog; then
  "$probe" key "Yarv " 60 y || fail "could not answer the warning"
fi
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/dig_it.png" 240 $nuts || fail "the ziro of wall-nuts never showed"
leave_through_options dig_it_leave
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_again.png" 240 $menu "$stones" || fail "the menu never came back"
quit_from_menu quit_dialog
played=$(last_logged_update)

# The playback: no input but the recording's, on a save folder with the same player.
savedata="$work/replay"
# shellcheck disable=SC2086
"$maker" "$savedata" Bob 50 finished $trophies || fail "could not write the player again"
play_back_same_hashes "$demo" "$played"
