#!/bin/sh
# A player who finished the adventure and owns every garden tool, the snail, the wheelbarrow, both
# further gardens and the tree of wisdom, with potted plants on each page (written by the game's own
# writers), goes through the garden in one recorded session: the menu's garden button shows the
# water-drop hint for a thirsty plant; in the main garden the glove moves a plant to a free spot, the
# money sign sells another after the guide's offer, chocolate is fed to the snail and the
# wheelbarrow takes a plant; the next-garden button leads to the mushroom garden, where the
# wheelbarrow's plant is set down, to the aquarium and on to the tree of wisdom, from which the
# menu button leads back. The profile read back holds the sale's coins and one chocolate fewer. The
# recording then plays back on a copy of the save folder as the run found it, without any input: the
# same board state hashes and the same bytes in every save. The thirsty peashooter's need bubble
# shows its water drop, and goes with the plant. Fed chocolate, the snail leaves a trail; left alone
# for thirty seconds in the mushroom garden, the garden turns idle and hides its tools until the
# pointer moves. (The glow of a plant whose need was met is an
# additive particle that no flat-colour condition tells from the floor: it is not checked here.)
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the player reader.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
reader="$6"
demo="$work/garden.dmo"
chocolate_item=26

# The greenhouse's floor down both sides, under its glass, which adds almost nothing there.
greenhouse="colour:8C7A5A:788:70:12:490:4000 colour:8C7A5A:0:70:12:490:4000"
# The mushroom garden's floor over most of the screen; the aquarium's floor down both sides, under
# the same glass as the greenhouse's.
mushrooms="colour:2E3A2A:0:0:800:600:100000"
aquarium="colour:2A6E9A:788:70:12:490:4000 colour:2A6E9A:0:70:12:490:4000"
tree_bg="$resources/reanim/TREEOFWISDOM_BG.png"
tree="match:$tree_bg:0:0:200:380 match:$tree_bg:0:0:600:380"
# The menu's garden button with the bubble and drop of the hint beside it, which cover one of the
# points where the menu's lawn is checked otherwise.
hint="tint:$(picture image_plantspeechbubble):180:380:160:100:500 tint:$(picture image_waterdrop):200:390:130:90:120"
menu_with_hint="match:$background:0:0:200:300 match:$background:0:0:300:580"
garden_button="tint:$(picture image_selectorscreen_zengarden):0:0:800:600:3000"
# The tool buttons along the top with every tool owned, from the left edge, 70 wide: the watering
# can, fertilizer, bug spray, phonograph, chocolate, glove, money sign and wheelbarrow; the
# next-garden button further right.
chocolate="315 36"
glove="385 36"
money_sign="455 36"
wheelbarrow="525 36"
next_garden="599 36"
# A spot of the main garden with a pot by its corner: the sample pot's terracotta body, which hangs
# below the spot's corner (the snail's amber shell is far from it).
pot_at() { echo "colour:C8643A:$1:$2:80:110:600"; }
no_pot_at() { echo "nocolour:C8643A:$1:$2:80:110:600"; }
# The snail's amber shell, below the tool buttons.
snail="tint:$resources/reanim/SNORVEL_SHELL.png:0:75:800:525:300"

"$maker" "$savedata" Bob 50 finished garden || fail "could not write the player"
cp -R "$savedata" "$work/replay"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" key "Yarv " 60 || fail "no window to press a key in"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_hint.png" "$screen_bound" $menu_with_hint "$sign" $hint "$garden_button" ||
  fail "the menu never greeted the player with the garden's water-drop hint"
tries=0
# shellcheck disable=SC2086
until "$probe" shot "Yarv " "$shots/garden.png" 3 $greenhouse "$snail"; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the garden button never led to the garden with its snail"
  "$probe" clickon "Yarv " 60 "$garden_button" || fail "could not click the garden button"
done

# The glove carries the thirsty peashooter (column 5, row 1) to the free spot of column 7, row 3.
# The thirsty peashooter asks for water: its need bubble's paper, with the drop inside it, over the
# top right of its spot.
need_bubble="tint:$(picture image_plantspeechbubble):537:120:100:100:500 tint:$(picture image_waterdrop):537:120:100:100:120"
# shellcheck disable=SC2046,SC2086
"$probe" shot "Yarv " "$shots/need_bubble.png" "$screen_bound" $(pot_at 497 170) $(no_pot_at 691 368) $need_bubble ||
  fail "the peashooter's pot is not where it was written, or it shows no need bubble"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $glove || fail "could not take the glove"
"$probe" click "Yarv " 60 537 212 || fail "could not pick the peashooter up"
"$probe" click "Yarv " 60 731 410 || fail "could not put the peashooter down"
# Its need bubble goes with it, to the right edge.
moved_bubble="tint:$(picture image_plantspeechbubble):731:318:69:100:500"
# shellcheck disable=SC2046
"$probe" shot "Yarv " "$shots/glove_moved.png" "$screen_bound" $(no_pot_at 497 170) $(pot_at 691 368) "$moved_bubble" ||
  fail "the glove did not move the peashooter with its need bubble"

# The money sign on the grown repeater (column 6, row 2): the guide's offer, answered yes.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$work/before_sale.png" "$screen_bound" $greenhouse || fail "no grab before the sale"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $money_sign || fail "could not take the money sign"
"$probe" click "Yarv " 60 634 307 || fail "could not offer the repeater"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/sale_offer.png" "$screen_bound" $dialog || fail "the sale dialog never showed"
"$probe" click "Yarv " 60 425 438 || fail "could not click the sale dialog's yes"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/sold.png" "$screen_bound" $nodialog "unlike:$work/before_sale.png:594:265:80:85:1500" || fail "the sold repeater stayed"

# Chocolate for the snail, wherever it crawls. The probe finds it by its shell's amber, which nothing
# else in the garden shows, and waits while a plant hides most of it. The snail is fed only while it
# is clear of the glowing sunflower (column 1, row 1), the one plant that takes chocolate: a press
# that missed the moving snail there would feed the plant instead. The pointer rests on the snail
# until the board has marked it as what the held chocolate is over (the snail shows lit); a press
# that misses it sends the chocolate back unused and is tried again. The stock under the
# chocolate's button drops from ten to nine.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$work/before_chocolate.png" "$screen_bound" "$snail" || fail "no snail before the chocolate"
# The held chocolate hangs over the pointer and hides the upper part of the shell under it; the
# snail it is over shows lit.
snail_under_chocolate="tint:$resources/reanim/SNORVEL_SHELL.png:0:75:800:525:100"
snail_lit="lit:$resources/reanim/SNORVEL_SHELL.png:0:75:800:525:50"
near_sunflower() { [ "$1" -lt 360 ] && [ "$2" -lt 280 ]; }
tries=0
until "$probe" shot "Yarv " "$shots/snail_fed.png" 2 "$snail" "unlike:$work/before_chocolate.png:285:45:60:25:30"; do
  tries=$((tries + 1))
  [ "$tries" -gt 60 ] && fail "the snail never took the chocolate"
  at=$("$probe" find "Yarv " 60 "$snail") || fail "could not find the snail"
  # It crawls on meanwhile: looked for again after the next look for the fed snail.
  # shellcheck disable=SC2086
  near_sunflower $at && continue
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $chocolate || fail "could not take the chocolate"
  # shellcheck disable=SC2086
  "$probe" move "Yarv " 60 $at || fail "could not point at the snail"
  # Gone behind a plant or towards the sunflower meanwhile (it never shows lit): the chocolate goes
  # back to its button.
  if "$probe" shot "Yarv " "$work/snail_lit.png" 5 "$snail_lit"; then
    at=$("$probe" find "Yarv " 5 "$snail_under_chocolate") || at=$chocolate
  else
    at=$chocolate
  fi
  # shellcheck disable=SC2086
  near_sunflower $at && at=$chocolate
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $at || fail "could not feed the snail"
done

# Fast on chocolate, the snail leaves faded copies of itself behind where it crawled: its amber
# shell veiled over the white floor beyond the shell's own edge. Looked for while the snail crawls
# below the sunflowers and the gargantuar's bobsled, whose orange pictures show the same veiled hues
# at their edges.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/snail_trail.png" "$screen_bound" "trail:$resources/reanim/SNORVEL_SHELL.png:0:305:800:295:50" ||
  fail "the snail fed chocolate left no trail behind it"

# The wheelbarrow takes the small cabbage-pult (column 2, row 2).
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $wheelbarrow || fail "could not take the wheelbarrow"
"$probe" click "Yarv " 60 259 302 || fail "could not put the cabbage-pult in the wheelbarrow"
# shellcheck disable=SC2046
"$probe" shot "Yarv " "$shots/in_wheelbarrow.png" "$screen_bound" $(no_pot_at 219 260) || fail "the cabbage-pult stayed on its spot"

# The mushroom garden, where the wheelbarrow's plant goes onto the free spot of column 1.
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $next_garden || fail "could not click the next-garden button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$work/mushrooms.png" "$screen_bound" $mushrooms || fail "the next-garden button did not lead to the mushroom garden"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $wheelbarrow || fail "could not take the wheelbarrow's plant"
"$probe" click "Yarv " 60 277 400 || fail "could not set the wheelbarrow's plant down"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/mushrooms_planted.png" "$screen_bound" $mushrooms "unlike:$work/mushrooms.png:237:360:80:85:1000" \
  || fail "the wheelbarrow's plant did not show on the mushroom garden"

# With nothing held for thirty seconds the garden turns idle: the tool buttons slide up out of
# sight and the store button out to the right. The pointer, resting where the plant was set down,
# does not move meanwhile; moved, it wakes the garden and the tools come back.
tools_gone="notint:$(picture image_zen_gardenglove):0:0:640:65:200 notint:$(picture image_zen_moneysign):0:0:640:65:200"
tools_gone="$tools_gone notint:$(picture image_zenshopbutton):640:20:160:90:200"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/mushrooms_idle.png" "$screen_bound" $mushrooms $tools_gone || fail "the idle garden kept its tools"
"$probe" move "Yarv " 60 400 300 || fail "could not move the pointer"
tools_back="tint:$(picture image_zen_gardenglove):0:0:640:65:1000 tint:$(picture image_zenshopbutton):640:20:160:90:1000"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/mushrooms_awake.png" "$screen_bound" $mushrooms $tools_back || fail "the moved pointer did not wake the garden"

# The aquarium, then the tree of wisdom, 50 feet high, from the last page; its menu button leads to
# the menu.
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $next_garden || fail "could not click the next-garden button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/aquarium.png" "$screen_bound" $aquarium || fail "the next-garden button did not lead to the aquarium"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $next_garden || fail "could not click the next-garden button"
# shellcheck disable=SC2086
# At 50 feet the tree shows its height in white above it, where only the sky is otherwise.
height_label="colour:FFFFFF:300:5:200:45:30"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/tree.png" "$screen_bound" $tree "$height_label" || fail "the last page did not lead to the tree of wisdom with its height shown"
tries=0
# shellcheck disable=SC2086
until "$probe" shot "Yarv " "$shots/menu_again.png" 3 $menu_with_hint; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the tree's menu button never led to the menu"
  "$probe" click "Yarv " 60 709 13 || fail "could not click the tree's menu button"
done
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_rested.png" "$screen_bound" $menu_with_hint "$sign" || fail "the menu never opened again"
quit_from_menu quit_dialog
# The repeater, full grown, sold for 800 (the snail may have picked up a coin or two the glowing
# sunflower dropped); one chocolate of ten fed, to the snail.
read_back=$("$reader" "$savedata" Bob $chocolate_item)
[ "${read_back% *}" = "1009" ] || fail "the profile does not hold nine chocolates: $read_back"
[ "$("$reader" "$savedata" Bob snailfed)" = "1" ] || fail "the profile does not hold the snail's chocolate"
if [ "${read_back#* }" -lt 800 ] || [ "${read_back#* }" -ge 820 ]; then
  fail "the profile does not hold the sale's 800 coins: $read_back"
fi
count=$(grep -c '^Board state hash at board update ' "$work/out.txt")

# The playback, on the save folder as the recording found it.
savedata="$work/replay"
start_playback "$demo" '^Board state hash at board update \|^Saved the '
wait_until "the playback never logged as many board state hashes" played_back_lines '^Board state hash at board update ' "$count"
check_playback
