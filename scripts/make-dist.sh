#!/usr/bin/env bash
# Writes the release into DIST_DIR: the zip, the per-user installer, SHA256SUMS over both and the
# package managers' manifests:
#   make-dist.sh <dist-dir> <version> <tray-setup-helper> <file>...
# The files go into one folder named QuaveraControl-<version>-win64, with SHA256SUMS beside
# them; the zip holds that folder and the installer installs its files (scripts/make-msi.sh).
# Every entry gets the time SOURCE_DATE_EPOCH (make dist takes the last commit's), the same
# permissions and a fixed order, and zip stores no owner, no extra times and no path of this
# machine, so the bytes depend only on the files put in.
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 <dist-dir> <version> <tray-setup-helper> <file>..." >&2
  exit 2
fi
: "${SOURCE_DATE_EPOCH:?make-dist: set SOURCE_DATE_EPOCH (make dist takes it from the last commit)}"
dist=$(realpath -m "$1")
version=$2
tray_setup=$3
shift 3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
name=QuaveraControl-$version-win64
zip_path=$dist/$name.zip
msi_path=$dist/$name.msi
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
# Signed when a certificate is given (scripts/sign-files.sh), before the sums: the programs, the
# installer's helper and, once made, the installer.
cp "$tray_setup" "$stage/quavera-tray-setup.exe"
"$here/sign-files.sh" "$folder"/*.exe "$stage/quavera-tray-setup.exe"
mapfile -t files < <(cd "$folder" && LC_ALL=C ls)
(cd "$folder" && sha256sum -- "${files[@]}" >SHA256SUMS)

chmod 644 "$folder"/*
chmod 755 "$folder"
touch -h -d "@$SOURCE_DATE_EPOCH" "$folder"/* "$folder"

mkdir -p "$dist"
rm -f "$zip_path"
entries=("$name/")
for file in $(cd "$folder" && LC_ALL=C ls); do entries+=("$name/$file"); done
# zip writes local time: UTC keeps the stored time the same on every machine.
(cd "$stage" && TZ=UTC zip -q -X -9 "$zip_path.tmp" "${entries[@]}")
mv "$zip_path.tmp" "$zip_path"

"$here/make-msi.sh" "$msi_path" "$version" "$folder" "$stage/quavera-tray-setup.exe" >/dev/null
"$here/sign-files.sh" "$msi_path"
(cd "$dist" && sha256sum "$name.zip" "$name.msi" >SHA256SUMS)
/usr/bin/python3 "$here/write-manifests.py" "$dist" "$version"

echo "make-dist: $zip_path"
echo "make-dist: $msi_path"
cat "$dist/SHA256SUMS"
