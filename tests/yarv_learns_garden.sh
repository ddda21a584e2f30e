#!/bin/sh
# A player at adventure level 45 who never finished the adventure and owns no potted plant (written
# by the game's own writers) presses the adventure on the menu while the session is recorded: the
# garden lesson starts instead of the level. The guide talks (each click one line) and hands over two
# marigold sprouts; the watering can is taken from its button and both sprouts are watered until one
# wants fertilizer and the store button shows; the store gives five bags of fertilizer and the guide's
# word on them; back in the garden the sprouts are fertilized until none is left and the continue
# button shows, which starts level 45. The recording then plays back on a copy of the save folder as
# the run found it, without any input: the same board state hashes and the same bytes in every save
# of the profile (a replay writes no file; both runs log what each save holds).
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player maker, the player reader.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
reader="$6"
demo="$work/lesson.dmo"

# The greenhouse's floor down both sides, under its glass (which adds almost nothing there), where
# no plant, tool, guide or banner stands.
garden="colour:8C7A5A:788:70:12:490:4000 colour:8C7A5A:0:70:12:490:4000"
# The guide's speech bubble over the garden.
bubble="tint:$(picture image_store_speechbubble2):290:25:280:170:20000"
# The sample sprout shows the picture named for it, which its animation finds by file: one tint per
# spot where the lesson may put it (columns 2 to 7 of rows 1 to 3, clear of the guide), each the
# spot's own area.
sprout="$resources/reanim/ZENGARDEN_SPROUT.png"
lesson_spots="232,170 314,175 416,173 497,170 578,164 660,168 219,260 310,266 416,267 504,261 594,265 684,269
211,368 302,369 425,375 512,368 602,365 691,368"
# The tool buttons along the top: the watering can first, the fertilizer once bought next to it.
watering_can="65 36"
fertilizer="135 36"
# The store button under the menu button, shown once a sprout wants fertilizer.
store_button="tint:$(picture image_zenshopbutton):678:33:96:40:2000"
store_bg=$(picture image_store_background)
store="match:$store_bg:0:0:40:40 match:$store_bg:0:0:760:300"
store_bubble="tint:$(picture image_store_speechbubble):70:15:280:170:20000"
# Level 45's background over most of the screen.
level45="tint:$(picture image_background5):0:0:800:600:100000"
# A point of the garden's floor where no spot lies: a click there only moves the guide's talk on.
quiet_point="400 560"

"$maker" "$savedata" Bob 45 || fail "could not write the player"
cp -R "$savedata" "$work/replay"
switches="-record=$demo"
start_program
wait_for_loading
player_starts_adventure

# The guide's first line, then one click per line until he hands over the sprouts.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/welcome.png" "$screen_bound" $garden "$bubble" || fail "the garden lesson never began"
# The menu button's corner before the lesson shows its continue button there.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$work/no_continue.png" "$screen_bound" $garden || fail "no grab of the garden"
tries=0
until "$probe" shot "Yarv " "$shots/sprouts.png" 1 "tint:$sprout:150:150:650:320:3000" "notint:$(picture image_store_speechbubble2):290:25:280:170:20000"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the guide never finished his talk or handed over no sprouts"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $quiet_point || fail "could not click the garden"
done

# Where the two sprouts stand.
planted=""
held=""
conditions=""
for spot in $lesson_spots; do
  conditions="$conditions tint:$sprout:${spot%,*}:${spot#*,}:80:85:800"
done
# The sprouts may still be coming into view in the grab that first showed them: grabs are taken
# until two spots show one.
tries=0
until [ "$(echo "$planted" | wc -w)" -eq 2 ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "not two sprouts on the lesson's spots: $held"
  # shellcheck disable=SC2086
  held=$("$probe" holds "Yarv " 60 $conditions) || fail "no grab of the sprouts"
  planted=""
  i=0
  for flag in $held; do
    i=$((i + 1))
    # shellcheck disable=SC2086
    spot=$(echo $lesson_spots | cut -d ' ' -f "$i")
    [ "$flag" = 1 ] && planted="$planted $((${spot%,*} + 40)),$((${spot#*,} + 42))"
  done
done

# Takes the tool at $1 and clicks the plant at "X,Y" ($2).
use_tool() {
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $1 || fail "could not take the tool at $1"
  "$probe" click "Yarv " 60 "${2%,*}" "${2#*,}" || fail "could not click the plant at $2"
}

# Water both until one wants fertilizer: the store button shows. A sprout that needs no water yet
# (each watering is followed by a rest) sends the can back to its button.
tries=0
until "$probe" shot "Yarv " "$shots/store_button.png" 2 "$store_button"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "watering never led to the store"
  for plant in $planted; do
    use_tool "$watering_can" "$plant"
  done
done

# The store opens on the guide's word on fertilizer, its back, previous and next buttons drawn over
# it (each condition with room for the car's shake). A press on the back button reaches the store
# while his talk runs and moves it on (the lesson's bags are given with it); the button takes a
# press only once the talk is over and the hatch has opened, and leads back to the garden.
store_buttons="tint:$(picture image_store_mainmenubutton):360:506:108:80:2000 tint:$(picture image_store_prevbutton):246:396:108:80:2000 tint:$(picture image_store_nextbutton):590:396:108:80:2000"
store_back="414 550"
"$probe" click "Yarv " 60 726 65 || fail "could not click the store button"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store.png" "$screen_bound" $store || fail "the store never showed"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/store_talk.png" "$screen_bound" $store "$store_bubble" $store_buttons ||
  fail "the guide never spoke in the store or its buttons did not show"
tries=0
# shellcheck disable=SC2086
until "$probe" shot "Yarv " "$shots/back_in_garden.png" 3 $garden; do
  tries=$((tries + 1))
  [ "$tries" -gt 60 ] && fail "the store's back button never led to the garden"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $store_back || fail "could not click the store's back button"
done

# Fertilize the first sprout, then water the other and fertilize it until no sprout is left: the
# menu button shows, labelled continue.
tries=0
until "$probe" shot "Yarv " "$shots/continue.png" 2 "unlike:$work/no_continue.png:640:0:140:30:1500"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "fertilizing never ended the lesson"
  for plant in $planted; do
    use_tool "$fertilizer" "$plant"
    use_tool "$watering_can" "$plant"
  done
done
"$probe" click "Yarv " 60 709 13 || fail "could not click the continue button"
# Level 45 on the roof by night, the guide greeting the player there; one click per line of his talk.
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/level45.png" "$screen_bound" "$level45" "$bubble" || fail "the continue button did not start level 45"
tries=0
until "$probe" shot "Yarv " "$work/talk_over.png" 1 "$level45" "notint:$(picture image_store_speechbubble2):290:25:280:170:20000"; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the guide's talk on level 45 never ended"
  # shellcheck disable=SC2086
  "$probe" click "Yarv " 60 $quiet_point || fail "could not click level 45"
done
leave_level leave_dialog menu_again
quit_from_menu quit_dialog
count=$(grep -c '^Board state hash at board update ' "$work/out.txt")
[ "$("$reader" "$savedata" Bob)" = "45" ] || fail "the player is no longer at level 45"

# The playback, on the save folder as the recording found it.
savedata="$work/replay"
# The garden's board and the level's count their updates each from the start: the playback has
# played what the recording did once it logged as many hashes.
start_playback "$demo" '^Board state hash at board update \|^Saved the '
wait_until "the playback never logged as many board state hashes" played_back_lines '^Board state hash at board update ' "$count"
# The same hashes, and the same bytes in every save of the player's files and the level.
check_playback
