#!/usr/bin/env bash
# Installs the tools the build needs when they are missing. Quiet when all is
# there; says what failed otherwise. Safe to run any number of times.
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix)
have x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
have wine || need+=(wine)
have wine64 || [ -x /usr/lib/wine/wine64 ] || need+=(wine64)
[ -d /usr/share/wine/fonts ] || need+=(fonts-wine)
have Xvfb || need+=(xvfb)
have xauth || need+=(xauth)
have xdotool || need+=(xdotool)
have import || need+=(imagemagick)
have cmake || need+=(cmake)
have zip || need+=(zip)
have unzip || need+=(unzip)
have clang++ || need+=(clang)
[ -f /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ] \
  || ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
  || need+=(libclang-rt-dev)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
# quavera-web's HTTP and JSON libraries (header-only), and its browser test.
[ -f /usr/include/boost/beast.hpp ] || need+=(libboost1.81-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -x /usr/bin/python3 ] || need+=(python3)
/usr/bin/python3 -c 'import selenium' >/dev/null 2>&1 || need+=(python3-selenium)
have chromium || need+=(chromium)
have chromedriver || need+=(chromium-driver)
# The installer (wixl), its tables read back (msitools), its summary times set (olefile) and
# the winget manifests read back (yaml).
have wixl || need+=(wixl)
have msiinfo || need+=(msitools)
/usr/bin/python3 -c 'import olefile' >/dev/null 2>&1 || need+=(python3-olefile)
# Each program's version read from its version resource for the installer's File table (pefile);
# the release signed when a certificate is given, and its check's throwaway certificate.
/usr/bin/python3 -c 'import pefile' >/dev/null 2>&1 || need+=(python3-pefile)
have osslsigncode || need+=(osslsigncode)
have openssl || need+=(openssl)
/usr/bin/python3 -c 'import yaml' >/dev/null 2>&1 || need+=(python3-yaml)
# The pages' QR code library and the page audits come pinned from npm; QR codes are read back.
have node || need+=(nodejs)
have npm || need+=(npm)
have zbarimg || need+=(zbar-tools)
# TagLib is built from Debian's source package (scripts/build-taglib.sh): apt-get source needs
# dpkg-dev and a deb-src line for the archive the machine already uses; TagLib's Debian patches
# take utf8-cpp from libutfcpp-dev. Its tests make their media files with python3-mutagen.
have dpkg-source || need+=(dpkg-dev)
[ -f /usr/include/utf8cpp/utf8.h ] || need+=(libutfcpp-dev)
/usr/bin/python3 -c 'import mutagen' >/dev/null 2>&1 || need+=(python3-mutagen)
# SQLite is built from Debian's source package too (scripts/build-sqlite.sh); its single source
# file is made with tclsh.
have tclsh || need+=(tcl)
# Last.fm's requests are signed with MD5: on the host Nettle's (on Windows the system's BCrypt).
[ -f /usr/include/nettle/md5.h ] || need+=(nettle-dev)
source_list=/etc/apt/sources.list.d/qc-debian-source.sources
need_sources=
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_sources=yes
fi

[ ${#need[@]} -eq 0 ] && [ -z "$need_sources" ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
log=$(mktemp /tmp/qc-bootstrap.XXXXXX)
# step DESCRIPTION COMMAND...: on failure names the step and prints apt-get's own output.
step() {
  local description=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "bootstrap: $description failed ($*); apt-get's output (all of it in $log):" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}
if [ -n "$need_sources" ]; then
  # The same archive and release as the machine's own binary packages.
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "bootstrap: adding Debian's source packages ($codename) in $source_list"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | $sudo tee "$source_list" >/dev/null
fi
step "reading the package lists" $sudo apt-get update -q
if [ ${#need[@]} -gt 0 ]; then
  echo "bootstrap: installing ${need[*]}"
  step "installing ${need[*]}" $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
fi
rm -f "$log"
