#!/usr/bin/env bash
# Runs a command inside an X server of its own (Xvfb), which ends with the command:
#   with-xvfb.sh [--screen WIDTHxHEIGHTxDEPTH] command [args...]
# When the X server cannot start, says so and prints the X server's own output.
set -uo pipefail

screen=1024x768x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--screen WxHxD] command [args...]" >&2; exit 2; }

work=$(mktemp -d)
: >"$work/display" # there before Xvfb opens it, so that the wait below can read it at once
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

number=
for ((i = 0; i < 200; i++)); do
  number=$(cat "$work/display")
  [ -n "$number" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "with-xvfb: starting the X server (Xvfb -screen 0 $screen) failed; its output:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

DISPLAY=:$number "$@"
