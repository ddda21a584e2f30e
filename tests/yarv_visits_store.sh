#!/bin/sh
# A player of level 30 with 100 coins (written by the game's own writers) opens the store from the
# menu while the session is recorded, waits for the guide, buys the rake (20 coins) with a yes to the
# question and leaves by the back button. The profile file read back holds the rake and 80 coins. The
# recording then plays back on a fresh copy of the player without any input: the same purchase is
# logged and the run ends by itself at the same update.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the player reader.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
reader="$6"
demo="$work/store.dmo"
store_bg=$(picture image_store_background)
# The store's own background where no car, sign, shelf or button stands.
store="match:$store_bg:0:0:40:40 match:$store_bg:0:0:760:300"
rake_item=24

"$maker" "$savedata" Bob 30 money=100 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_reaches_menu
# The store key on the menu, placed by the scene's right-hand track, its middle.
"$probe" click "Yarv " 60 382 474 || fail "could not click the menu's store"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store.png" 240 $store || fail "the store never showed"
# The guide drives in and the shelves open; then the rake, third of the upper shelf (570, 206).
tries=0
until grep -q '^Store: item 24 bought' "$work/out.txt"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the rake was never bought"
  sleep 0.5
  "$probe" click "Yarv " 60 595 250 || fail "could not click the rake"
  # shellcheck disable=SC2086
  if "$probe" shot "Yarv " "$shots/store_question.png" 5 $dialog; then
    "$probe" key "Yarv " 60 y || fail "could not answer the question"
  fi
done
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store_bought.png" 240 $store $nodialog || fail "the store did not come back after buying"
# The back button (366, 512), its middle.
"$probe" click "Yarv " 60 414 544 || fail "could not click the back button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_after_store.png" 240 $menu || fail "the back button did not lead to the menu"
quit_from_menu quit_dialog
[ "$("$reader" "$savedata" Bob $rake_item)" = "3 80" ] || fail "the profile does not hold the rake and 80 coins"

savedata="$work/replay"
"$maker" "$savedata" Bob 30 money=100 || fail "could not write the player again"
start_playback "$demo" '^Store: item '
wait_for_exit
if grep -q 'Demo playback diverged' "$work/out.txt"; then
  echo "the playback diverged"
  exit 1
fi
grep '^Store: item ' "$work/out.txt" > "$work/replayed_lines.txt"
diff "$work/recorded_lines.txt" "$work/replayed_lines.txt" || { echo "the playback's log differs"; exit 1; }
