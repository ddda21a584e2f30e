#!/bin/sh
# A player who has finished the adventure and holds every mini-game trophy and those of the numbered
# puzzles (written into an empty save folder by the game's own writers) plays, in one recorded
# session, the modes of the puzzle and mini-games pages that the player works on the ziro: the
# first I-zombie puzzle, whose layout of cut-out plants shows after the neighbour's talk, and where
# a zombie is bought from the bank and set down right of the line (the sun counter changes); the
# endless I-zombie round, which starts with its own layout; the portal combat, whose two pairs of
# portals stand on the lawn; and the aquarium, where a brain is dropped into the tank as food. Each level is left
# through the options for the menu. The recording then plays back without any input to the same
# board state hashes. Every wait is for a condition the script's own input causes or that stays
# once it holds, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/puzzles.dmo"

# The cards: on the puzzle page the first I-zombie puzzle (row 2, column 0) and the endless round
# (row 3, column 4); on the mini-games page the portal combat (row 2, column 0) and the aquarium
# (row 1, column 2).
izombie_card="90 388"
izombie_endless_card="710 507"
portal_card="90 388"
aquarium_card="400 269"
# A point on the ziro where no level of the run takes a press.
quiet_point="790 560"
# The seed bank in its place: its left end, where the sun counter stands.
bank="tint:$(picture image_seedbank):12:5:75:45:2500"
brain="tint:$(picture image_brain)"
# The sun counter, left of the packets.
counter="15:55:55:25"
# The conveyor belt's left end, where no packet ever shows.
belt="match:$(picture image_conveyorbelt_backdrop):93:0:98:30"
# The portals' gates, more than one of each kind, anywhere below the belt: their frames' flat colours
# (their insides show the lawn through them).
square_portals="colour:F08020:100:30:700:570:2500"
circle_portals="colour:3070F0:100:30:700:570:2500"
# The ziro's cells: column c's middle at 80 c + 80, row r's at 100 r + 120.
cell() { echo "$((80 * $1 + 80)) $((100 * $2 + 120))"; }

# Clicks the card at $1 and then the point $2 until the level shows the conditions from $4 on (the
# grab kept as $shots/$3.png): the point moves a neighbour's talk on (each press one line) and is where the
# level itself takes no press.
start_card() {
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not click the card at $1"
  card="$1"
  point="$2"
  out="$3"
  shift 3
  tries=0
  until "$probe" shot "Yarv " "$shots/$out.png" 3 "$@"; do
    tries=$((tries + 1))
    [ "$tries" -gt 40 ] && fail "the level of the card at $card never showed"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before the level of the card at $card showed"
    # shellcheck disable=SC2086
    "$probe" click "Yarv " 60 $point || fail "could not click at $point"
  done
}

"$maker" "$savedata" Bob 50 finished minigames puzzles || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"

# The first I-zombie puzzle: a zombie bought from the first packet and set down in the middle row.
open_page menu_rested puzzles "$puzzle_stone"
start_card "$izombie_card" "430 110" izombie_layout "$bank"
"$probe" shot "Yarv " "$work/before_buying.png" "$screen_bound" "$bank" || fail "no screenshot before buying"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $first_packet || fail "could not take the zombie packet"
# shellcheck disable=SC2046
"$probe" click "Yarv " 60 $(cell 7 2) || fail "could not set the zombie down"
# The sun counter left of the packets: the zombie's price taken.
"$probe" shot "Yarv " "$shots/izombie_bought.png" "$screen_bound" "$bank" "unlike:$work/before_buying.png:$counter:30" \
  || fail "buying the zombie took no sun"
leave_level leave_izombie menu_from_izombie

# The endless round: its layout of cut-out plants.
open_page menu_rested_endless puzzles_endless "$puzzle_stone"
start_card "$izombie_endless_card" "430 110" izombie_endless "$bank"
leave_level leave_endless menu_from_endless

# The portal combat: both pairs of portals stand on the lawn, their gates' insides showing.
open_page menu_rested_portals mini_games_portals "$mini_games_stone"
# shellcheck disable=SC2086
start_card "$portal_card" "$quiet_point" portals "$belt" "$square_portals" "$circle_portals"
leave_level leave_portals menu_from_portals

# The aquarium: a brain dropped into the tank as food, which takes its price off the counter. (A
# snorkel costs a hundred, twice the sun the level starts with: the suns the snorkels drop would
# have to be collected while the tank is kept fed, which races the snorkels' hunger.) Every grab
# also asks for the bank, which a lost level's dialog hides.
open_page menu_rested_aquarium mini_games_aquarium "$mini_games_stone"
start_card "$aquarium_card" "$quiet_point" aquarium "$bank"
# Drops a brain at "X Y" ($1), which takes its price off the counter (the grab kept as
# $shots/$2.png).
feed() {
  "$probe" shot "Yarv " "$work/before_feeding.png" "$screen_bound" "$bank" || fail "no screenshot before feeding"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not drop food at $1"
  "$probe" shot "Yarv " "$shots/$2.png" "$screen_bound" "$bank" "unlike:$work/before_feeding.png:$counter:30" \
    || fail "dropping food at $1 took no sun"
}
# The first brain stays in sight: the snorkels come full and seek food only once hungry. It sinks
# slowly from the press.
feed "400 250" food
"$probe" shot "Yarv " "$shots/food_in_tank.png" "$screen_bound" "$bank" "$brain:360:210:80:110:600" \
  || fail "no brain showed where it was dropped"
leave_level leave_aquarium menu_from_aquarium
quit_from_menu quit_dialog
played=$(last_logged_update)

# The playback: no input but the recording's, on a save folder with the same player.
savedata="$work/replay"
"$maker" "$savedata" Bob 50 finished minigames puzzles || fail "could not write the player again"
count=$(grep -c '^Board state hash at board update ' "$work/out.txt")
start_playback "$demo" '^Board state hash at board update '
wait_until "the playback never logged update $played of its last level" played_back_lines '^Board state hash at board update ' "$count"
check_playback
