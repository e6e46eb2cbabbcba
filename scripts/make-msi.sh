#!/usr/bin/env bash
# Builds the per-user installer from the release package's staged folder:
#   make-msi.sh <msi> <version> <folder> <tray-setup-helper>
# Every file of the folder is installed, one component each (packaging/QuaveraControl.wxs
# holds the rest). The product and package codes are derived from the version and each
# component's code from its file name, so the same sources give the same tables; the package
# code also from the files' contents (the folder's SHA256SUMS), as a changed package needs a new
# one.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 <msi> <version> <folder> <tray-setup-helper>" >&2
  exit 2
fi
msi_path=$(realpath -m "$1")
version=$2
folder=$(cd "$3" && pwd)
tray_setup=$(realpath "$4")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
packaging=$here/../packaging
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wixl 0.101 gives the package a random code and the time it ran: both are set afterwards.
: "${SOURCE_DATE_EPOCH:?make-msi: set SOURCE_DATE_EPOCH (make dist takes it from the last commit)}"
# The upgrade code never changes; every other code is a name-based UUID under it.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$packaging/QuaveraControl.wxs")
code_for() {
  /usr/bin/python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
    "$upgrade_code" "$1"
}

# A file's name as the tables' identifiers allow it.
file_id() { printf '%s' "$1" | tr -c 'A-Za-z0-9_.' '_'; }

# wixl takes only paths relative to the folder it runs in.
ln -s "$folder" "$work/files"
cp "$here/../res/QuaveraControl.ico" "$work/"
cp "$tray_setup" "$work/quavera-tray-setup.exe"
fragment=$work/PackageFiles.wxs
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  echo '<ComponentGroup Id="PackageFiles" Directory="INSTALLDIR">'
  for file in $(cd "$folder" && LC_ALL=C ls); do
    id=$(file_id "$file")
    printf '<Component Id="c_%s" Guid="%s"><File Id="f_%s" Name="%s" Source="%s" KeyPath="yes"/></Component>\n' \
      "$id" "$(code_for "component $file")" "$id" "$file" "files/$file"
  done
  echo '</ComponentGroup></Fragment></Wix>'
} >"$fragment"

mkdir -p "$(dirname "$msi_path")"
(cd "$work" && wixl --arch x64 -o "$msi_path.tmp" \
  -D "Version=$version" \
  -D "ProductCode=$(code_for "product $version")" \
  -D "IconFile=QuaveraControl.ico" \
  -D "TraySetupHelper=quavera-tray-setup.exe" \
  -D "HelpLink=${QC_HOME_URL:-https://project-home.invalid/QuaveraControl}" \
  "$packaging/QuaveraControl.wxs" PackageFiles.wxs)
# wixl 0.101 makes every property-setting action deferred, where a property set is lost: the
# actions here, which set properties for the install itself, must run at once (type 51).
msibuild "$msi_path.tmp" -q "UPDATE \`CustomAction\` SET \`Type\` = 51 WHERE \`Type\` = 2099"
# The companion's helper from the Binary table, run at once and waited for (type 2), its failure
# no reason to stop (+64): a companion left running makes the install end with 3010, which says
# so. "close" leaves a companion newer than the package running, and "forget" its values: under
# Wine the removal of the earlier version inside an upgrade comes last, without
# UPGRADINGPRODUCTCODE, after the new companion started. "start" too is waited for, as it only
# starts the companion: the installer then deletes the helper's copy in the user's temporary
# folder, which a helper still running would keep.
tray_action() {
  msibuild "$msi_path.tmp" -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('$1', $2, 'TraySetup', '$3 \"[INSTALLDIR]quavera-tray.exe\"${4:-}')"
}
tray_action CloseRunningTray 66 close ' [ProductVersion]'
tray_action StartInstalledTray 66 start
tray_action ForgetTrayAtLogOn 66 forget ' [ProductVersion]'
# The Run value is the package's only while no other copy's is there (packaging/ says why).
msibuild "$msi_path.tmp" -q "UPDATE \`Component\` SET \`Condition\` = 'NOT TRAYRUNVALUE OR TRAYRUNVALUE ~>< INSTALLDIR' WHERE \`Component\` = 'TrayAtLogOn'"
# wixl leaves every file's Version empty, and Windows Installer does not replace a versioned file
# on disk with an unversioned one: each program gets the version its own resource carries (and
# loses its hash, which is for unversioned files only).
while IFS=$'\t' read -r file file_version; do
  msibuild "$msi_path.tmp" -q "UPDATE \`File\` SET \`Version\` = '$file_version' WHERE \`File\` = 'f_$(file_id "$file")'" \
    -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = 'f_$(file_id "$file")'"
done < <(cd "$folder" && LC_ALL=C ls | xargs /usr/bin/python3 "$here/file-versions.py")
# msibuild -s sets the subject, author, template and package code together: the first three go
# back as wixl wrote them.
summary_field() { msiinfo suminfo "$msi_path.tmp" | sed -n "s/^$1: //p"; }
msibuild "$msi_path.tmp" -s "$(summary_field Subject)" "$(summary_field Author)" \
  "$(summary_field Template)" "{$(code_for "package $version $(sha256sum <"$folder/SHA256SUMS")")}"
/usr/bin/python3 "$here/msi-set-times.py" "$msi_path.tmp" "$SOURCE_DATE_EPOCH"
mv "$msi_path.tmp" "$msi_path"
echo "make-msi: $msi_path"
