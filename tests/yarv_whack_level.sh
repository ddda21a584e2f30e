#!/bin/sh
# The whack level at work in the program. The scene maker writes a player at adventure level 15 and
# a saved game of it as its intro leaves it when play begins: the graves stand, the hammer is the
# cursor and the player holds some sun; a plain zombie stands eating a wall-nut near the house. The
# player continues it while the session is recorded: the hammer follows the pointer; a click on the
# eating zombie whacks it dead (a "Pow" where it struck); zombies rise from the graves. With sun in
# hand the seed bank comes down and the whack hints begin (they pulse the packets and show no talk
# to click through); a packet taken from the bank is planted near the house. The zombies rise faster
# than anyone whacks them and, with no mower, the first at the house ends the level lost behind the
# game-over dialog, whose Main Menu button leads back to the menu; the quit dialog ends the program.
# The recording then plays back without any input to the same board state hashes, the loss's among
# them. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the scene maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/whack.dmo"

# The whack level's pictures: the hammer's head, the graves' mounds, a zombie's upper arm (the
# top of a zombie) and hand, and the hammer's hit.
hammer="$resources/reanim/HAMMER_HEAD.png"
# The middle of the mounds' picture is a line between its cels: their fill colour is named here.
graves="colour:70A0CC:0:80:800:520:20000"
arm=$(picture image_reanim_zombie_outerarm_upper2)
hand=$(picture image_reanim_zombie_outerarm_hand)
pow=$(picture image_star_splats)
# The bank's first packet, pulsing while the hints wait for a packet to be taken.
first_packet_at="110 40"

# A plain zombie stands eating a wall-nut in the third column of the top row, where no grave rises:
# it stands still there for half a minute of the game's time and more, so that the hammer finds it
# however slowly a loaded machine runs the game. Without mowers the first zombie to rise and walk to
# the house ends the level soon.
"$maker" "$resources" "$savedata" Bob 15 0 start sun=200 nut=2 ZOMBIE > "$work/scene.txt" ||
  fail "could not write the level"
grep -q '^ZOMBIE in row 0 at x 185$' "$work/scene.txt" || fail "the eating zombie stands elsewhere: $(cat "$work/scene.txt")"
record_and_continue_saved_level "$demo" '[0-9a-f]*'

# The hammer is the cursor: its head stands over the pointer's place on the lawn.
"$probe" move "Yarv " 60 300 300 || fail "could not move the pointer"
"$probe" shot "Yarv " "$shots/hammer.png" "$screen_bound" "tint:$hammer:240:270:80:110:3000" || fail "the hammer is not the cursor"

# The eating zombie's body, in the screen points of its place: it reaches from 221 to 263 across
# and from 50 down to 165. The hammer reaches a body 45 points from 20 points above the press.
# Its upper arm shares its colour with the wall-nut's body: its hand tells it there.
eater="tint:$hand:180:100:180:140:1000"
"$probe" shot "Yarv " "$shots/eating.png" "$screen_bound" "$eater" || fail "no zombie eats the wall-nut"
# A whack on its body kills it at once: the hit's picture where it struck.
"$probe" click "Yarv " 60 242 130 || fail "could not whack"
"$probe" shot "Yarv " "$shots/whack.png" "$screen_bound" "tint:$pow:140:40:200:200:2000" || fail "the whack did not hit"

# The graves have risen and zombies come up out of them, right of the eaten wall-nut.
"$probe" shot "Yarv " "$shots/risen.png" "$screen_bound" "$graves" "tint:$arm:320:80:480:500:1000" ||
  fail "no zombie rose from the graves"

# With sun in hand the bank has come down and the hints wait for a packet: one is taken (the
# hammer leaves the pointer for the packet's plant) and planted near the house, its cost paid (the
# sun counter reads less than before).
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $first_packet_at || fail "could not click the first packet"
"$probe" shot "Yarv " "$shots/packet.png" "$screen_bound" "notint:$hammer:50:10:80:110:1000" || fail "the packet was not taken"
"$probe" click "Yarv " 60 40 330 || fail "could not plant"
"$probe" shot "Yarv " "$shots/planted.png" "$screen_bound" "unlike:$shots/risen.png:10:55:50:30:40" || fail "nothing was planted"

leave_lost_level lost menu_at_end
quit_from_menu quit_dialog

# The playback: no input but the recording's.
savedata="$work/replay"
start_playback "$demo" '^\(Board state hash at board update\|Zombies won: board state hash\|Update Count  = \)'
wait_in_play '^Zombies won: board state hash '
last=$(grep '^Board state hash at board update ' "$work/recorded_lines.txt" | tail -n 1 | cut -d: -f1)
[ -z "$last" ] || wait_in_play "^$last: "
check_playback
