#!/bin/sh
# A player who has finished the adventure and holds every mini-game trophy (written into an empty
# save folder by the game's own writers) plays three mini-games from the challenge screen's
# mini-games page while the session is recorded: the match-three, where a few plants are dragged
# toward their neighbours; the twist, where the pointer rests over the grid so the turning overlay
# shows and a few blocks are clicked; and the slot machine, whose handle is pulled so the reels spin.
# Each level is left through the options for the menu. The recording then plays back without any
# input to the same board state hashes. Every wait is for a condition, with a bound that only
# catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/gemrot.dmo"

# The cards of the mini-games page: the slot machine (row 0, column 2), the match-three (row 0,
# column 4) and the twist (row 1, column 3).
slot_card="400 150"
gemrot_card="710 150"
twist_card="555 269"
# The seed bank in its place, right of its packets: the plants' own colours may pass for a dialog's frame,
# so a level's grabs wait for the bank rather than for no dialog.
bank="match:$(picture image_seedbank):0:0:420:40"
# The slot machine's red side beside the seed bank, and its handle's yellow knob.
machine="colour:B03030:468:0:60:90:1500"
knob="colour:E8D020:480:0:40:110:150"
# The ziro's cells: column c's middle at 80 c + 80, row r's at 100 r + 120.
cell() { echo "$((80 * $1 + 80)) $((100 * $2 + 120))"; }

# Starts the card's mode, the $2-th level of the run, and waits until its grid has fallen in.
start_card() {
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not click the card at $1"
  wait_for_nth_update 1000 "$2"
}

"$maker" "$savedata" Bob 50 finished minigames || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"

# The match-three: the grid has fallen in by update 1000; plants dragged down and right.
open_page menu_rested mini_games "$mini_games_stone"
start_card "$gemrot_card" 1
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/gemrot_grid.png" "$screen_bound" "$bank" || fail "no screenshot of the match-three grid"
for at in "1 1" "3 2" "5 3" "2 0" "6 1"; do
  # shellcheck disable=SC2046,SC2086
  set -- $(cell $at)
  "$probe" drag "Yarv " 60 "$1" "$2" "$1" "$(($2 + 60))" || fail "could not drag the plant at $at"
done
for at in "0 2" "4 4"; do
  # shellcheck disable=SC2046,SC2086
  set -- $(cell $at)
  "$probe" drag "Yarv " 60 "$1" "$2" "$(($1 + 60))" "$2" || fail "could not drag the plant at $at"
done
wait_for_nth_update 2000 1
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/gemrot_dragged.png" "$screen_bound" "$bank" || fail "no screenshot after the drags"
leave_level leave_gemrot menu_from_gemrot

# The twist: the pointer rests over a block, and a few blocks are clicked.
open_page menu_rested_twist mini_games_twist "$mini_games_stone"
start_card "$twist_card" 2
# shellcheck disable=SC2046
"$probe" move "Yarv " 60 $(cell 3 2) || fail "could not point at the grid"
wait_for_nth_update 2000 2
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/twist_overlay.png" "$screen_bound" "$bank" || fail "no screenshot of the twist overlay"
for at in "1 1" "4 2" "2 3" "5 0"; do
  # shellcheck disable=SC2046,SC2086
  "$probe" click "Yarv " 60 $(cell $at) || fail "could not click the block at $at"
done
leave_level leave_twist menu_from_twist

# The slot machine: the handle pulled; the reels spin.
open_page menu_rested_slots mini_games_slots "$mini_games_stone"
start_card "$slot_card" 3
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/slot_machine.png" "$screen_bound" "$machine" "$knob" || fail "the slot machine never showed"
"$probe" click "Yarv " 60 500 40 || fail "could not pull the handle"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/reels.png" "$screen_bound" "$machine" || fail "no screenshot of the spinning reels"
wait_for_nth_update 2000 3
leave_level leave_slots menu_from_slots
quit_from_menu quit_dialog
played=$(last_logged_update)

# The playback: no input but the recording's, on a save folder with the same player.
savedata="$work/replay"
"$maker" "$savedata" Bob 50 finished minigames || fail "could not write the player again"
# Each level counts its updates afresh: the playback has logged what the recording did once the
# last level's last update is there the third time.
start_playback "$demo" '^Board state hash at board update '
wait_for_nth_update "$played" 3
check_playback
