#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time on a scratch copy of its seed corpus, so the
# corpus in the repository is never modified. Crash inputs land in <work dir>/artifacts/.
#   run-fuzzer.sh <fuzzer> <seed corpus dir> <work dir> <seconds>
set -euo pipefail

fuzzer=$1
seeds=$2
work=$3
seconds=$4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp -R "$seeds"/. "$work/corpus/"

exec "$fuzzer" "$work/corpus" \
  -max_total_time="$seconds" \
  -timeout=10 \
  -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/"
