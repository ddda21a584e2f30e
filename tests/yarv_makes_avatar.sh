#!/bin/sh
# A player of the second level (written by the game's own writers) presses the menu's avatar sign
# while the session is recorded: the terms show, the tick box and accept open the editor, which
# slides in; a hair in a colour and a hat are picked, the avatar is saved through the finish page
# and the gallery shows it. The player's file read back holds the record. The main-menu button
# slides the menu back, the adventure begins, and the recording plays back without any input to
# the same board state hashes.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
demo="$work/avatar.dmo"
main_bg=$(picture image_morbex_main_bg)
# The editor's own background right of its frame, where neither the avatar nor the ground stands.
editor="match:$main_bg:0:0:780:560 match:$main_bg:0:0:700:40"
# The editor at rest, its slide over: the button column stands at the left edge of its frame (while
# it slides in the buttons stand further right, where a click meant for one lands on another). The
# skin page is open first; the hair and hat buttons light up once their pages are open.
at_rest="tint:$(picture image_morbex_skin_button_highlight):60:135:30:20:300"
hair_page="tint:$(picture image_morbex_hair_button_highlight):60:170:30:20:300"
hats_page="tint:$(picture image_morbex_hats_button_highlight):60:386:30:20:300"
# The gallery's black stage left of its one avatar; the editor page has category buttons there.
gallery="colour:000000:70:300:60:40:2000"
# The finish page once it has come in place of the editor: its finished button where the finish
# page keeps it (the button slides there from the editor page's corner while the editor dims).
finish_page="tint:$(picture image_morbex_finished_button):155:345:103:26:1200"
# The dialog's tick box, its accept button, the editor's hair and hat buttons, cells and swatches,
# and its finished button on the editor page and on the finish page, in screen points.
tick="522 437"
accept="599 432"
hair_button="110 183"
hats_button="110 399"
cell3="388 170"
cell1="262 170"
swatch5="373 377"
finished_on_editor="496 485"
finished_on_finish="206 358"
main_menu="327 541"

"$maker" "$savedata" Bob 2 || fail "could not write the player"
switches="-record=$demo"
start_program
wait_for_loading
player_reaches_menu
# The sign takes clicks once the menu's opening has ended.
tries=0
# shellcheck disable=SC2086
until "$probe" shot "Yarv " "$shots/terms.png" 5 $dialog; do
  tries=$((tries + 1))
  [ "$tries" -gt 20 ] && fail "the terms never showed"
  "$probe" click "Yarv " 60 100 215 || fail "could not click the avatar sign"
done
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $tick || fail "could not tick the terms"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $accept || fail "could not accept the terms"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/editor.png" "$screen_bound" $editor "$at_rest" || fail "the editor never slid in"
# Clicks a point of the editor ($1), then waits for the page the click opens ($2, when named).
click_editor() {
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not click the editor at $1"
  [ -z "${2:-}" ] && return
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$work/page.png" "$screen_bound" $editor "$2" || fail "the click at $1 opened no page"
}
click_editor "$hair_button" "$hair_page"
click_editor "$cell3"
click_editor "$swatch5"
click_editor "$hats_button" "$hats_page"
click_editor "$cell1"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/editor_dressed.png" "$screen_bound" $editor || fail "the editor went away"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $finished_on_editor || fail "could not click the finished button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/finish_page.png" "$screen_bound" $editor "$finish_page" || fail "the finish page never came"
# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $finished_on_finish || fail "could not save the avatar"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/gallery.png" "$screen_bound" $editor "$gallery" || fail "the gallery never showed the avatar"

# The file ends with the avatar count, the records, twenty mini-game bytes and the saved flag.
file=$(ls "$savedata"/userdata/user*.dat | head -n 1)
size=$(wc -c < "$file")
words=$(od -An -v -t d4 -j $((size - 97)) -N 76 "$file" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
expected="1 -1 0 -1 -1 -1 -1 -1 -1 -1 -1 3 17 -1 -1 1 -1 4 47"
[ "$words" = "$expected" ] || fail "the file holds count and record '$words', not '$expected'"
[ "$(od -An -t u1 -j $((size - 1)) -N 1 "$file" | tr -d ' ')" = 1 ] || fail "the file does not say an avatar was saved"

# shellcheck disable=SC2086
"$probe" click "Yarv " 60 $main_menu || fail "could not click the editor's main-menu button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/menu_again.png" "$screen_bound" $menu || fail "the menu never slid back"
"$probe" click "Yarv " 60 560 120 || fail "could not click the adventure"
wait_for_update 1000
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/level.png" "$screen_bound" $nodialog || fail "no screenshot of the level"
leave_level leave_dialog menu_after_level
quit_from_menu quit_dialog
played=$(last_logged_update)
savedata="$work/replay"
"$maker" "$savedata" Bob 2 || fail "could not write the player again"
play_back_same_hashes "$demo" "$played"
