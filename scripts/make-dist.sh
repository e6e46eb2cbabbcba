#!/usr/bin/env bash
# Writes the release package, a zip whose bytes depend only on the files put into it:
#   make-dist.sh <zip> <file>...
# The files go into one folder named like the zip, with SHA256SUMS beside them. Every entry
# gets the time SOURCE_DATE_EPOCH (make dist takes the last commit's), the same permissions
# and a fixed order, and zip stores no owner, no extra times and no path of this machine.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 <zip> <file>..." >&2
  exit 2
fi
: "${SOURCE_DATE_EPOCH:?make-dist: set SOURCE_DATE_EPOCH (make dist takes it from the last commit)}"
zip_path=$(realpath -m "$1")
shift
name=$(basename "$zip_path" .zip)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/$name
mkdir "$folder"

for file in "$@"; do
  case $file in
    # Texts for Windows users get Windows line ends.
    *.txt | */LICENSE) sed 's/\r*$/\r/' "$file" >"$folder/$(basename "$file")" ;;
    *) cp "$file" "$folder/" ;;
  esac
done
mapfile -t files < <(cd "$folder" && LC_ALL=C ls)
(cd "$folder" && sha256sum -- "${files[@]}" >SHA256SUMS)

chmod 644 "$folder"/*
chmod 755 "$folder"
touch -h -d "@$SOURCE_DATE_EPOCH" "$folder"/* "$folder"

mkdir -p "$(dirname "$zip_path")"
rm -f "$zip_path"
entries=("$name/")
for file in $(cd "$folder" && LC_ALL=C ls); do entries+=("$name/$file"); done
# zip writes local time: UTC keeps the stored time the same on every machine.
(cd "$stage" && TZ=UTC zip -q -X -9 "$zip_path.tmp" "${entries[@]}")
mv "$zip_path.tmp" "$zip_path"
echo "make-dist: $zip_path"
(cd "$(dirname "$zip_path")" && sha256sum "$(basename "$zip_path")")
