#!/usr/bin/env bash
# Starts the simulated player and then the panel under Wine, so a person can
# try the panel without the real player (`make run`).
#   With a DISPLAY: both windows appear side by side, framed by the window
#   manager; when the panel is closed, the simulator is closed too.
#   Without one: both run in a private Xvfb; after a few refresh ticks a
#   screenshot of the screen goes to build/screenshot.png and both are closed.
# QC_DEMO_BUILD picks another build tree (default build/windows).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${QC_DEMO_BUILD:-$root/build/windows}" && pwd)
bin=$build/bin
sim=$bin/quavera-sim.exe
panel=$bin/QuaveraControl.exe
tool=$bin/qc-window.exe
screenshot=$root/build/screenshot.png
SIM_TITLE="Quavera Simulator"
PANEL_TITLE="Quavera Control"
SCREEN=1600x900
TICKS_SECONDS=3

[ -f "$sim" ] && [ -f "$tool" ] || { echo "run-demo: build first: $sim or $tool missing" >&2; exit 1; }
# Without a display the demo runs again inside an X server of its own.
# The prefix's server starts in that X server and ends with the demo.
if [ -z "${DISPLAY:-}" ]; then
  exec "$root/scripts/with-xvfb.sh" --screen "${SCREEN}x24" \
    "$root/scripts/with-wineserver.sh" "$build" env QC_DEMO_HEADLESS=1 "$0" "$@"
fi
headless=${QC_DEMO_HEADLESS:-0}

# On a real display the window manager frames the windows, so the demo keeps a
# prefix of its own whose windows stay managed. Xvfb has no window manager:
# there the build tree's prefix, whose unmanaged windows draw their own frames.
if [ "$headless" = 1 ]; then
  prefix_name=wine
else
  prefix_name=wine-demo
  export QC_WINE_MANAGED=Y
fi
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh" "$build" "$prefix_name"
"$root/scripts/wine-prefix.sh"

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Waits up to $2 tenths of a second for process $1 to end; true when it did.
wait_for_exit() {
  local i
  for ((i = 0; i < $2; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Asks a window to close (WM_CLOSE), then waits for its process; ends it by pid
# only when it does not go by itself.
close_window() {
  local title=$1 pid=$2
  timeout 20 wine "$tool" close "$title" >/dev/null 2>&1 || true
  wait_for_exit "$pid" 100 || { echo "run-demo: $title did not close; ending it" >&2; kill "$pid" 2>/dev/null || true; }
}

# The simulator on the left; the panel centres itself on the screen, to its right.
wine "$sim" --pos 20 40 &
sim_pid=$!
pids+=("$sim_pid")
timeout 60 wine "$tool" wait "$SIM_TITLE" 30000 || { echo "run-demo: the simulator did not start" >&2; exit 1; }

panel_pid=
if [ -f "$panel" ]; then
  wine "$panel" &
  panel_pid=$!
  pids+=("$panel_pid")
  timeout 60 wine "$tool" wait "$PANEL_TITLE" 30000 || echo "run-demo: the panel did not show its window" >&2
else
  echo "run-demo: $panel is not built yet; running the simulator alone"
fi

if [ "$headless" = 0 ]; then
  if [ -n "$panel_pid" ]; then
    echo "run-demo: close the panel to end the demo"
    wait "$panel_pid" || true
  else
    echo "run-demo: close the simulator to end the demo"
    wait "$sim_pid" || true
  fi
  close_window "$SIM_TITLE" "$sim_pid"
  exit 0
fi

sleep "$TICKS_SECONDS"
mkdir -p "$(dirname "$screenshot")"
import -window root "$screenshot"
[ -n "$panel_pid" ] && close_window "$PANEL_TITLE" "$panel_pid"
close_window "$SIM_TITLE" "$sim_pid"
echo "run-demo: screenshot written to $screenshot"
