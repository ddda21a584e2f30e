#!/bin/sh
# The last adventure level in two sessions. In the first, a player of the level (written into an
# empty save folder by the game's own writers) starts the adventure: the guide's talk is clicked
# through as soon as it shows, as a player would, and the boss comes down the street. Escape and
# the leave dialog's yes lead back to the menu and the quit dialog ends the program.
# In the second, recorded, the player continues a saved game of the level written by the game's own
# board and writers: the boss in, the roof's pots with pults in them, so that no race between the
# script's clicks and the zombies decides what comes, however loaded the machine. Packets are taken
# off the conveyor belt and planted on the roof (a pult or any other plant in a row's empty pot, a
# flower pot beside the pots). The boss summons zombies in front of itself, and when its head has
# come down it spits a ball that rolls down a row. Soon after, Escape and the leave dialog's yes lead
# back to the menu, the quit dialog ends the program, and the recording plays back without any
# input to the same board state hashes. Every wait is for a condition, with a bound that only
# catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the scene maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
scene_maker="$6"
demo="$work/boss.dmo"
began=$(date +%s)

# The guide's speech bubble, over the top of the screen while he talks.
bubble="tint:$(picture image_store_speechbubble2):250:0:400:250:3000"
# The boss's head, at the top right of the roof.
boss="tint:$(picture image_reanim_zombie_boss_head_damage1):560:60:240:160:1500"
# A zombie's body in front of the boss, where the summoned ones come down.
summoned="tint:$(picture image_reanim_zombie_outerarm_upper2):520:80:200:520:1000"
# A fire or an ice ball, from where it forms (x 455, its picture 40 px right of that) as it rolls
# left, told by its picture's top rows (its label): the flat colours of the roof's pots, of
# particles and of zombies flashing as they are hit come near those of the balls.
fire_ball="picture:$(picture image_zombie_boss_fireball_particles):0:0:560:560:16"
ice_ball="picture:$(picture image_reanim_zombie_boss_iceball):0:0:560:560:16"
ball="$fire_ball|$ice_ball"

"$maker" "$savedata" Bob 50 || fail "could not write the player"
start_program
wait_for_loading
player_starts_adventure

# The talk holds the intro until the player clicks through it.
"$probe" shot "Yarv " "$shots/guide.png" 240 "$bubble" || fail "the guide never talked"
tries=0
while "$probe" shot "Yarv " "$shots/talk.png" 1 "$bubble"; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the guide's talk never ended"
  "$probe" click "Yarv " 60 400 300 || fail "could not click the talk on"
done
"$probe" shot "Yarv " "$shots/entry.png" 120 "$boss" || fail "the boss never came"
echo "the boss came after $(( $(date +%s) - began )) s"
leave_for_menu menu_after_entry
quit_from_menu quit_after_entry

# The fight, from the saved game on.
savedata="$work/fight"
"$scene_maker" "$resources" "$savedata" Bob 50 0 -defended || fail "could not write the fight"
record_and_continue_saved_level "$demo" '[0-9a-f]*'

# A packet on the conveyor belt, wherever it stands on it.
packet="tint:$(picture image_packet_plants):100:5:500:70:300"
# Roof cells from the screen point of their middle: column c of row r stands at x 80 + 80 c,
# y 202 + 85 r - 20 c (the roof rises to the left of its sixth column). The pots of the second
# column stand empty.
for row in 0 1 2 3; do
  "$probe" clickon "Yarv " 600 "$packet" || fail "no packet came on the belt"
  "$probe" click "Yarv " 60 160 $(( 182 + 85 * row )) || fail "could not click a pot"
  # A flower pot cannot go into a pot: it stays held and goes beside the pots.
  "$probe" click "Yarv " 60 320 $(( 142 + 85 * row )) || fail "could not click beside the pots"
done
"$probe" shot "Yarv " "$shots/summoned.png" 120 "$summoned" || fail "the boss summoned no zombie"

# The head comes down some fifteen seconds after the play goes on and spits its ball some seconds
# later: only a head that came down spits one.
# On a loaded machine the screen is drawn seldom and a grab can miss a ball as it rolls by: the head
# comes down again for the next.
until "$probe" shot "Yarv " "$shots/ball.png" 10 "$ball"; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before a ball came"
  grep -q '^Zombies won' "$work/out.txt" && fail "the zombies won before a ball was seen"
  grep -q '^Board state hash at board update 12000: ' "$work/out.txt" && fail "no ball came by board update 12000"
done
# The game-over dialog's frame has the fire ball's colour too.
grep -q '^Zombies won' "$work/out.txt" && fail "the zombies won before a ball came"
echo "a ball came at board update $(last_logged_update) after $(( $(date +%s) - began )) s"

leave_for_menu menu_again
quit_from_menu quit_dialog
played=$(last_logged_update)
echo "the recording ended after $(( $(date +%s) - began )) s"
savedata="$work/replay"
play_back_same_hashes "$demo" "$played"
echo "the playback ended after $(( $(date +%s) - began )) s"
