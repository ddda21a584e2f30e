#!/bin/sh
# A player who has finished the adventure (written into an empty save folder by the game's own
# writers) opens the options from the menu while the session is recorded, and their credits button
# shows the zombies' note before the credits; Return rolls them, and the movie plays one step per
# update of the recording; Return pauses it with a dialog whose main-menu
# answer (Escape) leads back to the menu. The menu's help button shows the help note, and Return
# leads back. The recording then plays back without any input and logs the movie's state at the
# same steps. Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/credits.dmo"

menu_options="534 464"
# The help button answers on its picture, which stands 30 pixels below the button's place.
menu_help="610 510"
options_credits="401 400"
window="$resources/reanim/CREDITS_WINDOW.png"
paper=$(picture image_zombie_note)
# The credits note: the boss background tinted blue behind the roll-credits button.
credits_note="tint:$(picture image_credits_playbutton):325:505:190:73:300"
# The first part's window picture where its track places it; the screen is black before it.
movie="match:$window:200:100:400:250 colour:000000:0:0:100:600:5000"
help_note="tint:$paper:80:80:640:440:20000"

"$maker" "$savedata" Bob 50 finished || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" click "Yarv " 60 400 300 || fail "could not click the title"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu.png" "$screen_bound" $menu "$sign" || fail "the menu never greeted the player"

# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $menu_options || fail "could not click the options button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_options.png" "$screen_bound" $options || fail "the options never opened from the menu"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $options_credits || fail "could not click the credits button"
"$probe" shot "Yarv " "$shots/credits_note.png" "$screen_bound" "$credits_note" || fail "the credits note never showed"
"$probe" key "Yarv " 60 Return || fail "could not roll the credits"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/credits_movie.png" "$screen_bound" $movie || fail "the credits' movie never showed"
wait_in_play "^Credits state at step 500: "
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/credits_movie_later.png" "$screen_bound" $movie || fail "the credits' movie went"

"$probe" key "Yarv " 60 Return || fail "could not pause the credits"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/credits_paused.png" "$screen_bound" $dialog || fail "Return did not pause the credits"
"$probe" key "Yarv " 60 Escape || fail "could not answer the pause dialog"
# The menu is made anew and opens again: its buttons take no click before.
wait_for_menu_buttons menu_after_credits

# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $menu_help || fail "could not click the help button"
"$probe" shot "Yarv " "$shots/help_note.png" "$screen_bound" "$help_note" || fail "the help note never showed"
"$probe" key "Yarv " 60 Return || fail "could not leave the help note"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_after_help.png" "$screen_bound" $menu || fail "the help note did not lead to the menu"
quit_from_menu quit_dialog

# The playback: no input but the recording's, on a save folder with the same player.
savedata="$work/replay"
"$maker" "$savedata" Bob 50 finished || fail "could not write the player again"
start_playback "$demo" '^Credits state at step '
check_playback
