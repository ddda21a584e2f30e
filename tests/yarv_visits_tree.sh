#!/bin/sh
# A player who finished the adventure, with 1200 coins (written by the game's own writers), starts
# the adventure while the session is recorded: at the seed chooser its store button opens the store, whose back button (reading "Back
# To Game") leads back to the chooser. There the store opens again; the player turns to its last
# page, buys the tree of wisdom (1000 coins) and answers yes to the visit: the tree's own level
# starts, the tree one foot high under its clouds. The guide's first-visit talk hands over five tree
# foods; one, taken from the tool bank, is fed to the tree, which grows a foot and says so in its
# bubble, in play and under the options. The options' main-menu button and the menu's quit end the
# program; the profile file read back holds the tree at two feet and four foods. The recording then plays back on a fresh copy of the player without
# any input, to the same board state hashes.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the player reader.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
reader="$6"
demo="$work/tree.dmo"
tree_item=27
food_item=28
chooser_bg=$(picture image_seedchooser_background)
# The chooser up: its background below the bank, between the grid's cells and the buttons.
chooser="match:$chooser_bg:0:87:455:300 match:$chooser_bg:0:87:10:560"
chooser_store="736 585"
store_bg=$(picture image_store_background)
# The store's own background where no car, sign, shelf or button stands: by day from a day level.
store="match:$store_bg:0:0:40:40 match:$store_bg:0:0:760:300"
# The page buttons show their enabled picture once the hatch is open and the talk over.
prev=$(picture image_store_prevbutton)
prev_enabled="match:$prev:252:402:300:434"
# The back button (366, 512), its middle.
store_back="414 544"
# The tree's level: its backdrop (a full-screen picture of the tree's animation) and a cloud
# somewhere in the sky. The tree food in the tool bank at the top left is dimmed while there is
# none to feed.
tree_bg="$resources/reanim/TREEOFWISDOM_BG.png"
cloud="$resources/reanim/TREEOFWISDOM_CLOUD.png"
food=$(picture image_treefood)
tree="match:$tree_bg:0:0:200:380 match:$tree_bg:0:0:600:380 tint:$cloud:0:40:800:200:2000"
food_lit="tint:$food:0:0:140:70:1000"
# The food on the cursor, drawn unscaled at the pointer resting on the tree.
food_held="picture:$food:330:290:110:110:4"
# The speech bubble: the guide's above the middle; the tree's, while it is small, at (400, 152),
# over the clouds.
bubble=$(picture image_store_speechbubble2)
guide_talks="picture:$bubble:280:15:10:10:3"
guide_quiet="match:$tree_bg:0:0:450:25|match:$tree_bg:0:0:560:190"
tree_talks="tint:$bubble:400:152:290:180:30000"
# Right of the options dialog, a part of the tree's bubble shows.
tree_talks_beside="tint:$bubble:612:160:70:160:5000"
# In the tree the options' main-menu button stands where the restart button would, above Back To Game.
tree_main_menu="401 394"

"$maker" "$savedata" Bob 2 finished money=1200 || fail "could not write the player"
"$maker" "$work/replay" Bob 2 finished money=1200 || fail "could not write the player again"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/chooser.png" "$screen_bound" $chooser || fail "the seed chooser never came up"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $chooser_store || fail "could not click the chooser's store"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store_from_chooser.png" "$screen_bound" $store "$prev_enabled" || fail "the chooser's store never woke"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $store_back || fail "could not click the store's back button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/chooser_again.png" "$screen_bound" $chooser || fail "the store's back button did not lead back to the chooser"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $chooser_store || fail "could not click the chooser's store again"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store.png" "$screen_bound" $store "$prev_enabled" || fail "the store's page buttons never woke"
# The previous page from the first wraps to the last, the garden's: the tree is the first item of
# its lower shelf (372, 310).
"$probe" click "Yarv " 60 300 434 || fail "could not click the previous page"
tries=0
until grep -q "^Store: item $tree_item bought" "$work/out.txt"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the tree was never bought"
  "$probe" click "Yarv " 60 397 354 || fail "could not click the tree"
  # shellcheck disable=SC2086
  if "$probe" shot "Yarv " "$shots/store_question.png" 5 $dialog; then
    "$probe" key "Yarv " 60 y || fail "could not answer the question"
    wait_for_line "^Store: item $tree_item bought"
  fi
done
# The visit question; yes closes the store and starts the tree's level.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/visit_question.png" "$screen_bound" $dialog || fail "the visit question never showed"
"$probe" key "Yarv " 60 y || fail "could not answer the visit question"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/tree.png" "$screen_bound" $tree "$guide_talks" || fail "the tree and the guide's talk never showed"
# The first visit: the guide's talk, clicked through, hands over five foods; then he leaves.
tries=0
until "$probe" shot "Yarv " "$shots/guide_gone.png" 3 "$guide_quiet"; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the guide's talk never ended"
  "$probe" click "Yarv " 60 430 150 || fail "could not click the guide's bubble"
done
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/food_given.png" "$screen_bound" "$food_lit" || fail "the guide's foods never showed in the tool bank"
# The food from the tool bank, held over the tree (310, 275, 175 x 175 while it is one foot
# high), then dropped on it.
# A click that comes while the guide is still leaving takes nothing: it is tried again.
tries=0
until "$probe" shot "Yarv " "$shots/food_held.png" 3 "$food_held"; do
  tries=$((tries + 1))
  [ "$tries" -gt 10 ] && fail "the tree food never came onto the cursor"
  "$probe" click "Yarv " 60 65 36 || fail "could not take the tree food"
  "$probe" move "Yarv " 60 397 362 || fail "could not move the food over the tree"
done
"$probe" click "Yarv " 60 397 362 || fail "could not feed the tree"
# The food's animation, then the growth: a little later the tree says so in its bubble, in play.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/tree_talks.png" "$screen_bound" $tree "$tree_talks" || fail "the tree never talked in play"
# Escape, the options' main-menu button, and the menu's quit.
"$probe" key "Yarv " 60 Escape || fail "could not press Escape on the tree"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/options.png" "$screen_bound" $options "$tree_talks_beside" || fail "Escape did not open the options over the tree"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $tree_main_menu || fail "could not click the options' main menu button"
wait_for_menu_buttons menu_after_tree
quit_from_menu quit_dialog
[ "$("$reader" "$savedata" Bob record=50)" = "2" ] || fail "the profile does not hold the tree at two feet"
[ "$("$reader" "$savedata" Bob $food_item)" = "1004 200" ] || fail "the profile does not hold four tree foods and 200 coins"
played=$(last_logged_update)
[ -n "$played" ] || fail "no board state hash was logged at the tree"
savedata="$work/replay"
play_back_same_hashes "$demo" "$played"
