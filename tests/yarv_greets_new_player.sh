#!/bin/sh
# Starts the program on the sample data set with an empty save folder and goes from the title to the
# menu, which asks for a player with its new-player dialog. It names "bob", is greeted as "Bob" and
# quits through the quit dialog with exit code 0. The player list and the settings file then name
# Bob, and a second start on the same folder reaches the menu without asking. Every wait is for a
# condition, with a bound that only catches a hang. The screenshots stay in the output folder.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
# Starts the program and waits for the title to read "Click to start!", as the title test does.
start_to_title() {
  start_program
  wait_for_loading
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1" "$screen_bound" $click_to_start || fail "the title never read click to start"
}

# Escape asks whether to quit; the key given answers yes, and the program ends by itself.
quit_through_dialog() {
  "$probe" key "Yarv " 60 Escape || fail "could not press Escape"
  # shellcheck disable=SC2086
  "$probe" shot "Yarv " "$shots/$1" "$screen_bound" $dialog || fail "the quit dialog never showed"
  "$probe" key "Yarv " 60 "$2" || fail "could not answer the quit dialog"
  wait_for_exit
}

start_to_title first_title.png
"$probe" key "Yarv " 60 || fail "no window to press a key in"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/new_player_dialog.png" "$screen_bound" $dialog || fail "the new-player dialog never showed"
"$probe" key "Yarv " 60 b o b Return || fail "could not type the name"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/greeting.png" "$screen_bound" $menu $nodialog "$sign" \
  || fail "no greeting sign after the name was entered"
quit_through_dialog quit_dialog.png y

users="$work/savedata/userdata/users.dat"
[ -f "$users" ] || { echo "no player list at $users"; ls -R "$work/savedata"; exit 1; }
LC_ALL=C grep -aq 'Bob' "$users" || { echo "the player list does not name Bob"; od -c "$users"; exit 1; }
# The settings file holds each value as its name, a type (1: text), a length and the bytes.
settings="$work/savedata/registry.regemu"
[ -f "$settings" ] || { echo "no settings file at $settings"; ls -R "$work/savedata"; exit 1; }
hex=$(od -An -tx1 -v "$settings" | tr -d ' \n')
# "CurUser" and its closing zero, type 1, a length of 3 or 4 (a closing zero), "Bob".
echo "$hex" | grep -Eq '4375725573657200''01000000''0[34]000000''426f62' \
  || { echo "the settings do not hold CurUser = Bob"; od -c "$settings"; exit 1; }

# A second start knows Bob: the menu opens without asking for a player.
start_to_title second_title.png
"$probe" key "Yarv " 60 || fail "no window to press a key in"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/second_menu.png" "$screen_bound" $menu || fail "the menu never opened after the key"
# Asking for a player would hold the sign back; it drops with no dialog in front.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/second_menu_idle.png" "$screen_bound" $menu $nodialog "$sign" \
  || fail "the second start did not greet Bob without asking"
quit_through_dialog second_quit_dialog.png Return
