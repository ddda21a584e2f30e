#!/bin/sh
# A player of an adventure level (written into an empty save folder by the game's own writers)
# starts the adventure while the session is recorded and uses the level's instant plant on the
# zombies, by the mode given:
#   cherry  level 3: the suns that fall are clicked until the cherry bomb's packet is ready; once
#           zombies walk the lawn it is planted on the middle row where the nearest of them is.
#           It explodes, and no zombie is left within its reach.
#   mine    level 6: the potato mine's packet, once ready, is planted near the house in the row of
#           the first zombie. It rises and arms while the zombie walks the lawn; the zombie walks
#           onto it and it explodes: the mine and the zombie are gone.
# Escape, the options' main menu and the leave dialog's yes lead back to the menu, the quit dialog ends the program, and
# the recording then plays back without any input to the same board state hashes. Every wait is
# for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the mode.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
mode="$6"
demo="$work/$mode.dmo"

# A zombie on the lawn: the flat colour of the basic zombie's body, right of the house.
zombie_body=$(picture image_reanim_zombie_outerarm_upper2)
zombie="tint:$zombie_body:60:80:740:500:150"
# A sun on the lawn: the flat colour of its outer picture.
sun="colour:D8AF76:0:90:800:500:300"

# The middle of packet $1 (from 0) of a bank of up to seven packets.
packet_x() { echo $(( 110 + 59 * $1 )); }
# Packet $1 drawn at full brightness, charged and paid for: its picture $2 in its own colour.
ready_packet() { echo "tint:$(picture "$2"):$(( 85 + 59 * $1 )):10:48:66:300"; }

# Clicks the suns that fall until packet $1, of the picture $2, is ready.
collect_sun_until_ready() {
  tries=0
  until "$probe" shot "Yarv " "$shots/packet_$1.png" 4 "$(ready_packet "$1" "$2")"; do
    tries=$((tries + 1))
    [ "$tries" -gt 60 ] && fail "packet $1 never became ready"
    "$probe" clickon "Yarv " 15 "$sun" || true
  done
}

# Plants packet $1, of the picture $2, on the cell at "X,Y" ($3), and again should the packet
# still be ready afterwards (a click the board did not take).
plant_packet() {
  tries=0
  plant "$(packet_x "$1") 40" "$3"
  until "$probe" shot "Yarv " "$shots/planted.png" 5 "no$(ready_packet "$1" "$2")"; do
    tries=$((tries + 1))
    [ "$tries" -gt 5 ] && fail "packet $1 was never planted"
    plant "$(packet_x "$1") 40" "$3"
  done
}

case "$mode" in
cherry) level=3 ;;
mine) level=6 ;;
*) echo "no mode $mode"; exit 2 ;;
esac

"$maker" "$savedata" Bob "$level" || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure
wait_for_update 1000

if [ "$mode" = cherry ]; then
  collect_sun_until_ready 2 image_seeds
  where=$("$probe" find "Yarv " 600 "$zombie") || fail "no zombie came"
  x=${where% *}
  # The bomb on the middle row reaches the rows above and below: every lane of this level.
  plant_packet 2 image_seeds "$x,330"
  # Its blast: the sparkles of the explosion over the cell, a colour nothing else there shows. They
  # are chips a quarter of a cell wide at most, drawn at half to full size and a few at a time: one
  # chip's face at half size shows some 36 pixels of it.
  sparkles="tint:$(picture image_ice_sparkles):$((x - 60)):230:120:200:24"
  "$probe" shot "Yarv " "$shots/explosion.png" "$screen_bound" "$sparkles" || fail "the cherry bomb never exploded"
  # No zombie is left within its reach.
  "$probe" shot "Yarv " "$shots/cleared.png" "$screen_bound" "notint:$zombie_body:$((x - 100)):150:200:340:20" \
    || fail "zombies stand where the cherry bomb exploded"
  leave_and_play_back cherry "$demo" "$maker" "$level"
else
  collect_sun_until_ready 4 image_packet_plants
  # The first zombie, as it comes onto the lawn: its row, from the height of its body.
  where=$("$probe" find "Yarv " 600 "$zombie") || fail "no zombie came"
  echo "the first zombie's body is at $where"
  row=$(( (${where#* } - 24) / 100 ))
  if [ "$row" -lt 0 ] || [ "$row" -gt 4 ]; then fail "a zombie's body at $where stands in no row"; fi
  top=$(( 80 + 100 * row ))
  # The mine goes on the row's first cell, so that the zombie has the whole lawn to walk while it
  # arms.
  plant_packet 4 image_packet_plants "80,$(( top + 50 ))"
  # Armed, it shows its light on its top now and then (the light is off most of the time); the
  # light is a chip's picture, its face some 144 pixels as the mine draws it.
  "$probe" shot "Yarv " "$shots/mine_light.png" "$screen_bound" "tint:$(picture image_potatomine_particles):0:$(( top - 30 )):200:100:72" \
    || fail "the armed mine's light never showed"
  # The zombie walks onto it: an armed mine explodes (an unarmed one would only be eaten), its
  # sparks over the cell, chips as the cherry bomb's are; then neither the zombie nor the mine is
  # there.
  "$probe" shot "Yarv " "$shots/explosion.png" "$screen_bound" "tint:$(picture image_poolsparkly):0:$(( top - 50 )):250:250:24" \
    || fail "the mine never exploded"
  # The body's picture stands from 37 above the row's top to 23 below it; the rectangle starts below
  # the seed bank, whose packets show that colour too (a zombie in the first row would otherwise
  # never look gone).
  "$probe" shot "Yarv " "$shots/cleared.png" "$screen_bound" "notint:$zombie_body:0:$(( top - 30 )):300:90:150" \
    "notint:$(picture image_reanim_zombie_football_helmet):40:$top:100:100:200" || fail "the mine or the zombie is still there"
  leave_and_play_back mine "$demo" "$maker" "$level"
fi
