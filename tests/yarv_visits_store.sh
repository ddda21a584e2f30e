#!/bin/sh
# A player of level 35 with 100 coins and the guide's store visit pending (written by the game's own
# writers) opens the store from the menu while the session is recorded, waits for the guide, buys
# the rake (20 coins) with a yes to the question and leaves by the back button. The adventure then
# opens the store first: the guide's talk, clicked through, hands over a diamond (the pending visit
# written off in the profile at once), opens the hatch, and the back button leads on to level 35.
# Leaving it for the menu and quitting, the profile file read back holds the rake with one of its
# three uses spent (the level lays it on the lawn at its start) and 180 coins. The
# recording then plays back on a fresh copy of the player without any input: the same purchase and
# board state hashes are logged and the run ends by itself at the same update.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the player reader.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
reader="$6"
demo="$work/store.dmo"
store_bg=$(picture image_store_backgroundnight)
# The store's own background where no car, sign, shelf or button stands: at night from level 31 on.
store="match:$store_bg:0:0:40:40 match:$store_bg:0:0:760:300"
rake_item=24
# The guide's speech bubble in the store, while he talks.
bubble="tint:$(picture image_store_speechbubble):0:0:800:600:2000"

"$maker" "$savedata" Bob 35 money=100 storevisit || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_reaches_menu
# The store key on the menu, placed by the scene's right-hand track, its middle.
"$probe" click "Yarv " 60 382 474 || fail "could not click the menu's store"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store.png" "$screen_bound" $store || fail "the store never showed"
# The guide drives in and the shelves open; then the rake, third of the upper shelf (570, 206).
tries=0
until grep -q '^Store: item 24 bought' "$work/out.txt"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the rake was never bought"
  "$probe" click "Yarv " 60 595 250 || fail "could not click the rake"
  # shellcheck disable=SC2086
  if "$probe" shot "Yarv " "$shots/store_question.png" 5 $dialog; then
    "$probe" key "Yarv " 60 y || fail "could not answer the question"
    wait_for_line "^Store: item $rake_item bought"
  fi
done
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store_bought.png" "$screen_bound" $store $nodialog || fail "the store did not come back after buying"
# The back button (366, 512), its middle.
"$probe" click "Yarv " 60 414 544 || fail "could not click the back button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_after_store.png" "$screen_bound" $menu || fail "the back button did not lead to the menu"
[ "$("$reader" "$savedata" Bob storevisit)" = "1" ] || fail "the store visit was no longer pending"
# The adventure: the store again, its guide talking; each click moves the talk on, until the diamond
# has been given (the profile then no longer holds the visit) and the talk is over.
"$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store_visit.png" "$screen_bound" $store || fail "the adventure did not open the store"
tries=0
until [ "$("$reader" "$savedata" Bob storevisit)" = "0" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the guide's talk never gave the diamond"
  # Once his bubble shows the next line: a press while he is not talking finds nothing to move on.
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$work/talking.png" "$screen_bound" $store "$bubble" || fail "the guide stopped talking before the diamond"
  "$probe" click "Yarv " 60 400 300 || fail "could not click the guide's talk"
done
"$probe" shot "Yarv " "$shots/store_diamond.png" "$screen_bound" $store || fail "the store went away at the diamond"
# The talk goes on to the hatch (his bubble comes and goes between the lines); the back button,
# now leading to the next level, answers once the talk is over: the talk and the button are
# clicked in turn until the store has gone, then level 35 starts and its board runs.
tries=0
until "$probe" shot "Yarv " "$work/store_closed.png" 5 "nomatch:$store_bg:0:0:40:40"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the store never led on to level 35"
  "$probe" click "Yarv " 60 400 300 || fail "could not click the guide's talk"
  "$probe" click "Yarv " 60 414 544 || fail "could not click the next level button"
done
# Level 35 opens with the guide's talk over the lawn, clicked on until his bubble has gone.
"$probe" shot "Yarv " "$shots/level_talk.png" "$screen_bound" "tint:$(picture image_store_speechbubble2):290:25:280:170:20000" ||
  fail "the guide never talked on level 35"
tries=0
until "$probe" shot "Yarv " "$work/level_talk_over.png" 3 \
  "notint:$(picture image_store_speechbubble2):290:25:280:170:20000"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the guide's talk on level 35 never ended"
  "$probe" click "Yarv " 60 400 300 || fail "could not click the guide's talk on level 35"
done
wait_for_update 1000
# Level 35's vases stand in their block on the right, their picture drawn lighter than it is stored.
"$probe" shot "Yarv " "$shots/level_35.png" "$screen_bound" "colour:5261E7:520:70:230:480:20000" ||
  fail "level 35's vases never showed"
leave_level leave_dialog menu_after_level
quit_from_menu quit_dialog
held=$("$reader" "$savedata" Bob $rake_item)
[ "$held" = "2 180" ] || fail "the profile does not hold the rake, set once, and 180 coins: $held"

savedata="$work/replay"
"$maker" "$savedata" Bob 35 money=100 storevisit || fail "could not write the player again"
start_playback "$demo" '^Store: item \|^Board state hash at board update '
wait_for_exit
if grep -q 'Demo playback diverged' "$work/out.txt"; then
  echo "the playback diverged"
  exit 1
fi
grep "$playback_lines" "$work/out.txt" > "$work/replayed_lines.txt"
diff "$work/recorded_lines.txt" "$work/replayed_lines.txt" || { echo "the playback's log differs"; exit 1; }
