#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's private prefix.
# Used as CMAKE_CROSSCOMPILING_EMULATOR and by `make run`.
#   wine-run.sh program.exe [args...]
# The prefix is <build>/wine, where <build> is QC_BUILD_DIR or the nearest
# parent of the program that holds a CMakeCache.txt. Without a DISPLAY the
# program runs in its own Xvfb.
set -euo pipefail

program=$1
shift

find_build_dir() {
  local dir
  dir=$(cd "$(dirname "$1")" && pwd)
  while [ "$dir" != / ]; do
    [ -f "$dir/CMakeCache.txt" ] && { echo "$dir"; return; }
    dir=$(dirname "$dir")
  done
  echo "wine-run: no build tree above $1" >&2
  exit 2
}

build_dir=${QC_BUILD_DIR:-$(find_build_dir "$program")}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=wine-env.sh
. "$here/wine-env.sh" "$build_dir"
"$here/wine-prefix.sh"

if [ -z "${DISPLAY:-}" ]; then
  exec "$here/with-xvfb.sh" "$0" "$program" "$@"
fi
exec wine "$program" "$@"
