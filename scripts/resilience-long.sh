#!/usr/bin/env bash
# Runs one resilience campaign in its long form against a Windows build, in a Wine prefix and
# an X server of its own, so that it can run beside the test suite and the other campaigns.
#   scripts/resilience-long.sh <windows build dir> records|faults|soak|storm|monkey [options...]
#   records  100 000 hostile copy-data records while the panel ticks against the player
#   faults   100 kills and restarts of the player, then 5 hangs of 5 s
#   soak     30 minutes of ticks after a 2-minute warm-up, with start and end figures
#   storm    50 rounds of 5 000 random messages, each round with the next seed
#   monkey   20 000 random user actions and 100 000 messages from another program
# Options go to resilience.exe (e.g. --seed N to replay a run). The output is also written
# to <build>/resilience-<campaign>.log.
set -euo pipefail

usage() {
  echo "usage: $0 <windows build dir> records|faults|soak|storm|monkey [options...]" >&2
  exit 2
}

[ $# -ge 2 ] || usage
build=$(cd "$1" && pwd)
campaign=$2
shift 2
case $campaign in
  records) args=(--records 100000); limit=3h ;;
  faults) args=(--restarts 100 --hangs 5 --hang-ms 5000); limit=2h ;;
  soak) args=(--seconds 1800 --warmup 120); limit=1h ;;
  storm) args=(--messages 5000 --rounds 50); limit=3h ;;
  monkey) args=(--events 20000 --messages 100000); limit=3h ;;
  *) usage ;;
esac

program=$build/bin/resilience.exe
[ -f "$program" ] || { echo "build the resilience target first: $program" >&2; exit 2; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix_name=wine-resilience-$campaign
# shellcheck source=wine-env.sh
. "$here/wine-env.sh" "$build" "$prefix_name"
# A second run in the same prefix would end this one silently: each run stops the prefix's
# server when it ends, which ends every program in the prefix with exit code 0.
exec 8>"$WINEPREFIX.run-lock"
flock -n 8 || { echo "another $campaign run is using $WINEPREFIX; wait for it to end" >&2; exit 2; }
"$here/wine-prefix.sh"

# The prefix's server starts inside this X server and ends with the run.
timeout "$limit" "$here/with-xvfb.sh" "$here/with-wineserver.sh" --prefix "$prefix_name" "$build" \
  wine "$program" "$campaign" "${args[@]}" "$@" 2>&1 |
  grep --line-buffered -v '^X connection to' | tee "$build/resilience-$campaign.log"
status=${PIPESTATUS[0]}
# A run ended from outside exits with 0 as well; only a finished run prints its verdict.
if [ "$status" -eq 0 ] && ! grep -q '^campaign passed' "$build/resilience-$campaign.log"; then
  echo "the campaign ended without its verdict: it was stopped from outside" >&2
  status=1
fi
exit "$status"
