#!/bin/sh
# A player of the second adventure level (written into an empty save folder by the game's own
# writers) starts the adventure from the menu while the session is recorded: the level's intro
# shows the house with its name, pans to the street and back and rolls out the sod; play begins,
# the player plants a sunflower with the mouse (its packet, then a cell of the middle row), which
# shoots nothing: the zombies walk in, eat it, and once a row's mower is gone one reaches the house.
# The zombies-won sequence turns the screen black behind the game-over dialog, whose Try Again
# starts the intro over. Escape
# once play has begun leads back to the menu and the quit dialog ends the program. The recording
# then plays back without any input to the same screens, the same updates and the same board state
# hash at the loss. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/loss.dmo"
unsodded=$(picture image_background1unsodded)
sod=$(picture image_sod3row)

# The board stands 220 to the right at the house, 380 to the left at the street and at 0 in play;
# its backdrop is drawn 220 left of the board.
# The points lie off the middle row, whose sod is down from the start.
house="match:$unsodded:0:0:400:150 match:$unsodded:0:0:700:100 match:$unsodded:0:0:150:520 nomatch:$background:0:0:200:300"
street="match:$unsodded:-600:0:100:100 match:$unsodded:-600:0:300:200 match:$unsodded:-600:0:200:520"
# Halfway through the roll the three rows' sod covers the left of the ziro and not yet the right.
sod_edge="match:$sod:15:149:100:170 match:$unsodded:-220:0:760:170"
# Once the roll is over the sod reaches across.
sodded="match:$sod:15:149:700:170 match:$sod:15:149:100:450"
# The sunflower planted on the middle row's fourth cell.
sunflower_cell="320,330"
sunflower="tint:$(picture image_reanim_sunflower_head_sing1):270:260:120:130:1000"
# At the end of the loss the screen is black around the dialog.
black="colour:000000:0:0:150:150:20000 colour:000000:650:450:150:150:20000"

"$maker" "$savedata" Bob 2 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" key "Yarv " 60 || fail "no window to press a key in"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"
"$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_house.png" "$screen_bound" $house || fail "the intro never showed the house"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_street.png" "$screen_bound" $street || fail "the intro never panned to the street"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_sod_edge.png" "$screen_bound" $sod_edge || fail "the sod never rolled out"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_sodded.png" "$screen_bound" $sodded || fail "the sod never covered the rows"
# Play has begun by then: the bank is down and the first sun's worth buys a sunflower.
wait_for_update 1000
plant "$second_packet" "$sunflower_cell"
"$probe" shot "Yarv " "$shots/recorded_sunflower.png" "$screen_bound" "$sunflower" || fail "no sunflower grew where it was planted"
# The dialog opens as the loss logs its state hash; long before the level's last wave would be
# over.
wait_in_play '^Zombies won: board state hash ' 60000
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_black.png" "$screen_bound" $black $dialog || fail "the zombies won behind no black"
# The dialog's Try Again button (Enter would only close the dialog).
"$probe" click "Yarv " 60 393 347 || fail "could not press Try Again"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_house_again.png" "$screen_bound" $house $nodialog || fail "trying again showed no house"
leave_level recorded_leave_dialog recorded_menu_again
quit_from_menu recorded_quit_dialog
cp "$work/out.txt" "$work/recorded.txt"
[ -f "$demo" ] || { echo "no recording at $demo"; ls "$work"; exit 1; }

# The playback: no input but the recording's, on a folder with the same player.
savedata="$work/replay"
"$maker" "$savedata" Bob 2 || fail "could not write the player for the playback"
# The definitions the recording compiled: the playback loads them instead of compiling them again.
cp -R "$work/savedata/cache64" "$savedata/" || fail "could not copy the compiled definitions"
switches="-play=$demo"
start_program
"$probe" shot "Yarv " "$shots/replayed_house.png" 600 "same:$shots/recorded_house.png:0:0:800:600:3000" \
  || fail "the playback never showed the recorded house"
wait_in_play '^Zombies won: board state hash ' 60000
"$probe" shot "Yarv " "$shots/replayed_black.png" "$screen_bound" "same:$shots/recorded_black.png:0:0:150:150:0" \
  || fail "the playback never showed the recorded black"
wait_for_exit
if grep -q 'Demo playback diverged' "$work/out.txt"; then
  echo "the playback diverged"
  exit 1
fi
recorded_hash=$(grep 'Zombies won: board state hash ' "$work/recorded.txt")
replayed_hash=$(grep 'Zombies won: board state hash ' "$work/out.txt")
[ -n "$recorded_hash" ] && [ "$recorded_hash" = "$replayed_hash" ] \
  || { echo "recorded: $recorded_hash, replayed: $replayed_hash"; exit 1; }
recorded_count=$(grep '^Update Count  = ' "$work/recorded.txt")
replayed_count=$(grep '^Update Count  = ' "$work/out.txt")
[ "$recorded_count" = "$replayed_count" ] \
  || { echo "recorded: $recorded_count, replayed: $replayed_count"; exit 1; }
