#!/usr/bin/env bash
# Checks the release package as a user gets it: unpacks the zip into a new folder, checks its
# SHA256SUMS and the licences it carries, and in a new Wine prefix and X server starts its
# simulator and its panel; the panel must show the simulator's title within one second
# (tests/package/PackageCheck.cpp).
#   test-package.sh RELEASE_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail

release=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
zip=$(cat "$release/package-path.txt")
check=$build/bin/package_check.exe
[ -f "$zip" ] || { echo "test-package: no package at $zip (make dist)" >&2; exit 1; }
[ -f "$check" ] || { echo "test-package: build the Windows tree first: $check missing" >&2; exit 1; }

work=$(mktemp -d /tmp/qc-package.XXXXXX)
# shellcheck source=wine-env.sh
. "$here/wine-env.sh" "$work"
cleanup() {
  if [ -d "$WINEPREFIX" ]; then stop_wineserver; fi
  rm -rf "$work"
}
trap cleanup EXIT

unzip -q "$zip" -d "$work/unpacked"
folder=$(cd "$work/unpacked"/*/ && pwd)
echo "unpacked $(basename "$zip"): $(cd "$folder" && ls | tr '\n' ' ')"
(cd "$folder" && sha256sum --check --quiet SHA256SUMS)
# The licences of what is built in: ours, the QR code library's, and TagLib's MPL 1.1 option.
licence_says() {
  grep -q "$2" "$folder/$1" ||
    { echo "test-package: the package's $1 lacks \"$2\"" >&2; exit 1; }
}
licence_says LICENSE .
licence_says THIRD-PARTY-LICENSES.txt qrcode-generator
licence_says TagLib-MPL-1.1.txt 'MOZILLA PUBLIC LICENSE'
licence_says TagLib-MPL-1.1.txt 'Version 1.1'

title="Package check $$"
printf 'C:\\Music\\check.mp3|%s|The Checkers|300\n' "$title" >"$work/playlist.txt"

"$here/wine-prefix.sh"
"$here/with-xvfb.sh" "$here/with-wineserver.sh" "$work" \
  sh -c 'wine "$0" "$(winepath -w "$1")" "$(winepath -w "$2")" "$3"' \
  "$check" "$folder" "$work/playlist.txt" "$title"
