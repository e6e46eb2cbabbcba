#!/usr/bin/env bash
# Runs a command in a build tree's Wine environment (scripts/wine-env.sh) and stops the
# prefix's wineserver when the command ends, passing on the command's exit code:
#   with-wineserver.sh [--prefix PREFIX_NAME] BUILD_DIR command [args...]
# Run inside the X server the programs use (with-xvfb.sh), so that the server starts with that
# display and goes before it.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix_name=wine
if [ "${1:-}" = --prefix ]; then
  prefix_name=$2
  shift 2
fi
[ $# -ge 2 ] || { echo "usage: $0 [--prefix PREFIX_NAME] BUILD_DIR command [args...]" >&2; exit 2; }
build=$1
shift

# shellcheck source=wine-env.sh
. "$here/wine-env.sh" "$build" "$prefix_name" || exit 2
"$@"
rc=$?
stop_wineserver
exit $rc
