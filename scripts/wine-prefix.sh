#!/usr/bin/env bash
# Creates a Wine prefix once (10-20 s), under a lock so that tests starting in
# parallel wait for one creation instead of racing:
#   wine-prefix.sh [BUILD_DIR [PREFIX_NAME]]
# The prefix is the one scripts/wine-env.sh names for the arguments (without
# them, the exported WINEPREFIX). A failed creation is tried once more from
# scratch; when that fails too, the failing step is named and its own output
# printed.
set -euo pipefail
# shellcheck source=wine-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "$@"
[ -f "$WINEPREFIX/.qc-ready-3" ] && exit 0

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.qc-ready-3" ] && exit 0

log=$WINEPREFIX.log
failed_step=

# step DESCRIPTION COMMAND...: runs one step with its output kept in the log.
step() {
  local description=$1
  shift
  echo "== $description: $*" >>"$log"
  "$@" >>"$log" 2>&1 || { failed_step=$description; return 1; }
}

# Wine's own fonts (Debian's fonts-wine, which `apt-get install wine` brings) are not found by
# the prefix by themselves: without them the dialog's "MS Sans Serif" becomes whatever
# fontconfig offers, and with DejaVu Sans a text that starts with U+02DC faults in Wine's text
# layout. Linked into the prefix's font folder, they give the dialog the font Windows gives it.
link_wine_fonts() {
  local fonts=/usr/share/wine/fonts
  if [ -d "$fonts" ]; then
    step "linking Wine's fonts into the prefix" ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
  else
    echo "wine-prefix: $fonts is missing (package fonts-wine); dialogs get a stand-in font" >&2
  fi
}

create() {
  : >"$log"
  # wineboot needs no display; keep its server from outliving it so that later
  # windows attach to whatever display the tests run in.
  step "wineboot (creating the prefix)" wineboot -i &&
    # A crashing program must fail at once, not wait behind a crash dialog.
    step "turning off the crash dialog" \
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
    # Without a window manager, Wine waits 2 s for one each time a managed top-level
    # window is hidden or destroyed; unmanaged windows make the suites 20x faster.
    # QC_WINE_MANAGED=Y keeps them managed, for a display whose window manager frames them.
    step "choosing managed or unmanaged windows" \
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "${QC_WINE_MANAGED:-N}" /f &&
    link_wine_fonts &&
    step "waiting for the prefix's wineserver to end" wineserver -w
}

if ! create; then
  echo "wine-prefix: $failed_step failed for $WINEPREFIX; trying once more from scratch" >&2
  stop_wineserver
  rm -rf "$WINEPREFIX"
  if ! create; then
    echo "wine-prefix: $failed_step failed again for $WINEPREFIX; its output:" >&2
    cat "$log" >&2
    exit 1
  fi
fi
touch "$WINEPREFIX/.qc-ready-3"
