#!/bin/sh
# Records a session on the sample data set with an empty save folder: the title, a key, the name
# "bob" typed into the new-player dialog and Enter, a click on the change-player sign and one on
# the player list's Cancel, a click on Quit and one on the quit dialog's Quit. Then plays the
# recording back on another empty save folder without any input from outside, and expects the same
# run: each screenshot of the recording shows again in the playback, the run summary counts the
# same updates, the playback ends by itself with exit code 0 and without a divergence, and it
# writes neither player files nor settings (a playback reads what the recording saved from the
# recording itself). Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
demo="$work/session.dmo"

# Each point of the session where the screen waits for input: its screenshot, the part of the
# screen that nothing but the input changes there (the clouds of the menu drift by themselves, the
# title's pop-ups grow) as X:Y:W:H, and how many of its pixels may differ (a text cursor blinks).
# The greeting sign is compared once it has settled, behind the closed player list.
points="title:0:0:800:480:0 new_player:200:150:400:300:200 players:150:110:460:420:200
menu_again:45:42:250:60:0 quit_dialog:240:210:320:220:0"

switches="-record=$demo"
start_program
wait_for_loading
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_title.png" "$screen_bound" $click_to_start || fail "the title never read click to start"
"$probe" key "Yarv " 60 || fail "no window to press a key in"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_new_player.png" "$screen_bound" $dialog || fail "the new-player dialog never showed"
"$probe" key "Yarv " 60 b o b Return || fail "could not type the name"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_greeting.png" "$screen_bound" $menu $nodialog "$sign" \
  || fail "no greeting sign after the name was entered"
# The change-player sign opens the player list; its Cancel closes it.
"$probe" click "Yarv " 60 170 145 || fail "could not click the change-player sign"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_players.png" "$screen_bound" $dialog || fail "the player list never showed"
"$probe" click "Yarv " 60 505 478 || fail "could not click Cancel"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_menu_again.png" "$screen_bound" $menu $nodialog "$sign" \
  || fail "the player list stayed open"
"$probe" click "Yarv " 60 695 505 || fail "could not click Quit"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/recorded_quit_dialog.png" "$screen_bound" $dialog || fail "the quit dialog never showed"
"$probe" click "Yarv " 60 325 378 || fail "could not answer the quit dialog"
wait_for_exit
cp "$work/out.txt" "$work/recorded.txt"
[ -f "$demo" ] || { echo "no recording at $demo"; ls "$work"; exit 1; }
recorded_files="$savedata"

# The playback: no input but the recording's.
savedata="$work/replay"
switches="-play=$demo"
start_program
for point in $points; do
  name=${point%%:*}
  "$probe" shot "Yarv " "$shots/replayed_$name.png" "$screen_bound" "same:$shots/recorded_$name.png:${point#*:}" \
    || fail "the playback never showed the recorded $name"
done
wait_for_exit
if grep -q 'Demo playback diverged' "$work/out.txt"; then
  echo "the playback diverged"
  exit 1
fi
recorded_count=$(grep '^Update Count  = ' "$work/recorded.txt")
replayed_count=$(grep '^Update Count  = ' "$work/out.txt")
[ "$recorded_count" = "$replayed_count" ] \
  || { echo "recorded: $recorded_count, replayed: $replayed_count"; exit 1; }

# The recording saved the player; the playback saved nothing.
for file in userdata/users.dat userdata/user1.dat registry.regemu; do
  [ -s "$recorded_files/$file" ] || { echo "the recording saved no $file"; ls -R "$recorded_files"; exit 1; }
  [ ! -e "$savedata/$file" ] || { echo "the playback wrote $file"; exit 1; }
done
LC_ALL=C grep -aq 'Bob' "$recorded_files/userdata/users.dat" || { echo "the player list does not name Bob"; exit 1; }
