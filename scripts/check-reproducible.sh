#!/usr/bin/env bash
# Builds the release twice, each time with `make dist` in a clean clone of the last commit, the
# two clones in folders of different names and depths, and compares everything in the two dist
# folders byte for byte: the zip, the installer, SHA256SUMS and the manifests. Prints the hashes,
# the sizes of the zip, the installer and the stripped panel; when the installers differ, also
# which of their tables and summary fields do. Exits non-zero when anything differs.
# Uncommitted changes are not part of the check.
#   check-reproducible.sh [WORK_DIR]
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
work=${1:-$(mktemp -d /tmp/qc-reproducible.XXXXXX)}
mkdir -p "$work"
clones=("$work/first" "$work/second/clone-in-a-deeper-folder")

# Every table of an installer as text, then its summary, for telling where two differ.
installer_as_text() {
  local table
  for table in $(msiinfo tables "$1" | LC_ALL=C sort); do
    echo "== table $table"
    msiinfo export "$1" "$table" | tr -d '\r'
  done
  echo "== summary"
  msiinfo suminfo "$1"
}

listings=()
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
  (cd "$clone/dist" && find . -type f | LC_ALL=C sort | xargs sha256sum) >"$clone.sums"
  listings+=("$clone.sums")
done

first=${clones[0]}
zip=$(cat "$first/build/release/package-path.txt")
msi=$(cat "$first/build/release/installer-path.txt")
echo "commit $commit"
cat "${listings[0]}"
echo "zip: $(stat -c %s "$zip") bytes; installer: $(stat -c %s "$msi") bytes;" \
  "stripped QuaveraControl.exe: $(stat -c %s "$first/build/release/bin/QuaveraControl.exe") bytes"
if ! diff -u "${listings[@]}"; then
  second_msi=$(cat "${clones[1]}/build/release/installer-path.txt")
  if ! cmp -s "$msi" "$second_msi"; then
    echo "check-reproducible: the installers differ; in their tables and summary:" >&2
    diff <(installer_as_text "$msi") <(installer_as_text "$second_msi") >&2 ||
      echo "(none: the difference is in the file's layout alone)" >&2
  fi
  echo "check-reproducible: the two releases differ" >&2
  exit 1
fi
echo "check-reproducible: both releases are byte-identical"
[ $# -gt 0 ] || rm -rf "$work"
