# What the shell suites that drive programs with real input share (sourced, not run): the Wine
# environment of the build tree, a work folder with the simulator's log, the end of every
# process they started, waits, the simulator's state and log, and a private X server.
# The sourcing script sets `build` and `source_dir` first and uses `set -euo pipefail`.

bin=$build/bin
run=$source_dir/scripts/wine-run.sh
WAIT_SECONDS=${WAIT_SECONDS:-30} # every wait gives up after this

export QC_BUILD_DIR=$build
# shellcheck source=../../scripts/wine-env.sh
. "$source_dir/scripts/wine-env.sh" "$build"
work=$(mktemp -d)
log=$work/sim.log
pids=()
xvfb_pid=

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$xvfb_pid" ]; then
    stop_wineserver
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

# The number a name stands for, read from the header that defines it, so that numbers live
# once; plain numbers stand for themselves.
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
has_exited() { ! kill -0 "$1" 2>/dev/null; }

# Asks the window titled $1 to close and waits for its process $2 to end.
close_cleanly() {
  helper qc-window.exe close "$1" >/dev/null || fail "no window \"$1\" to close"
  wait_until has_exited "$2" || fail "\"$1\" did not end after WM_CLOSE"
}

# For the case $2, "key|field|value|log line", runs "$1 key" (a click, a key press, a menu
# item) and checks that it changed the simulator's state field to the value and reached the
# simulator as exactly one command.
check_effect() {
  local press key field expected line field_id before count
  press=$1
  IFS='|' read -r key field expected line <<<"$2"
  expected=$(value_of "$expected")
  field_id=$(value_of "$field")
  before=$(state_of "$field_id")
  [ "$before" != "$expected" ] || fail "$field is already $expected before $key"
  count=$(logged_count "$line")
  "$press" "$key"
  wait_until state_is "$field_id" "$expected" ||
    fail "$key left $field at $(state_of "$field_id"), not $expected"
  sleep 0.3 # a second command would come right behind the first
  logged_count_is "$line" $((count + 1)) ||
    fail "$key: \"$line\" logged $(($(logged_count "$line") - count)) times, not once"
  echo "ok: $key -> $field $before -> $expected"
}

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
