#!/bin/sh
# The whack level at work in the program. The scene maker writes a player at adventure level 15 and
# a saved game of it as its intro leaves it when play begins: the graves stand, the hammer is the
# cursor, the mowers are ready and the player holds some sun. The player continues it while the
# session is recorded: the hammer follows the pointer; zombies rise from the graves; a click on a
# rising zombie whacks it (a "Pow" where it stood). With sun in hand the seed bank comes down and
# the whack hints begin; a packet taken from the bank and planted ends them. The zombies rise
# faster than anyone whacks them and pass the mowers: the level ends lost behind the game-over
# dialog, whose Main Menu button leads back to the menu; the quit dialog ends the program. The
# recording then plays back without any input to the same board state hashes, the loss's among
# them. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the scene maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/whack.dmo"

# The whack level's pictures: the hammer's head, the graves' mounds, a zombie's upper arm (the
# top of a zombie) and the hammer's hit.
hammer="$resources/reanim/HAMMER_HEAD.png"
# The middle of the mounds' picture is a line between its cels: their fill colour is named here.
graves="colour:70A0CC:0:80:800:520:20000"
zombie="tint:$(picture image_reanim_zombie_outerarm_upper2):60:80:740:500:1000"
pow=$(picture image_star_splats)
# The bank's first packet, pulsing while the hints wait for a packet to be taken.
first_packet_at="110 40"

"$maker" "$resources" "$savedata" Bob 15 0 start mowers sun=200 || fail "could not write the level"
record_and_continue_saved_level "$demo" '[0-9a-f]*'

# The hammer is the cursor: its head stands over the pointer's place on the lawn.
"$probe" move "Yarv " 60 300 300 || fail "could not move the pointer"
"$probe" shot "Yarv " "$shots/hammer.png" 60 "tint:$hammer:240:270:80:110:3000" || fail "the hammer is not the cursor"
# The graves have risen and zombies come up out of them.
"$probe" shot "Yarv " "$shots/risen.png" 60 "$graves" "$zombie" || fail "no zombie rose from the graves"

# A whack: the hammer over a zombie, clicked, hits it (the hit's picture where it struck). The
# zombies walk on while the probe finds one: a miss is tried again.
tries=0
until [ -n "${hit:-}" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "no whack hit a zombie"
  grep -q '^Zombies won' "$work/out.txt" && fail "the zombies won before a whack hit"
  # The hammer comes down on the middle of the top of a zombie, found and clicked at once: the
  # zombies walk on, and one far gone from there is missed.
  "$probe" clickon "Yarv " 60 "$zombie" || fail "could not whack"
  if "$probe" shot "Yarv " "$shots/whack.png" 3 "tint:$pow:0:80:800:520:2000" "tint:$hammer:0:80:800:520:3000"; then
    hit=yes
  fi
done

# With sun in hand the bank has come down and the hints wait for a packet: one is taken and
# planted near the house.
# shellcheck disable=SC2086
plant "$first_packet_at" 40,330

# The game-over dialog's button at the top right of the screen.
main_menu_button="700 12"
wait_in_play '^Zombies won: board state hash '
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/lost.png" 60 $dialog || fail "the zombies won behind no dialog"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $main_menu_button || fail "could not press the Main Menu button"
leave_for_menu menu_at_end
quit_from_menu quit_dialog

# The playback: no input but the recording's.
savedata="$work/replay"
start_playback "$demo" '^\(Board state hash at board update\|Zombies won: board state hash\|Update Count  = \)'
wait_in_play '^Zombies won: board state hash '
last=$(grep '^Board state hash at board update ' "$work/recorded_lines.txt" | tail -n 1 | cut -d: -f1)
[ -z "$last" ] || wait_in_play "^$last: "
check_playback
