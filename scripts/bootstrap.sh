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
have clang++ || need+=(clang)
[ -f /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ] \
  || ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
  || need+=(libclang-rt-dev)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)

[ ${#need[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${need[*]}"
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
log=$(mktemp)
if ! { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${need[@]}"; } >"$log" 2>&1; then
  echo "bootstrap: apt-get could not install: ${need[*]}" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
rm -f "$log"
