#!/usr/bin/env bash
# Runs every fuzz target of a host build for the given time each and prints, per target, the
# inputs executed and the crash inputs found. Exits non-zero when any target found one.
#   scripts/fuzz-long.sh <host build dir> <seconds per target>
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <host build dir> <seconds per target>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runner=$repo/tests/fuzz/run-fuzzer.sh

shopt -s nullglob
fuzzers=("$build"/tests/fuzz/fuzz_*)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "no fuzz targets under $build/tests/fuzz (build the host preset with clang first)" >&2
  exit 2
fi

# Seeds made at test time (no binary seeds in the repository) go under seeds/<name>.
ctest --test-dir "$build" -R '_seeds$' -Q || exit 2

failed=0
for fuzzer in "${fuzzers[@]}"; do
  [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  work=$build/tests/fuzz/long/$name
  log=$build/tests/fuzz/long/$name.log
  mkdir -p "$(dirname "$log")"
  echo "== $name: ${seconds}s"
  seeds=$repo/tests/fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=$build/tests/fuzz/seeds/$name
  "$runner" "$fuzzer" "$seeds" "$work" "$seconds" >"$log" 2>&1
  rc=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  crashes=("$work"/artifacts/*)
  echo "   executions: ${executions:-unknown}  crash inputs: ${#crashes[@]}  exit: $rc"
  for crash in "${crashes[@]}"; do
    echo "   $crash"
  done
  if [ $rc -ne 0 ] || [ ${#crashes[@]} -ne 0 ]; then
    failed=1
    echo "   log: $log"
  fi
done
exit $failed
