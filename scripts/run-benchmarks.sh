#!/usr/bin/env bash
# Runs every benchmark of a build tree, one after the other, in the tree's Wine prefix; each
# prints its figures beside its goal. Run on a quiet machine: the figures are wall and
# processor times.
#   run-benchmarks.sh BUILD_DIR [CPU_SECONDS]
# Needs a DISPLAY and WINEPREFIX (make bench gives both).
set -uo pipefail

build=$(cd "$1" && pwd)
cpu_seconds=${2:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
failed=0

run() {
  echo
  echo "== $1 =="
  shift
  "$@" || { echo "(the benchmark failed: exit code $?)"; failed=1; }
}

echo "benchmarks of $build on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for bench in tick_bench refill_bench open_list_bench ctl_bench history_bench; do
  run "$bench" timeout 600 wine "$build/bench/$bench.exe"
done
run "processor time" timeout 600 "$here/../bench/cpu-bench.sh" "$build" "$cpu_seconds"
run "web server" timeout 900 /usr/bin/python3 "$here/../bench/web-bench.py" "$build" "$here/.." "$cpu_seconds"
run "tray with the phone remote" timeout 1200 /usr/bin/python3 "$here/../bench/tray-bench.py" "$build" "$here/.." "$cpu_seconds"
media=$build/bench/media
run "media files" /usr/bin/python3 "$here/../bench/make-bench-media.py" "$media"
run "tag reading" timeout 600 wine "$build/bench/tag_read_bench.exe" "$(winepath -w "$media/large.mp3")"
run "refresh with covers" timeout 900 "$here/../bench/cover-cpu-bench.sh" "$build" "$media" "$cpu_seconds"
exit $failed
