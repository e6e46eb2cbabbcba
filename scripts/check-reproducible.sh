#!/usr/bin/env bash
# Builds the release package twice, each time with `make dist` in a clean clone of the last
# commit, the two clones in folders of different names and depths, and compares the two zips
# byte for byte. Prints both hashes, the zip's size and the size of the stripped panel; exits
# non-zero when the zips differ. Uncommitted changes are not part of the check.
#   check-reproducible.sh [WORK_DIR]
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
work=${1:-$(mktemp -d /tmp/qc-reproducible.XXXXXX)}
mkdir -p "$work"
clones=("$work/first" "$work/second/clone-in-a-deeper-folder")

zips=()
for clone in "${clones[@]}"; do
  rm -rf "$clone"
  git clone -q --no-hardlinks "$repo" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  echo "== make dist in $clone"
  if ! make -C "$clone" dist >"$clone.log" 2>&1; then
    echo "check-reproducible: make dist failed in $clone; its output:" >&2
    tail -n 40 "$clone.log" >&2
    exit 1
  fi
  zips+=("$(cat "$clone/build/release/package-path.txt")")
done

first=$(sha256sum "${zips[0]}" | cut -d' ' -f1)
second=$(sha256sum "${zips[1]}" | cut -d' ' -f1)
echo "commit $commit"
echo "$first  ${zips[0]}"
echo "$second  ${zips[1]}"
echo "zip: $(stat -c %s "${zips[0]}") bytes; stripped QuaveraControl.exe:" \
  "$(stat -c %s "${clones[0]}/build/release/bin/QuaveraControl.exe") bytes"
if [ "$first" != "$second" ]; then
  echo "check-reproducible: the two packages differ" >&2
  exit 1
fi
echo "check-reproducible: both packages are byte-identical"
[ $# -gt 0 ] || rm -rf "$work"
