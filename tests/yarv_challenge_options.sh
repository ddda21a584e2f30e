#!/bin/sh
# A player who has finished the adventure (written into an empty save folder by the game's own
# writers) opens the options from the menu while the session is recorded: a click on the music
# slider, and OK closes them. The survival and puzzle tombstones each show their page of the
# challenge screen, and its back button leads back to the menu; on the mini-games page the pointer
# over the card next in line shows its tooltip, and the bowling card starts its mode. In the level
# Escape opens the options: their restart button asks (dialog 23), its yes starts the level anew,
# and the options' main menu leaves it. The recording then plays back without any input to the
# same board state hashes. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/challenge.dmo"

tooltip="colour:FFFFC8:400:60:300:200:200"
# The menu's buttons: the options, and the survival, puzzle and mini-game tombstones; the
# challenge screen's back button and cards (the bowling card and the one next in line after the
# first three mini-games); the options' restart button over a level.
menu_options="534 464"
back_button="73 581"
bowling_card="245 150"
next_card="555 150"
options_restart="401 357"

"$maker" "$savedata" Bob 50 finished || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
# A click, not a key: the menu writes the finished player's files as it opens, and a typed
# character recorded with the key would come before those writes in the recording.
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"

# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $menu_options || fail "could not click the options button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_options.png" "$screen_bound" $options || fail "the options never opened from the menu"
"$probe" click "Yarv " 60 440 186 || fail "could not click the music slider"
"$probe" key "Yarv " 60 Return || fail "could not close the options"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_after_options.png" "$screen_bound" $menu || fail "OK did not close the options"

for page in survival puzzle; do
  eval "stone=\$${page}_stone"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $stone || fail "could not click the $page tombstone"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$page.png" "$screen_bound" $challenge || fail "the $page page never showed"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $back_button || fail "could not click the back button"
  # The menu is made anew and opens again.
  wait_for_menu_buttons "menu_from_$page"
done

# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $mini_games_stone || fail "could not click the mini-games tombstone"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/mini_games.png" "$screen_bound" $challenge || fail "the mini-games page never showed"
# shellcheck disable=SC2086
"$probe" move "Yarv " 60 $next_card || fail "could not point at the locked card"
"$probe" shot "Yarv " "$shots/tooltip.png" "$screen_bound" "$tooltip" || fail "the locked card showed no tooltip"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $bowling_card || fail "could not click the bowling card"
wait_for_update 1000

"$probe" key "Yarv " 60 Escape || fail "could not press Escape in the level"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/level_options.png" "$screen_bound" $options || fail "Escape did not open the options"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $options_restart || fail "could not click the restart button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/restart_question.png" "$screen_bound" $dialog || fail "the restart button did not ask"
"$probe" key "Yarv " 60 Return || fail "could not answer the restart question"
# The new board counts its updates afresh.
wait_until "the restarted level never reached update 1000" log_holds_lines '^Board state hash at board update 1000: ' 2
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/restarted.png" "$screen_bound" $nodialog || fail "no screenshot of the restarted level"
leave_level leave_dialog menu_again
quit_from_menu quit_dialog
played=$(last_logged_update)

# The playback: no input but the recording's, on a save folder with the same player.
savedata="$work/replay"
"$maker" "$savedata" Bob 50 finished || fail "could not write the player again"
play_back_same_hashes "$demo" "$played"
