#!/usr/bin/env bash
# The processor time of quavera-web and quavera-tray refreshing beside the simulated player,
# once playing files with covers and once the same files without: each pair runs for SECONDS
# while the player moves through six short tracks (so each client reads details on every
# track change). Read from the Linux side (/proc), as bench/cpu-bench.sh does.
#   cover-cpu-bench.sh BUILD_DIR MEDIA_FOLDER [SECONDS]    (media: bench/make-bench-media.py)
# Needs a DISPLAY and WINEPREFIX (make bench gives both).
set -euo pipefail

# shellcheck source=process-time.sh
. "$(dirname "${BASH_SOURCE[0]}")/process-time.sh"

build=$(cd "$1" && pwd)
media=$(cd "$2" && pwd)
seconds=${3:-60}
bin=$build/bin
settle=3

pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT

# A command to the simulator, tried again while its window is still coming up (or the one of
# the run before is still going).
ctl() {
  for _ in $(seq 50); do
    timeout 30 wine "$bin/quavera-ctl.exe" --timeout 2000 "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "cover-cpu-bench: quavera-ctl $* failed" >&2
  return 1
}

# One side: the simulator with the play list, the two clients beside it; prints
# "<web share> <tray share>".
measure() {
  local list=$1 sim web tray port web_before tray_before
  wine "$bin/quavera-sim.exe" --hidden --playlist "$list" &
  sim=$!
  pids+=("$sim")
  timeout 60 wine "$bin/qc-window.exe" wait "Quavera Remote Control" 30000 >/dev/null
  ctl repeat all
  ctl play 1
  port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  wine "$bin/quavera-web.exe" --listen "127.0.0.1:$port" >/dev/null 2>&1 &
  web=$!
  pids+=("$web")
  wine "$bin/quavera-tray.exe" --settings "$(winepath -w "$media/tray.ini")" &
  tray=$!
  pids+=("$tray")
  sleep "$settle"
  web_before=$(ticks_of "$web")
  tray_before=$(ticks_of "$tray")
  sleep "$seconds"
  echo "$(core_share $(($(ticks_of "$web") - web_before)) "$seconds")" \
    "$(core_share $(($(ticks_of "$tray") - tray_before)) "$seconds")"
  kill "$web" "$tray" 2>/dev/null || true
  timeout 20 wine "$bin/qc-window.exe" close "Quavera Simulator" >/dev/null 2>&1 || true
  timeout 20 tail --pid="$sim" -f /dev/null || kill "$sim" 2>/dev/null || true
  wait "$web" "$tray" 2>/dev/null || true
}

read -r web_plain tray_plain < <(measure "$media/plain.txt")
read -r web_covers tray_covers < <(measure "$media/covers.txt")

echo "processor time refreshing beside the simulator ($seconds s each, share of one core;"
echo "a track change every few seconds)"
echo "                without covers   with covers"
printf "  quavera-web   %6s %%         %6s %%\n" "$web_plain" "$web_covers"
printf "  quavera-tray  %6s %%         %6s %%\n" "$tray_plain" "$tray_covers"
echo "  (goal: with covers no more than without)"
