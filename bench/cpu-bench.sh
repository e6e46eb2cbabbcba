#!/usr/bin/env bash
# The processor time the panel takes beside the simulated player, against a bare client that
# sends the same queries every refresh period and does nothing else. Each runs alone beside the
# same simulator for the same time; the time is read from the Linux side (/proc), since Wine
# does not report another process's time through GetProcessTimes.
#   cpu-bench.sh BUILD_DIR [SECONDS]        (default 60 seconds each)
# Needs a DISPLAY and WINEPREFIX (make bench gives both).
set -euo pipefail

# shellcheck source=process-time.sh
. "$(dirname "${BASH_SOURCE[0]}")/process-time.sh"

build=$(cd "$1" && pwd)
seconds=${2:-60}
bin=$build/bin
settle=5

pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT

# Starts a program, waits for its window, lets it settle, and prints its share of one core
# (in percent) over the measured time; then closes it.
measure() {
  local program=$1 title=$2 pid before after
  wine "$program" &
  pid=$!
  pids+=("$pid")
  timeout 60 wine "$bin/qc-window.exe" wait "$title" 30000 >/dev/null
  sleep "$settle"
  before=$(ticks_of "$pid")
  sleep "$seconds"
  after=$(ticks_of "$pid")
  timeout 20 wine "$bin/qc-window.exe" close "$title" >/dev/null 2>&1 || true
  timeout 20 tail --pid="$pid" -f /dev/null || kill "$pid" 2>/dev/null || true
  core_share $((after - before)) "$seconds"
}

wine "$bin/quavera-sim.exe" --hidden &
sim=$!
pids+=("$sim")
timeout 60 wine "$bin/qc-window.exe" wait "Quavera Remote Control" 30000 >/dev/null

panel=$(measure "$bin/QuaveraControl.exe" "Quavera Control")
bare=$(measure "$build/bench/bare_client.exe" "Quavera Bare Client")

echo "processor time beside the simulator ($seconds s each, share of one core)"
echo "  panel:                 $panel %"
echo "  bare client (floor):   $bare %"
awk -v p="$panel" -v b="$bare" 'BEGIN { printf "  ratio panel / floor:   %.2f (goal <= 1.5)\n", (b > 0 ? p / b : 0) }'
timeout 20 wine "$bin/qc-window.exe" close "Quavera Simulator" >/dev/null 2>&1 || true
