#!/usr/bin/env bash
# Shows the whole product without the real player (`make run`): the simulated player with a
# play list of small tagged media files (scripts/make-demo-media.py, into build/demo-media), the
# panel beside it, and the tray companion with the phone remote on this computer only (its
# settings in build/demo-tray.ini); the simulator is set playing with quavera-ctl, and the
# addresses of the remote, the pairing page and the overlay are printed.
#   With a DISPLAY: the windows appear side by side, framed by the window manager; when the
#   panel is closed (or on Ctrl+C), the tray and the simulator are closed too.
#   Without one: all run in a private Xvfb; after a few refresh ticks a screenshot of the
#   screen goes to build/screenshot.png, the remote and the overlay to build/web-remote.png and
#   build/web-overlay.png through headless Chromium when it is installed, and all are closed.
# QC_DEMO_BUILD picks another build tree (default build/windows), QC_DEMO_PORT the remote's
# port (default 8975), QC_DEMO_PICTURES another folder for the three pictures (default build).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${QC_DEMO_BUILD:-$root/build/windows}" && pwd)
bin=$build/bin
sim=$bin/quavera-sim.exe
panel=$bin/QuaveraControl.exe
tool=$bin/qc-window.exe
tray=$bin/quavera-tray.exe
ctl=$bin/quavera-ctl.exe
pictures=$(realpath -m "${QC_DEMO_PICTURES:-$root/build}")
screenshot=$pictures/screenshot.png
media=$root/build/demo-media
settings=$root/build/demo-tray.ini
port=${QC_DEMO_PORT:-8975}
remote=http://127.0.0.1:$port
SIM_TITLE="Quavera Simulator"
PANEL_TITLE="Quavera Control"
TRAY_TITLE="QuaveraTray"
SCREEN=1600x900
TICKS_SECONDS=3
REMOTE_WAIT_SECONDS=30

for program in "$sim" "$panel" "$tool" "$tray" "$ctl"; do
  [ -f "$program" ] || { echo "run-demo: $program is not built (make run builds it)" >&2; exit 1; }
done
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

playlist=$("$root/scripts/make-demo-media.py" "$media")

# The simulator on the left; the panel centres itself on the screen, to its right.
wine "$sim" --pos 20 40 --playlist "$playlist" &
sim_pid=$!
pids+=("$sim_pid")
timeout 60 wine "$tool" wait "$SIM_TITLE" 30000 || { echo "run-demo: the simulator did not start" >&2; exit 1; }

wine "$panel" &
panel_pid=$!
pids+=("$panel_pid")
timeout 60 wine "$tool" wait "$PANEL_TITLE" 30000 || echo "run-demo: the panel did not show its window" >&2

timeout 60 wine "$ctl" play 1 >/dev/null \
  || echo "run-demo: quavera-ctl play failed; the simulator stays stopped" >&2

remote_up() { curl -fsS -o /dev/null --max-time 2 "$remote/api/status" 2>/dev/null; }
# The tray always starts (its icon and hotkeys); its remote only where the port is free.
reach=local
if remote_up; then
  reach=off
  echo "run-demo: something already answers on port $port; the tray starts without its remote" \
       "(QC_DEMO_PORT=<port> picks another port)" >&2
fi
printf '[remote]\nreach=%s\nport=%s\n' "$reach" "$port" >"$settings"
wine "$tray" --settings "Z:${settings//\//\\}" &
tray_pid=$!
pids+=("$tray_pid")
if [ "$reach" = local ]; then
  for ((i = 0; i < REMOTE_WAIT_SECONDS * 10; i++)); do
    remote_up && break
    sleep 0.1
  done
  if remote_up; then
    echo "run-demo: the phone remote (this computer only): $remote/"
    echo "run-demo: the pairing page:                      $remote/pair"
    echo "run-demo: the overlay for streaming software:    $remote/overlay?font=40&cover=left"
  else
    echo "run-demo: the tray's remote did not answer on $remote within $REMOTE_WAIT_SECONDS s" >&2
    reach=off
  fi
fi

close_all() {
  close_window "$TRAY_TITLE" "$tray_pid"
  close_window "$SIM_TITLE" "$sim_pid"
}

if [ "$headless" = 0 ]; then
  echo "run-demo: to stop, close the panel (or press Ctrl+C here);" \
       "the tray and the simulator close with it"
  wait "$panel_pid" || true
  close_all
  exit 0
fi

sleep "$TICKS_SECONDS"
mkdir -p "$pictures"
import -window root "$screenshot"
written=("$screenshot")
if [ "$reach" = local ]; then
  page_status=0
  "$root/scripts/page-pictures.py" "$remote" "$pictures" || page_status=$?
  case $page_status in
    0) written+=("$pictures/web-remote.png" "$pictures/web-overlay.png") ;;
    77) ;;
    *) echo "run-demo: the pictures of the pages failed" >&2 ;;
  esac
fi
close_window "$PANEL_TITLE" "$panel_pid"
close_all
echo "run-demo: screenshots written: ${written[*]}"
