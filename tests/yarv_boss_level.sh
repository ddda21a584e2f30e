#!/bin/sh
# The last adventure level in two sessions. In the first, a player of the level (written into an
# empty save folder by the game's own writers) starts the adventure: the guide's talk is clicked
# through as soon as it shows, as a player would, and the boss comes down the street. Escape and
# the leave dialog's yes lead back to the menu and the quit dialog ends the program.
# In the second, recorded, the player continues a saved game of the level written by the game's own
# board and writers: the boss in and about to summon, the roof's pots with pults in them, the
# belt's first packets at its left end, so that no race between the script's clicks and the
# zombies decides what comes, however loaded the machine. The boss summons a zombie in front of
# itself; packets are taken off the belt and planted in the empty pots of the second column (a
# flower pot beside the pots). Meanwhile the boss's head comes down and spits a ball that rolls
# down a row, watched for by grabs from the start on. Once it was seen, the next packet is planted,
# Escape and the leave dialog's yes lead back to the menu, the quit dialog ends the program, and
# the recording plays back without any input to the same board state hashes. Every wait is for a
# condition, with a bound that only catches a hang.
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
# left, told by its picture's top rows (its label): it glides a fraction of a pixel at a time and
# is drawn filtered, and the flat colours of the roof's pots, of particles and of zombies flashing
# as they are hit come near those of the balls.
fire_ball="glide:$(picture image_zombie_boss_fireball_particles):0:0:560:560:16"
ice_ball="glide:$(picture image_reanim_zombie_boss_iceball):0:0:560:560:16"
ball="$fire_ball|$ice_ball"

"$maker" "$savedata" Bob 50 || fail "could not write the player"
start_program
wait_for_loading
player_starts_adventure

# The talk holds the intro until the player clicks through it.
"$probe" shot "Yarv " "$shots/guide.png" "$screen_bound" "$bubble" || fail "the guide never talked"
tries=0
while "$probe" shot "Yarv " "$shots/talk.png" 1 "$bubble"; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the guide's talk never ended"
  "$probe" click "Yarv " 60 400 300 || fail "could not click the talk on"
done
"$probe" shot "Yarv " "$shots/entry.png" "$screen_bound" "$boss" || fail "the boss never came"
echo "the boss came after $(( $(date +%s) - began )) s"
leave_level leave_after_entry menu_after_entry
quit_from_menu quit_after_entry

# The fight, from the saved game on.
savedata="$work/fight"
"$scene_maker" "$resources" "$savedata" Bob 50 0 -defended || fail "could not write the fight"
record_and_continue_saved_level "$demo" '[0-9a-f]*'

# The ball is watched for from the start, beside the plantings: the grabs go on until one shows it
# (a loaded machine draws seldom, and the head comes down again for the next), and the watch ends
# when the program ends, the zombies win or the board reaches update 12000 first. Its outcome goes
# to ball.txt.
(
  until "$probe" shot "Yarv " "$shots/ball.png" 10 "$ball"; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before a ball came" > "$work/ball.txt"; exit 1; }
    grep -q '^Zombies won' "$work/out.txt" && { echo "the zombies won before a ball was seen" > "$work/ball.txt"; exit 1; }
    grep -q '^Board state hash at board update 12000: ' "$work/out.txt" &&
      { echo "no ball came by board update 12000" > "$work/ball.txt"; exit 1; }
  done
  echo "a ball came at board update $(last_logged_update) after $(( $(date +%s) - began )) s" > "$work/ball.txt"
) &
watch=$!

# The boss summons as soon as the play goes on.
"$probe" shot "Yarv " "$shots/summoned.png" "$screen_bound" "$summoned" || fail "the boss summoned no zombie"

# The belt's packets stand at its left end, one beside the other, as they stop once they have
# glided in: the first there is taken where it stands still (its left and right parts both cover
# the belt's backdrop). A packet gliding in at the belt's right end is no place for a click: it
# moves between the grab and the click, and part of it lies past where the bank takes clicks.
backdrop=$(picture image_conveyorbelt_backdrop)
first_on_belt="match:$backdrop:93:0:98:30 nomatch:$backdrop:93:0:106:30 nomatch:$backdrop:93:0:146:30"
# Roof cells from the screen point of their middle: column c of row r stands at x 80 + 80 c,
# y 202 + 85 r - 20 c (the roof rises to the left of its sixth column). The pots of the second
# column stand empty.
"$probe" shot "Yarv " "$work/unplanted.png" "$screen_bound" "colour:000000:0:0:1:1:0" || fail "no grab of the roof"
plant_from_left_of_belt() {
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/packet$1.png" 600 $first_on_belt || fail "no packet came on the belt"
  "$probe" click "Yarv " 60 125 40 || fail "could not take the packet"
  "$probe" click "Yarv " 60 160 $(( 182 + 85 * $1 )) || fail "could not click a pot"
  # A flower pot cannot go into a pot: it stays held and goes beside the pots.
  "$probe" click "Yarv " 60 320 $(( 142 + 85 * $1 )) || fail "could not click beside the pots"
  # The pointer rests above the roof, where it covers no cell.
  "$probe" move "Yarv " 60 400 90 || fail "could not move the pointer away"
}
for row in 0 1 2; do
  plant_from_left_of_belt "$row"
done
# A plant stands in the pot of one of those rows at least (one that goes off, as a jalapeno, leaves
# its pot as it was).
changed=""
for row in 0 1 2; do
  changed="$changed${changed:+|}unlike:$work/unplanted.png:125:$(( 150 + 85 * row )):70:50:500"
done
"$probe" shot "Yarv " "$shots/planted.png" "$screen_bound" "$changed" || fail "no packet was planted in a pot"

wait "$watch" || fail "$(cat "$work/ball.txt")"
# The game-over dialog's frame has the fire ball's colour too.
grep -q '^Zombies won' "$work/out.txt" && fail "the zombies won before a ball came"
cat "$work/ball.txt"
# The next packet goes into the last row's pot, the ball seen: the belt's fourth packet is an
# ice-shroom, whose cold would put out a fire ball before it was seen.
plant_from_left_of_belt 3
"$probe" shot "Yarv " "$shots/planted_last.png" "$screen_bound" "colour:000000:0:0:1:1:0" || fail "no grab of the roof"

leave_level leave_dialog menu_again
quit_from_menu quit_dialog
played=$(last_logged_update)
echo "the recording ended after $(( $(date +%s) - began )) s"
savedata="$work/replay"
play_back_same_hashes "$demo" "$played"
echo "the playback ended after $(( $(date +%s) - began )) s"
