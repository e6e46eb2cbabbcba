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
PANEL_TITLE="Quavera Control"
SIM_TITLE="Quavera Simulator"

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

# shellcheck source=../../support/input-test-lib.sh
. "$source_dir/tests/support/input-test-lib.sh"

panel_has_asked() { grep -q " query " "$log" 2>/dev/null; }

# Clicks the middle of the panel's control NAME with the real mouse.
click_control() {
  local id x y width height
  id=$(value_of "$1")
  read -r x y width height < <(helper qc-window.exe rect "$PANEL_TITLE" "$id") ||
    fail "no screen position for $1"
  xdotool mousemove --sync $((x + width / 2)) $((y + height / 2)) click 1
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
  check_effect click_control "$click"
done

close_cleanly "$PANEL_TITLE" "$panel_pid"
close_cleanly "$SIM_TITLE" "$sim_pid"
echo "all clicks reached the simulator"
