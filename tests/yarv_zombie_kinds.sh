#!/bin/sh
# The zombie kinds of an adventure level at work in the program, by the mode given (its level and
# kinds below). The scene maker writes a player at the level and a saved game of it at its last
# wave, the level's kinds walking in on a lawn without plants or mowers. The player continues the
# saved game while the session is recorded: the kinds act by their own routines (the swimmers
# swim, the bobsled rides its ice, the bungee drops, the digger tunnels, ...) until the first at
# the house ends the level lost, behind the game-over dialog; its Main Menu button leads back to
# the menu and the quit dialog ends the program. The recording then plays back without any input
# to the same board state hashes, the loss's among them, and the same number of updates. Every wait
# is for a condition, with a bound that only catches a hang.
# Given "won" after the mode, the scene maker stands plants that beat the kinds in their rows (in
# flower pots on the roof, on lily pads in the water): the kinds act and die, the last drops the
# level's award (a seed packet, a note at the end of an area, a money bag once the adventure was
# finished), whose click ends the level won; the award screen shows (the achievements the win
# earned first), a close request ends the program there, and the recording plays back to the same
# hashes, the win's among them.
# Arguments: the program, the resource folder, the probe, the output folder for the screenshots,
# the scene maker, the mode, "won" or nothing.
# shellcheck source=tests/yarv_run.sh
. "$(dirname "$0")/yarv_run.sh"
maker="$5"
mode="$6"
outcome="${7:-lost}"
demo="$work/$mode.dmo"

finished=0
case "$mode" in
vaulter) level=6 kinds="POLE_VAULTING_ZOMBIE" ;;
dancers) level=18 kinds="DANCING_ZOMBIE" ;;
pool) level=30 kinds="SNORKEL_ZOMBIE ZOMBONI ZOMBIE_BOBSLED_TEAM DOLPHIN_RIDER_ZOMBIE" ;;
# The jack's box goes off where it stands and the digger, once up by the house, walks away from it:
# a plain zombie beside them reaches the house.
jack) level=37 kinds="JACK_IN_THE_BOX_ZOMBIE DIGGER_ZOMBIE ZOMBIE" ;;
balloon) level=39 kinds="BALLOON_ZOMBIE POGO_ZOMBIE" ;;
roof) level=49 kinds="BUNGEE_ZOMBIE LADDER_ZOMBIE CATAPULT_ZOMBIE GARGANTUAR IMP" ;;
# The yeti comes only to a player who finished the adventure once, and turns back after its time
# on the lawn: a plain zombie beside it reaches the house.
yeti) level=40 finished=1 kinds="ZOMBIE_YETI ZOMBIE" ;;
*) echo "no mode $mode"; exit 2 ;;
esac
if [ "$outcome" = won ]; then
  # shellcheck disable=SC2086
  "$maker" "$resources" "$savedata" Bob "$level" "$finished" -defended $kinds || fail "could not write the level"
  record_and_continue_saved_level "$demo" '[0-9a-f]*'
  # The award the last kind drops, somewhere on the lawn below the bank: the new plant's packet
  # pulses from dark to its full colours (its frame, or the plant's picture on it); a note or a money
  # bag shows its own.
  case "$level" in
  39 | 49) awards="tint:$(picture image_zombie_note_small):0:90:800:470:300" ;;
  40) awards="tint:$(picture image_moneybag_hi_res):0:90:800:470:200" ;;
  *) awards="shade:$(picture image_packet_plants):0:90:800:470:700 shade:$(picture image_seeds):0:90:800:470:700" ;;
  esac
  # Waits for the award and clicks it until the level has ended won.
  tries=0
  until grep -q '^Level won: board state hash ' "$work/out.txt"; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && fail "the level never ended won"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before the level was won"
    grep -q '^Zombies won' "$work/out.txt" && fail "the zombies won"
    for award in $awards; do
      if ! "$probe" shot "Yarv " "$shots/award.png" 2 "$award"; then
        continue
      fi
      if [ "$level" = 40 ]; then
        # The money bag is drawn centred on the left edge of the box that takes its click: its right
        # half is clicked.
        if at=$("$probe" find "Yarv " 10 "$award"); then
          "$probe" click "Yarv " 60 $((${at% *} + 12)) "${at#* }" || true
        fi
      else
        "$probe" clickon "Yarv " 10 "$award" || true
      fi
    done
  done
  # The award screen: the achievements the win earned, or the award itself. Whether the win earned
  # one depends on the run (the coins the dying kinds happened to drop); without one a note shows
  # at once, on its paper at 80,80 instead of the award screen's back.
  won="tint:$(picture image_challenge_background):0:0:800:600:20000|match:$(picture image_awardscreen_back):0:0:20:300"
  case "$level" in
  39 | 49) won="$won|match:$(picture image_zombie_note):80:80:400:450" ;;
  esac
  "$probe" shot "Yarv " "$shots/after_win.png" "$screen_bound" "$won" || fail "the win led to no award screen"
  # A close request ends the program there (a key would go on to the next level); the recording
  # keeps it.
  kill -TERM "$pid"
  wait_for_exit
  savedata="$work/replay"
  start_playback "$demo" '^\(Board state hash at board update\|Level won: board state hash\|Update Count  = \)'
  wait_in_play '^Level won: board state hash '
  last=$(grep '^Board state hash at board update ' "$work/recorded_lines.txt" | tail -n 1 | cut -d: -f1)
  [ -z "$last" ] || wait_in_play "^$last: "
  check_playback
  exit 0
fi

# shellcheck disable=SC2086
"$maker" "$resources" "$savedata" Bob "$level" "$finished" $kinds || fail "could not write the level"
record_and_continue_saved_level "$demo" '[0-9a-f]*'
leave_lost_level lost menu_at_end
quit_from_menu quit_dialog

# The playback: no input but the recording's.
savedata="$work/replay"
start_playback "$demo" '^\(Board state hash at board update\|Zombies won: board state hash\|Update Count  = \)'
# It runs as long as the recording did and ends by itself.
wait_in_play '^Zombies won: board state hash '
last=$(grep '^Board state hash at board update ' "$work/recorded_lines.txt" | tail -n 1 | cut -d: -f1)
[ -z "$last" ] || wait_in_play "^$last: "
check_playback
