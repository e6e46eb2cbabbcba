#!/usr/bin/env bash
# Real mouse clicks on the panel: starts the simulated player (hidden) and the
# panel under Wine, clicks some of the panel's controls with xdotool as a user
# would, and checks from the simulator's side that each click changed its state
# and reached it as exactly one command.
#   panel-clicks.sh BUILD_DIR SOURCE_DIR
# Uses the X server in DISPLAY; starts a private Xvfb when there is none.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
bin=$build/bin
run=$source_dir/scripts/wine-run.sh
PANEL_TITLE="Quavera Control"
SIM_TITLE="Quavera Simulator"
WAIT_SECONDS=30 # every wait gives up after this

# Each click: the control, the state field it changes, the field's value after
# the click, and the line the simulator logs for the command it received.
CLICKS=(
  "IDC_PLAY_PAUSE|SIM_STATE_PLAY_STATE|PS_PLAYING|command PC_PLAY 0"
  "IDC_PLAY_PAUSE|SIM_STATE_PLAY_STATE|PS_PAUSED|command PC_PLAY 0"
  "IDC_NEXT|SIM_STATE_TRACK_NUMBER|2|command PC_NEXT 0"
  "IDC_MUTE|SIM_STATE_MUTE|1|command PC_MUTE 0"
  "IDC_DISC_MODE|SIM_STATE_MEDIA_MODE|MEDIA_DISC|set mode 2 (disc)"
  "IDC_FILE_MODE|SIM_STATE_MEDIA_MODE|MEDIA_FILE|set mode 3 (file)"
)

export QC_BUILD_DIR=$build WINEDEBUG=-all
export WINEPREFIX=$build/wine WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
work=$(mktemp -d)
log=$work/sim.log
pids=()
xvfb_pid=

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$xvfb_pid" ]; then
    timeout 20 wineserver -w || true
    kill "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -f "$log" ] && { echo "--- simulator log (last 30 lines) ---" >&2; tail -n 30 "$log" >&2; }
  exit 1
}

# The number a name stands for, read from the header that defines it, so that
# numbers live once; plain numbers stand for themselves.
value_of() {
  [[ $1 =~ ^[0-9]+$ ]] && { echo "$1"; return; }
  local value
  value=$(awk -v name="$1" '$1 == "#define" && $2 == name { print $3; exit }' \
    "$source_dir/res/resource.h" "$source_dir/src/protocol/QuaveraProtocol.h" \
    "$source_dir/src/tools/quavera-sim/SimTestMessages.h")
  [ -n "$value" ] || fail "no #define for $1"
  echo "$value"
}

# Runs a console helper under Wine and prints its output without CRs.
helper() {
  timeout 60 "$run" "$bin/$1" "${@:2}" | tr -d '\r'
}

# Retries "$@" every tenth of a second until it succeeds; false after WAIT_SECONDS.
wait_until() {
  local end=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# The simulator's state field with the number $1.
state_of() { helper sim-state.exe "$1"; }
state_is() { [ "$(state_of "$1")" = "$2" ]; }
# How often the simulator logged exactly the line $1 (after its time stamp).
logged_count() { awk -v line="$1" '{ sub(/\r$/, ""); sub(/^[0-9]+ /, "") } $0 == line { n++ } END { print n + 0 }' "$log"; }
logged_count_is() { [ "$(logged_count "$1")" = "$2" ]; }
panel_has_asked() { grep -q " query " "$log" 2>/dev/null; }
has_exited() { ! kill -0 "$1" 2>/dev/null; }

start_private_xvfb() {
  local fifo=$work/display number i
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  for ((i = 0; i < 100; i++)); do
    number=$(cat "$fifo" 2>/dev/null || true)
    [ -n "$number" ] && break
    sleep 0.1
  done
  [ -n "$number" ] || fail "Xvfb did not start"
  export DISPLAY=:$number
}

# Clicks the middle of the panel's control NAME with the real mouse.
click_control() {
  local id x y width height
  id=$(value_of "$1")
  read -r x y width height < <(helper qc-window.exe rect "$PANEL_TITLE" "$id") ||
    fail "no screen position for $1"
  xdotool mousemove --sync $((x + width / 2)) $((y + height / 2)) click 1
}

check_click() {
  local control field expected line field_id before count
  IFS='|' read -r control field expected line <<<"$1"
  expected=$(value_of "$expected")
  field_id=$(value_of "$field")
  before=$(state_of "$field_id")
  [ "$before" != "$expected" ] || fail "$field is already $expected before clicking $control"
  count=$(logged_count "$line")
  click_control "$control"
  wait_until state_is "$field_id" "$expected" ||
    fail "clicking $control left $field at $(state_of "$field_id"), not $expected"
  logged_count_is "$line" $((count + 1)) ||
    fail "clicking $control: \"$line\" logged $(($(logged_count "$line") - count)) times, not once"
  echo "ok: $control -> $field $before -> $expected"
}

# Asks a window to close and waits for its process to end.
close_cleanly() {
  helper qc-window.exe close "$1" >/dev/null || fail "no window \"$1\" to close"
  wait_until has_exited "$2" || fail "\"$1\" did not end after WM_CLOSE"
}

[ -n "${DISPLAY:-}" ] || start_private_xvfb
"$source_dir/scripts/wine-prefix.sh"
cd "$work"

"$run" "$bin/quavera-sim.exe" --hidden --log sim.log &
sim_pid=$!
pids+=("$sim_pid")
helper qc-window.exe wait "$SIM_TITLE" 30000 >/dev/null || fail "the simulator did not start"

"$run" "$bin/QuaveraControl.exe" &
panel_pid=$!
pids+=("$panel_pid")
helper qc-window.exe wait "$PANEL_TITLE" 30000 >/dev/null || fail "the panel did not show its window"
# A click does nothing until the panel has found the player on a tick.
wait_until panel_has_asked || fail "the panel never queried the simulator"

for click in "${CLICKS[@]}"; do
  check_click "$click"
done

close_cleanly "$PANEL_TITLE" "$panel_pid"
close_cleanly "$SIM_TITLE" "$sim_pid"
echo "all clicks reached the simulator"
