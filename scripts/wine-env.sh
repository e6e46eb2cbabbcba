#!/usr/bin/env bash
# The Wine environment every make target, script and suite runs Windows programs in. Sourced:
#   . scripts/wine-env.sh [BUILD_DIR [PREFIX_NAME]]
# exports WINEPREFIX=BUILD_DIR/PREFIX_NAME (PREFIX_NAME defaults to wine, the build tree's own
# prefix; without BUILD_DIR the WINEPREFIX already exported stays) and the settings below, and
# defines stop_wineserver. Run rather than sourced, it prints the variables as NAME=value lines,
# for programs that are not shell scripts:
#   scripts/wine-env.sh BUILD_DIR [PREFIX_NAME]

if [ $# -gt 0 ]; then
  if [ ! -d "$1" ]; then
    echo "wine-env: no build dir $1" >&2
    return 2 2>/dev/null || exit 2
  fi
  WINEPREFIX="$(cd "$1" && pwd)/${2:-wine}"
fi
: "${WINEPREFIX:?wine-env: name a build dir or export WINEPREFIX}"
# Quiet unless someone debugging asked for channels.
WINEDEBUG=${WINEDEBUG:--all}
# The first start of a prefix would otherwise offer to install Mono and Gecko, and wait.
WINEDLLOVERRIDES="mscoree,mshtml="
WINEARCH=win64
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINEARCH

# Ends the prefix's wineserver and every program still running in it. A server outliving its
# X server would leave every later window of the prefix without a display.
stop_wineserver() {
  wineserver -k 2>/dev/null || true
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  for name in WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINEARCH; do
    printf '%s=%s\n' "$name" "${!name}"
  done
fi
