#!/usr/bin/env bash
# Creates the Wine prefix named by WINEPREFIX once (10-20 s), under a lock so
# that tests starting in parallel wait for one creation instead of racing.
set -euo pipefail
: "${WINEPREFIX:?}"
[ -f "$WINEPREFIX/.qc-ready-3" ] && exit 0

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.qc-ready-3" ] && exit 0

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# wineboot needs no display; keep its server from outliving it so that later
# windows attach to whatever display the tests run in.
wineboot -i >/dev/null 2>&1
# A crashing program must fail at once, not wait behind a crash dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# Without a window manager, Wine waits 2 s for one each time a managed top-level
# window is hidden or destroyed; unmanaged windows make the suites 20x faster.
# QC_WINE_MANAGED=Y keeps them managed, for a display whose window manager frames them.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "${QC_WINE_MANAGED:-N}" /f >/dev/null 2>&1
# Wine's own fonts (Debian's fonts-wine, which `apt-get install wine` brings) are not found by
# the prefix by themselves: without them the dialog's "MS Sans Serif" becomes whatever
# fontconfig offers, and with DejaVu Sans a text that starts with U+02DC faults in Wine's text
# layout. Linked into the prefix's font folder, they give the dialog the font Windows gives it.
fonts=/usr/share/wine/fonts
if [ -d "$fonts" ]; then
  ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
else
  echo "wine-prefix: $fonts is missing (package fonts-wine); dialogs get a stand-in font" >&2
fi
wineserver -w
touch "$WINEPREFIX/.qc-ready-3"
