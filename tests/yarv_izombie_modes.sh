#!/bin/sh
# A player who has finished the adventure and won the first eight mini-games (written into an empty
# save folder by the game's own writers) plays the zombie side and the portals while the session
# is recorded. The puzzle tombstone shows the challenge screen's puzzle page, whose first zombie-side
# card starts the puzzle: its plants stand as cut-outs behind the line, and zombies bought from the
# bank with clicks walk in from the cells right of it until a brain is eaten. Back on the menu, the
# mini-games tombstone and the portal card start the portal mode: its two pairs of gates stand on
# the ziro, a plant from the belt goes down and the zombies come through the gates. The recording
# then plays back without any input to the same board state hashes. Every wait is for a condition,
# with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/izombie.dmo"

challenge="match:$(picture image_challenge_background):0:0:790:300 match:$(picture image_challenge_background):0:0:10:300"
puzzle_stone="560 317"
mini_games_stone="556 233"
# The first zombie-side card of the puzzle page and the portal card of the mini-games page stand in
# the same place, the third row's first.
izombie_card="90 388"
portal_card="90 388"
# A puzzle's plants are cut-outs: a dark edge (white silhouettes tinted 122, 86, 58) shows in their
# four columns; the line the zombies must pass stands right of them.
cutouts="colour:7A563A:40:80:320:500:300"
# The gates of the portal mode: the round ones' blue rim, the square ones' orange rim.
portals="colour:3070F0:700:300:100:140:200 colour:F08020:140:30:100:140:200"
# The brain of the middle row, left of the lawn; it goes once a zombie has eaten it.
brain=$(picture image_brain)
brain_row2="match:$brain:0:320:8:330"

"$maker" "$savedata" Bob 50 finished 8 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" 240 $click_to_start || fail "the title never read click to start"
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" 240 $menu "$sign" || fail "the menu never greeted the player"

# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $puzzle_stone || fail "could not click the puzzle tombstone"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/puzzle.png" 240 $challenge || fail "the puzzle page never showed"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $izombie_card || fail "could not click the zombie-side card"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/izombie.png" 240 $cutouts "$brain_row2" || fail "the puzzle's cut-out plants never showed"

# Three zombies (50 sun each of the 150) walk into the middle row from right of the line, one as
# soon as the packet is ready again.
for zombie in 1 2 3; do
  plant "$first_packet" "400,320"
  wait_for_update $(( $(last_logged_update) + 1000 ))
done
"$probe" shot "Yarv " "$shots/izombie_zombies.png" 60 $nodialog || fail "no screenshot of the zombies"
leave_for_menu menu_after_puzzle

# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $mini_games_stone || fail "could not click the mini-games tombstone"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/mini_games.png" 240 $challenge || fail "the mini-games page never showed"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $portal_card || fail "could not click the portal card"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/portals.png" 240 $portals || fail "the portals never opened"
plant_from_belt "200,220" belt
wait_for_update $(( $(last_logged_update) + 2000 ))
"$probe" shot "Yarv " "$shots/portal_zombies.png" 60 $portals || fail "the portals went"
leave_for_menu menu_again
quit_from_menu quit_dialog
played=$(last_logged_update)

savedata="$work/replay"
"$maker" "$savedata" Bob 50 finished 8 || fail "could not write the player again"
play_back_same_hashes "$demo" "$played"
