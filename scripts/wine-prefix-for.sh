#!/usr/bin/env bash
# Creates the Wine prefix of a build tree: wine-prefix-for.sh <build dir>.
set -euo pipefail
WINEPREFIX="$(cd "$1" && pwd)/wine" exec "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
