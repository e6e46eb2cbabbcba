#!/usr/bin/env bash
# Fetches the Windows Runtime headers of Windows' media controls, once, from Debian 13's
# mingw-w64-common (headers only, architecture all), which the cross compiler of Debian 12
# lacks; later runs find them and return at once:
#   fetch-winrt-headers.sh <folder>
# apt runs with a configuration of its own (sources list, package lists, cache under
# <folder>/apt), so the machine's own apt sources and state stay as they are. Only the WinRT
# headers (the media and stream declarations and what they include of the runtime's own) go into
# <folder>/include, to be searched ahead of the system's; the rest of the package is not kept.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <folder>" >&2
  exit 2
fi
folder=$(realpath -m "$1")
include=$folder/include
package=mingw-w64-common
suite=trixie
roots=(windows.media.h systemmediatransportcontrolsinterop.h windows.storage.streams.h)
# What a complete fetch wrote; a changed list of roots fetches again.
stamp="$package $suite ${roots[*]}"
complete() { [ "$(cat "$include/.complete" 2>/dev/null)" = "$stamp" ]; }
complete && exit 0

mkdir -p "$folder"
# Two build trees configured at once fetch one at a time.
exec 9>"$folder/.lock"
flock 9
complete && exit 0

apt_dir=$folder/apt
rm -rf "$apt_dir" "$include"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/download" "$include"
printf 'deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian %s main\n' \
  "$suite" >"$apt_dir/sources.list"
apt_options=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::State::Status=/dev/null
             -o Dir::Cache="$apt_dir/cache" -o Acquire::Languages=none
             -o APT::Sandbox::User=root -q)
log=$apt_dir/fetch.log
: >"$log"

# step DESCRIPTION COMMAND...: on failure names the step and the package and prints the output.
step() {
  local description=$1
  shift
  echo "== $description: $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "fetch-winrt-headers: $description failed for $package ($suite); the output (all of it in $log):" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

echo "fetch-winrt-headers: fetching $package from Debian $suite (headers only)"
step "reading Debian $suite's package list" apt-get "${apt_options[@]}" update
step "downloading the package" \
  sh -c 'cd "$1" && shift && apt-get "$@"' sh "$apt_dir/download" "${apt_options[@]}" download "$package"
deb=$(ls "$apt_dir"/download/"$package"_*_all.deb)
step "unpacking the package" dpkg-deb -x "$deb" "$apt_dir/unpacked"
source_include=$apt_dir/unpacked/usr/share/mingw-w64/include

# The roots and, followed through their includes, the runtime's own headers: the windows.*
# namespaces and the base declarations they build on. Win32 headers (windows.h, ole2.h, rpc.h)
# stay the system's.
is_winrt_header() {
  case $1 in
    windows.*.h | *interop.h | inspectable.h | eventtoken.h | hstring.h | activation.h | \
      asyncinfo.h | windowscontracts.h | ivectorchangedeventargs.h) return 0 ;;
  esac
  return 1
}
pending=("${roots[@]}")
declare -A copied=()
while [ ${#pending[@]} -gt 0 ]; do
  header=${pending[0]}
  pending=("${pending[@]:1}")
  [ -n "${copied[$header]:-}" ] && continue
  if [ ! -f "$source_include/$header" ]; then
    echo "fetch-winrt-headers: $package ($suite) has no $header" >&2
    exit 1
  fi
  copied[$header]=1
  cp "$source_include/$header" "$include/"
  for included in $(sed -n 's/^#include <\([^>]*\)>.*/\1/p' "$source_include/$header"); do
    is_winrt_header "$included" && pending+=("$included")
  done
done
rm -rf "$apt_dir/unpacked" "$apt_dir/download" "$apt_dir/cache" "$apt_dir/lists"
echo "$stamp" >"$include/.complete"
