#!/bin/sh
# Records a new player's first level won with the mouse on the sample data set: the title, a key,
# the name "bob", the adventure's tombstone; on the ziro up to five peashooters, each taken from the
# bank once its packet is ready and planted on the next cell of the middle row, with the suns that
# fall clicked while the packet waits for them; resting on the refreshing packet, the pointer shows
# its tooltip. The peas hit the zombies, which die; the last drops the award packet, whose click
# ends the level: the level fades out, the award screen shows the new plant and the player's
# saved profile stands at level 2. Return on the award starts level 2, and a close request ends
# the program there. The recording is then played
# back on an empty save folder without any input from outside: the same hashes at the same board
# updates and the same number of updates (a playback reads the recorded player files and writes
# none). Every wait is for a condition, with a bound that only catches a hang.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the player level reader.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
reader="$5"
demo="$work/win.dmo"

# The cells of the middle row from the house on, where the peashooters have the longest shot.
cells="80,330 160,330 240,330 320,330 400,330"
# The hover tooltip's pale box below the bank's first packet.
tooltip="colour:FFFFC8:40:75:160:60:300"
# The peashooter's packet drawn at full brightness: charged and paid for. While the first level's
# lesson points at it, it pulses from dark to bright and back in 75 board updates: a look at it
# lasts a few of those.
ready="tint:$(picture image_seeds):95:10:48:66:300"
# A sun on the ziro: the flat colour of its outer picture.
sun="colour:D8AF76:0:90:800:500:300"
# The packet the last zombie drops, on the ziro below the bank: it pulses from dark to its full
# colours, so it is found by its colour in any shade down to half. (At full brightness only, the
# colour would lie too near the sample peashooter's.) The lawn under fading particles can show a
# few hundred pixels of such shades: a click there does no harm, and the award is clicked until
# the level has ended. Only the middle row has zombies, so the packet drops there: the band below
# it, where the lesson's advice shows on a dark strip of like shades, is left out of the search.
award="shade:$(picture image_seeds):0:250:800:150:700"

# Takes the packet and plants it on the cell once the packet is ready, clicking the suns that fall
# meanwhile; fails (status 1) once the award seems to have dropped, when no more are needed.
plant_when_ready() {
  tries=0
  # shellcheck disable=SC2086
  until "$probe" shot "Yarv " "$shots/packet.png" 4 $ready; do
    "$probe" shot "Yarv " "$shots/award.png" 2 "$award" && return 1
    tries=$((tries + 1))
    [ "$tries" -gt 40 ] && fail "the peashooter's packet never became ready"
    "$probe" clickon "Yarv " 15 "$sun" || true
  done
  plant "$first_packet" "$1"
}

# The award screen once its fade is over: its background beside the texts and the new plant's
# large packet under the title.
back=$(picture image_awardscreen_back)
award_screen="match:$back:0:0:20:300 match:$back:0:0:780:580 tint:$(picture image_seedpacket_larger):350:129:100:140:3000"
not_award="nomatch:$back:0:0:20:300 nomatch:$back:0:0:780:580"

# Clicks the award until the level fades out and the award screen comes.
collect_award() {
  tries=0
  while :; do
    "$probe" clickon "Yarv " 600 "$award" || fail "the last zombie dropped no award"
    # shellcheck disable=SC2086
    "$probe" shot "Yarv " "$shots/award_after_win.png" "$screen_bound" $award_screen && return
    tries=$((tries + 1))
    [ "$tries" -ge 10 ] && fail "winning the level did not lead to the award screen"
  done
}

# The last board update logged before the level ended.
last_update() {
  grep '^Board state hash at board update ' "$work/out.txt" | tail -n 1 | sed 's/^Board state hash at board update \([0-9]*\):.*/\1/'
}

switches="-record=$demo"
start_program
wait_for_loading
new_player_starts_adventure
# Play begins once the intro is over; the bank is down by then.
wait_for_update 1000
plant_when_ready "${cells%% *}"
# The packet refreshes: resting on it, the pointer shows its tooltip.
# shellcheck disable=SC2086
"$probe" move "Yarv " 60 $first_packet || fail "could not point at the packet"
"$probe" shot "Yarv " "$shots/tooltip.png" "$screen_bound" "$tooltip" || fail "the packet showed no tooltip"
for cell in ${cells#* }; do
  plant_when_ready "$cell" || break
done
collect_award
level=$("$reader" "$savedata" bob) || fail "no player bob saved"
[ "$level" = 2 ] || fail "the saved player stands at level $level, not 2"
"$probe" key "Yarv " 60 Return || fail "could not press Return on the award"
# shellcheck disable=SC2086
"$probe" shot "Yarv " "$shots/level_2.png" "$screen_bound" $not_award || fail "Return on the award did not start level 2"
updates=$(last_update)
# A close request ends the program there; the recording keeps it.
kill -TERM "$pid"
wait_for_exit

cp "$work/out.txt" "$work/recorded.txt"

# The playback: no input but the recording's.
savedata="$work/replay"
play_back_same_hashes "$demo" "$updates"
recorded_count=$(grep '^Update Count  = ' "$work/recorded.txt")
replayed_count=$(grep '^Update Count  = ' "$work/out.txt")
[ "$recorded_count" = "$replayed_count" ] || { echo "recorded: $recorded_count, replayed: $replayed_count"; exit 1; }
