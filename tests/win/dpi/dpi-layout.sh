#!/usr/bin/env bash
# Runs the DPI layout test at 96, 144 and 192 DPI (100 %, 150 %, 200 %) and turns each picture
# of the panel into <build>/screenshots/panel-<dpi>dpi.png.
#   dpi-layout.sh BUILD_DIR TEST_PROGRAM SOURCE_DIR
# Wine takes the DPI from HKCU\Control Panel\Desktop\LogPixels when a program starts, so the
# test has a prefix of its own (<build>/wine-dpi), whose setting no other test sees, and an X
# server of its own, large enough for the panel at 200 %.
set -euo pipefail

build=$(cd "$1" && pwd)
program=$2
source_dir=$(cd "$3" && pwd)
DPIS=(96 144 192)
PREFIX_NAME=wine-dpi

# The prefix's server starts in that X server and ends with the run.
if [ -z "${QC_DPI_X_SERVER:-}" ]; then
  exec "$source_dir/scripts/with-xvfb.sh" --screen 2400x1800x24 \
    "$source_dir/scripts/with-wineserver.sh" --prefix "$PREFIX_NAME" "$build" \
    env QC_DPI_X_SERVER=1 "$0" "$@"
fi

# shellcheck source=../../../scripts/wine-env.sh
. "$source_dir/scripts/wine-env.sh" "$build" "$PREFIX_NAME"
"$source_dir/scripts/wine-prefix.sh"

pictures=$build/screenshots
mkdir -p "$pictures"
failed=()
for dpi in "${DPIS[@]}"; do
  echo "== panel at $dpi DPI"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  picture=$pictures/panel-${dpi}dpi
  QC_EXPECTED_DPI=$dpi QC_SCREENSHOT=$(winepath -w "$picture.bmp" 2>/dev/null) \
    wine "$program" --gtest_brief=0 || failed+=("$dpi")
  if [ -f "$picture.bmp" ]; then
    convert "$picture.bmp" "$picture.png" && rm -f "$picture.bmp"
    echo "picture: $picture.png"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "FAILED at ${failed[*]} DPI" >&2; exit 1; }
