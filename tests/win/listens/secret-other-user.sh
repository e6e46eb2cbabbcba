#!/usr/bin/env bash
# A secret sealed by SecretFile opens for the user who kept it and for no other: Wine's DPAPI
# seals with a key of the user's name, which Wine takes from USER when a program starts (a
# program inside Wine cannot change it, so the other user is played from here).
#   secret-other-user.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run="$here/../../../scripts/wine-run.sh"
probe="$build/bin/qc-secret-probe.exe"
me=${USER:-$(id -un)}
other=qc-other-user
work=$(mktemp -d "$build/secret-other-user.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# as USER, the probe's arguments; prints what it printed, then its exit code
as() {
  local user=$1
  shift
  local out rc=0
  out=$(USER=$user LOGNAME=$user WINEDEBUG=-all QC_BUILD_DIR="$build" "$run" "$probe" "$@" \
    2>/dev/null) || rc=$?
  echo "$out|$rc"
}

expect() {
  local what=$1 got=$2 wanted=$3
  if [ "$got" = "$wanted" ]; then
    echo "ok: $what"
  else
    echo "FAILED: $what: got '$got', wanted '$wanted'"
    failures=$((failures + 1))
  fi
}

. "$here/../../../scripts/wine-env.sh" "$build"
mine=$(winepath -w "$work/mine.secret" 2>/dev/null)
theirs=$(winepath -w "$work/theirs.secret" 2>/dev/null)

# user who keeps it | file | user who reads it | what is read | exit code
cases=(
  "$me|$mine|$me|sealed-for-$me|0"
  "$me|$mine|$other||1"
  "$other|$theirs|$other|sealed-for-$other|0"
  "$other|$theirs|$me||1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r keeper file reader text code <<<"$case"
  expect "kept by $keeper" "$(as "$keeper" keep "$file" "sealed-for-$keeper")" "|0"
  expect "kept by $keeper, read by $reader" "$(as "$reader" read "$file")" "$text|$code"
done
for name in mine theirs; do
  if grep -q "sealed-for" "$work/$name.secret"; then
    echo "FAILED: $name.secret holds the secret in the clear"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
