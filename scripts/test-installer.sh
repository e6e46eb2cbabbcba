#!/usr/bin/env bash
# Checks the installer as a user meets it, in a new Wine prefix: installed with msiexec /qn, its
# files where they belong, each program's version in the File table, its Start-menu entries
# pointing at them, its Apps & features entry and its Run value; the companion it started ends
# as at a session's end; the installed copy passes the package check (tests/package/);
# installing it again repairs; a next version (built here from the same files, every program's
# version and one text raised) replaces it with the companion running, which the new one then
# replaces, and leaves one entry; removal with the companion running ends it and leaves nothing
# of the installer's behind but keeps the user's settings; a folder given with INSTALLDIR= is
# kept by an upgrade.
#   test-installer.sh RELEASE_BUILD_DIR WINDOWS_BUILD_DIR
# Runs inside an X server (make test-package gives it with-xvfb.sh).
# QC_KEEP=1 keeps the work folder, its Wine prefix and every msiexec run's log, for a look after
# a failure.
set -euo pipefail

release=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
msi=$(cat "$release/installer-path.txt")
zip=$(cat "$release/package-path.txt")
[ -f "$msi" ] || { echo "test-installer: no installer at $msi (make dist)" >&2; exit 1; }
tray_setup=$release/bin/quavera-tray-setup.exe
for program in package_check shortcut_target tray_session_end start_with_windows; do
  [ -f "$build/bin/$program.exe" ] ||
    { echo "test-installer: build the Windows tree first: $program.exe missing" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "test-installer: run it inside an X server" >&2; exit 2; }

work=$(mktemp -d "$release/installer-check.XXXXXX")
# shellcheck source=wine-env.sh
. "$here/wine-env.sh" "$work"
# Start-menu entries would otherwise become menu entries of this Linux desktop too.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
cleanup() {
  if [ -d "$WINEPREFIX" ]; then stop_wineserver; fi
  [ -n "${QC_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
msi_runs=0

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
win() { timeout 120 wine "$@" 2>/dev/null | tr -d '\r'; }
msiexec() { timeout 300 wine msiexec "$@" /l*v "$(winepath -w "$work")\\msi-$((++msi_runs)).log" </dev/null; }
# The folder a Windows variable names, as a Linux path.
folder_of() { winepath -u "$(win cmd /c echo "%$1%")"; }
# One registry value's data, empty when there is none.
reg_value() { win reg query "$1" /v "$2" | awk -v name="$2" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print }'; }
reg_key_exists() { timeout 60 wine reg query "$1" >/dev/null 2>&1; }
# Every file and folder under the prefix's drive C, for a before and after, less the settings
# folder and Windows Installer's own cache folders (there on every Windows; a new prefix has
# them only after its first install). What is inside those caches still counts.
tree_of() {
  (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort) |
    grep -v -x -e '\./users/[^/]*/AppData/Roaming/QuaveraControl.*' \
      -e '\./users/[^/]*/AppData/Roaming/Microsoft/Installer' -e '\./windows/Installer'
}
# Every registry key under HKCU\Software and HKLM\Software, for a before and after, less Wine's
# own and Windows Installer's own empty folders for products (there on every Windows; a new
# prefix has them only after its first install). A product's key inside them still counts.
keys_of() {
  local root installer='\[HKEY_[A-Z_]*\\Software\\Microsoft\\(Windows\\CurrentVersion\\)?Installer'
  for root in HKCU HKLM; do
    timeout 60 wine reg export "$root\\Software" "$(winepath -w "$work/keys.reg")" /y >/dev/null 2>&1 ||
      fail "reg export $root\\Software failed"
    iconv -f UTF-16 -t UTF-8 "$work/keys.reg" | tr -d '\r' | grep '^\['
  done | LC_ALL=C sort |
    grep -v -x -E -e '\[HKEY_CURRENT_USER\\Software\\Wine\\.*' \
      -e "$installer"'(\\(Features|Products|UpgradeCodes))?\]' \
      -e "$installer"'\\UserData(\\S-[0-9-]*(\\(Components|Products))?)?\]'
}
# The Apps & features entries named "Quavera Control", as "version" lines. Windows keeps a
# per-user product's entry under HKCU, Wine 8 under HKLM: both are read.
uninstall_entries() {
  local root
  for root in HKCU HKLM; do
    win reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s
  done | awk '/^HKEY/ { name = ""; version = "" }
              $1 == "DisplayName" { $1 = $2 = ""; name = substr($0, 3) }
              $1 == "DisplayVersion" { version = $3 }
              name == "Quavera Control" && version != "" { print version; name = "" }'
}

property_of() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
version_of() { property_of "$1" ProductVersion; }
product_code_of() { property_of "$1" ProductCode; }
# The product code as Windows Installer names its keys: each group's hex digits reversed, the
# last two groups byte by byte.
packed_code_of() {
  product_code_of "$1" | tr -d '{}-' | /usr/bin/python3 -c 'import sys
code = sys.stdin.read().strip()
print("".join(code[a:b][::-1] for a, b in [(0, 8), (8, 12), (12, 16)] + [(i, i + 2) for i in range(16, 32, 2)]))'
}

: "${SOURCE_DATE_EPOCH:=$(git -C "$here" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH

# A value of the installed product's Apps & features entry (under HKCU or, in Wine, HKLM).
entry_value() {
  local root
  for root in HKCU HKLM; do
    reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(product_code_of "$msi")" "$1"
  done | head -n 1
}

# The next version: the third number one up (Windows Installer compares only the first three),
# in every program's version resource too, and README.txt changed, so that the upgrade's new
# files can be told from the old, by Windows Installer's rules as by their bytes.
unzip -q "$zip" -d "$work/first"
first_files=$(cd "$work/first"/*/ && pwd)
version=$(version_of "$msi")
next_version=$(echo "$version" | awk -F. -v OFS=. '{ $3 += 1; print }')
cp -r "$first_files" "$work/next"
/usr/bin/python3 "$here/../tests/package/set-file-version.py" "$next_version" "$work/next"/*.exe
echo "The next version." >>"$work/next/README.txt"
(cd "$work/next" && rm SHA256SUMS && files=(*) && sha256sum -- "${files[@]}" >SHA256SUMS)
touch -d "@$SOURCE_DATE_EPOCH" "$work/next"/*
next_msi=$work/QuaveraControl-$next_version-win64.msi
"$here/make-msi.sh" "$next_msi" "$next_version" "$work/next" "$tray_setup" >/dev/null

"$here/wine-prefix.sh"
local_programs=$(folder_of LOCALAPPDATA)/Programs
installed=$local_programs/QuaveraControl
start_menu=$(folder_of APPDATA)/Microsoft/Windows/Start\ Menu/Programs
settings=$(folder_of APPDATA)/QuaveraControl
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
own_key='HKCU\Software\QuaveraControl'
app_id_key='HKCU\Software\Classes\AppUserModelId\QuaveraControl.Tray'
products_key='HKCU\Software\Microsoft\Installer\Products'
approved_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
# A Run value of another program, as a user's Run key holds: it must stay. Windows' own
# "Startup apps" switches live in a key every Windows 10 has.
win reg add "$run_key" /v OtherProgram /d 'C:\Other\other.exe' /f >/dev/null
win reg add "$approved_key" /f >/dev/null
tree_before=$(tree_of)
keys_before=$(keys_of)

# The installed files are exactly those of FOLDER, byte for byte.
check_files_are() {
  [ "$(cd "$installed" && ls | LC_ALL=C sort)" = "$(cd "$1" && ls | LC_ALL=C sort)" ] ||
    fail "installed: $(cd "$installed" && ls | tr '\n' ' '); expected: $(cd "$1" && ls | tr '\n' ' ')"
  local file
  for file in "$1"/*; do
    cmp -s "$file" "$installed/$(basename "$file")" || fail "installed $(basename "$file") differs"
  done
}

# The Start-menu entry named $1 starts the installed program $2, in the installed folder.
check_shortcut() {
  local link=$start_menu/$1.lnk read
  [ -f "$link" ] || fail "no Start-menu entry \"$1\""
  read=$(win "$build/bin/shortcut_target.exe" "$(winepath -w "$link")")
  [ "$(sed -n 's/^target //p' <<<"$read")" = "$(winepath -w "$installed/$2")" ] ||
    fail "\"$1\" starts $(sed -n 's/^target //p' <<<"$read"), not the installed $2"
  [ "$(sed -n '/^folder /{s/^folder //; s/\\$//; p}' <<<"$read")" = "$(winepath -w "$installed")" ] ||
    fail "\"$1\" starts in $(sed -n 's/^folder //p' <<<"$read")"
  echo "ok: \"$1\" starts $(sed -n 's/^target //p' <<<"$read")"
}

# Each program of FOLDER carries a version resource, the File table of the installer $2 gives it
# that version, and the installed program carries it too.
check_file_versions() {
  local table resources installed_resources
  table=$(msiinfo export "$2" File | tr -d '\r' |
    awk -F'\t' 'NR > 3 && $5 != "" { name = $3; sub(/^[^|]*\|/, "", name); print name "\t" $5 }' |
    LC_ALL=C sort)
  resources=$(/usr/bin/python3 "$here/file-versions.py" "$1"/* | LC_ALL=C sort)
  installed_resources=$(/usr/bin/python3 "$here/file-versions.py" "$installed"/* | LC_ALL=C sort)
  [ "$(grep -c '\.exe' <<<"$resources")" = "$(cd "$1" && ls -- *.exe | wc -l)" ] ||
    fail "a program carries no version resource: ${resources//$'\n'/ }"
  [ "$table" = "$resources" ] || fail "File table versions [${table//$'\n'/ }], resources [${resources//$'\n'/ }]"
  [ "$installed_resources" = "$resources" ] || fail "installed versions [${installed_resources//$'\n'/ }]"
  echo "ok: every program's File table version is its version resource's: ${resources//$'\n'/, }"
}

# The process ids of the companions running in this prefix, one a line.
tray_pids() {
  local pid
  for pid in $(pgrep -f '^[A-Z]:\\.*\\quavera-tray\.exe'); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -q -x -F "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
    fi
  done
}
# Waits up to 30 s for exactly one companion to run; prints its process id.
one_tray_pid() {
  local pids tries=0
  while pids=$(tray_pids) && [ "$(grep -c . <<<"$pids")" != 1 ] && [ $tries -lt 150 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  [ "$(grep -c . <<<"$pids")" = 1 ] || fail "companions running: [${pids//$'\n'/ }], expected one"
  # Its window comes a moment after its process.
  sleep 2
  echo "$pids"
}
check_no_tray() {
  [ -z "$(tray_pids)" ] || fail "a companion still runs: $(tray_pids | tr '\n' ' ')"
}

# One Apps & features entry, with the version $1.
check_one_entry() {
  local entries
  entries=$(uninstall_entries)
  [ "$entries" = "$1" ] || fail "Apps & features entries: [${entries//$'\n'/ }], expected [$1]"
}

echo "== msiexec /i $(basename "$msi") /qn"
msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i ended with $?"
check_files_are "$first_files"
echo "ok: the files are in $(winepath -w "$installed")"
check_file_versions "$first_files" "$msi"
check_shortcut "Quavera Control" QuaveraControl.exe
check_shortcut "Quavera Control Tray" quavera-tray.exe
check_one_entry "$version"
product_key="$products_key\\$(packed_code_of "$msi")"
[ -n "$(reg_value "$product_key" ProductIcon)" ] || fail "the product has no icon"
for field in Publisher:Manufacturer HelpLink:ARPHELPLINK; do
  [ "$(entry_value "${field%%:*}")" = "$(property_of "$msi" "${field#*:}")" ] ||
    fail "the entry's ${field%%:*} is \"$(entry_value "${field%%:*}")\""
done
echo "ok: one Apps & features entry, version $version, with an icon, publisher and help link"
[ "$(reg_value "$run_key" QuaveraTray)" = "\"$(winepath -w "$installed/quavera-tray.exe")\"" ] ||
  fail "the Run value is \"$(reg_value "$run_key" QuaveraTray)\", not the companion's own form"
echo "ok: the companion starts with Windows, as its own menu would set it"
reg_key_exists "$own_key" || fail "no $own_key, where the installer keeps its components' marks"
[ "$(reg_value "$app_id_key" DisplayName)" = "Quavera Control" ] ||
  fail "the companion's AppUserModelID is named \"$(reg_value "$app_id_key" DisplayName)\""
[ "$(reg_value "$app_id_key" IconUri)" = "$(winepath -w "$installed/QuaveraControl.ico")" ] &&
  [ -f "$installed/QuaveraControl.ico" ] ||
  fail "the companion's AppUserModelID shows \"$(reg_value "$app_id_key" IconUri)\" as its icon"
echo "ok: the companion's AppUserModelID is registered with its name and icon"

echo "== the companion the installer started, ended as at a session's end"
one_tray_pid >/dev/null
win "$build/bin/tray_session_end.exe" | tee "$work/session.out"
grep -q "^ok: the companion ended" "$work/session.out" || fail "the companion did not end as a session's end asks"
check_no_tray

echo "== the installed copy at work"
title="Installed check $$"
printf 'C:\\Music\\check.mp3|%s|The Checkers|300\n' "$title" >"$work/playlist.txt"
win "$build/bin/package_check.exe" "$(winepath -w "$installed")" "$(winepath -w "$work/playlist.txt")" \
  "$title" | tee "$work/check.out"
grep -q "^ok: the packaged tray" "$work/check.out" || fail "the installed copy failed its check"
mkdir -p "$settings"
echo "[hotkeys]" >>"$settings/tray.ini"
# "Start with Windows" as the companion reads it.
start_with_windows() { win "$build/bin/start_with_windows.exe" "$1"; }
[ "$(start_with_windows off)" = off ] || fail "the companion's \"Start with Windows\" did not turn off"
echo "ok: \"Start with Windows\" unticked"

echo "== the same version again repairs"
rm "$installed/README.txt" "$start_menu/Quavera Control.lnk"
msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i again ended with $?"
check_files_are "$first_files"
check_shortcut "Quavera Control" QuaveraControl.exe
check_one_entry "$version"
[ "$(start_with_windows query)" = off ] || fail "the repair turned \"Start with Windows\" on again"
echo "ok: a removed file and entry are back; \"Start with Windows\" is still off"

echo "== the next version over it, the companion running: $(basename "$next_msi")"
old_tray=$(one_tray_pid)
msiexec /i "$(winepath -w "$next_msi")" /qn || fail "msiexec /i of the next version ended with $?"
new_tray=$(one_tray_pid)
[ "$new_tray" != "$old_tray" ] || fail "the companion of the earlier version still runs"
echo "ok: the upgrade ended with 0; one companion runs, started after it (process $old_tray, now $new_tray)"
check_files_are "$work/next"
check_file_versions "$work/next" "$next_msi"
check_one_entry "$next_version"
check_shortcut "Quavera Control Tray" quavera-tray.exe
[ -n "$(reg_value "$run_key" QuaveraTray)" ] || fail "the upgrade lost the Run value"
[ "$(start_with_windows query)" = off ] || fail "the upgrade turned \"Start with Windows\" on again"
echo "ok: \"Start with Windows\" is still off"
echo "ok: one entry, version $next_version, with the new files"

echo "== msiexec /x, the companion running"
one_tray_pid >/dev/null
msiexec /x "$(winepath -w "$next_msi")" /qn || fail "msiexec /x ended with $?"
check_no_tray
echo "ok: the removal ended with 0, and no companion runs"
[ -f "$settings/tray.ini" ] || fail "removal took the settings in $(winepath -w "$settings")"
tree_after=$(tree_of)
[ "$tree_after" = "$tree_before" ] ||
  fail "left or made on drive C: $(diff <(echo "$tree_before") <(echo "$tree_after") | grep '^[<>]' | head -n 20)"
keys_after=$(keys_of)
[ "$keys_after" = "$keys_before" ] ||
  fail "registry keys left or made: $(diff <(echo "$keys_before") <(echo "$keys_after") | grep '^[<>]' | head -n 20)"
[ -z "$(reg_value "$run_key" QuaveraTray)" ] || fail "the Run value is still there"
[ -z "$(reg_value "$approved_key" QuaveraTray)" ] || fail "the \"Startup apps\" switch is still there"
[ -n "$(reg_value "$run_key" OtherProgram)" ] || fail "another program's Run value went too"
! reg_key_exists "$own_key" || fail "$own_key is still there"
! reg_key_exists "$app_id_key" || fail "$app_id_key is still there"
! reg_key_exists "$product_key" || fail "$product_key is still there"
[ -z "$(uninstall_entries)" ] || fail "an Apps & features entry is still there"
echo "ok: no file, folder, shortcut, entry or value is left; the settings are"

echo "== without starting with Windows: ADDLOCAL=Everything"
msiexec /i "$(winepath -w "$msi")" ADDLOCAL=Everything /qn || fail "msiexec /i ADDLOCAL=Everything ended with $?"
check_files_are "$first_files"
[ -z "$(reg_value "$run_key" QuaveraTray)" ] || fail "ADDLOCAL=Everything still wrote the Run value"
msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x ended with $?"
[ "$(tree_of)" = "$tree_before" ] || fail "the second removal left files behind"
[ "$(keys_of)" = "$keys_before" ] || fail "the second removal left registry keys behind"
check_no_tray
echo "ok: installed without the Run value, and removed again"

echo "== over a portable copy that starts with Windows and runs"
portable="\"$(winepath -w "$first_files/quavera-tray.exe")\""
win reg add "$run_key" /v QuaveraTray /d "$portable" /f >/dev/null
timeout 600 wine "$(winepath -w "$first_files/quavera-tray.exe")" >/dev/null 2>&1 </dev/null &
portable_tray=$(one_tray_pid)
msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i over a portable copy ended with $?"
[ "$(reg_value "$run_key" QuaveraTray)" = "$portable" ] ||
  fail "the install took over the portable copy's Run value: $(reg_value "$run_key" QuaveraTray)"
msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x ended with $?"
[ "$(reg_value "$run_key" QuaveraTray)" = "$portable" ] || fail "the removal deleted the portable copy's Run value"
[ "$(one_tray_pid)" = "$portable_tray" ] || fail "the portable copy's companion was ended or joined by another"
echo "ok: the portable copy's companion ran on alone through install and removal"
win "$build/bin/tray_session_end.exe" >/dev/null || fail "the portable copy's companion did not end"
win reg delete "$run_key" /v QuaveraTray /f >/dev/null
check_no_tray
[ "$(tree_of)" = "$tree_before" ] || fail "the removal beside a portable copy left files behind"
echo "ok: the portable copy's Run value stays through install and removal"

echo "== a folder of the user's choice, kept by an upgrade"
custom='C:\Quavera Control Custom'
msiexec /i "$(winepath -w "$msi")" INSTALLDIR="$custom" /qn || fail "msiexec /i INSTALLDIR= ended with $?"
installed=$(winepath -u "$custom")
check_files_are "$first_files"
msiexec /i "$(winepath -w "$next_msi")" /qn || fail "msiexec /i of the next version ended with $?"
check_files_are "$work/next"
[ ! -e "$local_programs/QuaveraControl" ] || fail "the upgrade went to the default folder"
echo "ok: the upgrade stayed in $custom"
msiexec /x "$(winepath -w "$next_msi")" /qn || fail "msiexec /x ended with $?"
check_no_tray
[ "$(tree_of)" = "$tree_before" ] || fail "the removal from $custom left files behind"
[ "$(keys_of)" = "$keys_before" ] || fail "the removal from $custom left registry keys behind"
echo "ok: removed from there"
