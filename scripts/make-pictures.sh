#!/usr/bin/env bash
# Remakes every picture of the README and docs/ from the current build (`make pictures`): the
# demo of `make run` in a private Xvfb, whatever the display, so that the panel draws with Wine's
# own fonts at a known screen size; its three pictures go straight into docs/:
#   docs/screenshot.png   the panel beside the simulator, playing a demo file
#   docs/web-remote.png   the remote at a phone's size with the file's cover and album
#   docs/web-overlay.png  the overlay with its cover and album over a dark grey
# Needs the programs built (make pictures builds them) and Chromium with its driver.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
docs=$root/docs
pictures=(screenshot.png web-remote.png web-overlay.png)
# The title bar's buttons are glyphs of Marlett; without it they come out as letters.
glyph_font=/usr/share/wine/fonts/marlett.ttf

fail() { echo "make-pictures: $*" >&2; exit 1; }
[ -f "$glyph_font" ] || fail "$glyph_font is missing (fonts-wine; scripts/bootstrap.sh installs it)"
for browser_part in chromium chromedriver; do
  command -v "$browser_part" >/dev/null \
    || fail "the pages' pictures need chromium and chromedriver (scripts/bootstrap.sh installs" \
            "them)"
done

# Each picture must be newer than this mark, so that none is left over from an earlier run.
mark=$(mktemp)
trap 'rm -f "$mark"' EXIT
env -u DISPLAY QC_DEMO_PICTURES="$docs" "$root/scripts/run-demo.sh"
for picture in "${pictures[@]}"; do
  [ "$docs/$picture" -nt "$mark" ] || fail "docs/$picture was not made again (see above)"
done
echo "make-pictures: remade ${pictures[*]/#/docs/}"
