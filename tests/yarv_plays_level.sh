#!/bin/sh
# Records a new player's first level played with the mouse on the sample data set: the title, a key,
# the name "bob", the adventure's tombstone, then on the ziro a press on the first seed packet and one
# on a cell of the middle row, a second packet and cell a while later, and a third pair. The program
# logs the board's state hash every 1000 board updates while it records or plays a recording. Once
# the level has run 7000 board updates Escape leaves it and the quit dialog ends the program. The
# recording is then played back on an empty save folder without any input from outside; it must log
# the same hashes at the same updates, end by itself with exit code 0 and not diverge. Every wait is
# for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
demo="$work/level.dmo"

# Waits until the log holds the board's hash at the board update.
wait_for_update() {
  start=$(date +%s)
  until grep -q "^Board state hash at board update $1: " "$work/out.txt"; do
    [ $(( $(date +%s) - start )) -gt 600 ] && fail "the board never reached update $1"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before board update $1"
    sleep 0.2
  done
}

# The first packet of the bank and the cells of the middle row, in screen points.
packet="110 40"
cells="280,330 360,330 200,330"

switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" 240 $click_to_start || fail "the title never read click to start"
"$probe" key "Yarv " 60 || fail "no window to press a key in"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/new_player.png" 240 $dialog || fail "the new-player dialog never showed"
"$probe" key "Yarv " 60 b o b Return || fail "could not type the name"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" 240 $menu $nodialog "$sign" || fail "the menu never greeted the player"
"$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
# The intro has long ended by then: the peashooter packet waits in the bank.
update=3000
for cell in $cells; do
  wait_for_update "$update"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $packet || fail "could not click the packet"
  "$probe" click "Yarv " 60 "${cell%,*}" "${cell#*,}" || fail "could not click the cell $cell"
  update=$(( update + 1000 ))
done
wait_for_update 7000
"$probe" shot "Yarv " "$shots/level.png" 240 $nodialog || fail "no screenshot of the level"
"$probe" key "Yarv " 60 Escape || fail "could not press Escape on the ziro"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_again.png" 240 $menu || fail "Escape did not lead back to the menu"
"$probe" key "Yarv " 60 Escape || fail "could not press Escape on the menu"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/quit_dialog.png" 240 $dialog || fail "the quit dialog never showed"
"$probe" key "Yarv " 60 y || fail "could not answer the quit dialog"
wait_for_exit
grep '^Board state hash at board update ' "$work/out.txt" > "$work/recorded_hashes.txt"
[ -f "$demo" ] || { echo "no recording at $demo"; ls "$work"; exit 1; }
[ "$(wc -l < "$work/recorded_hashes.txt")" -ge 6 ] || { echo "too few hashes recorded"; exit 1; }

# The playback: no input but the recording's.
savedata="$work/replay"
switches="-play=$demo"
start_program
# The playback runs as long as the recording did: its last hash comes before the end is awaited.
wait_for_update 7000
wait_for_exit
if grep -q 'Demo playback diverged' "$work/out.txt"; then
  echo "the playback diverged"
  exit 1
fi
grep '^Board state hash at board update ' "$work/out.txt" > "$work/replayed_hashes.txt"
diff "$work/recorded_hashes.txt" "$work/replayed_hashes.txt" || { echo "the playback's hashes differ"; exit 1; }
