#!/usr/bin/env bash
# Builds TagLib, the tag library, from Debian's source package as a static library, once per
# flavour; later runs find it built and return at once:
#   build-taglib.sh windows|host <install dir>
# windows: cross-built with mingw-w64 (posix), optimised. host: clang with the host suite's
# sanitizers and libFuzzer's coverage instrumentation, for the host tests and the fuzzer.
# The source (`apt-get source taglib`, which scripts/bootstrap.sh makes possible) is fetched
# once into build/taglib/source; no copy of TagLib lives in the repository.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 windows|host <install dir>" >&2
  exit 2
fi
flavour=$1
prefix=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$prefix/lib/libtag.a" ] && exit 0

sources=$root/build/taglib/source
mkdir -p "$sources"
# Two build trees configured at once fetch and build one at a time.
exec 9>"$sources/.lock"
flock 9
[ -f "$prefix/lib/libtag.a" ] && exit 0

if ! ls -d "$sources"/taglib-*/ >/dev/null 2>&1; then
  echo "build-taglib: fetching Debian's taglib source package"
  if ! (cd "$sources" && apt-get source -q taglib >"$sources/fetch.log" 2>&1); then
    echo "build-taglib: apt-get source taglib failed (is scripts/bootstrap.sh run?):" >&2
    tail -n 20 "$sources/fetch.log" >&2
    exit 1
  fi
fi
source_dir=$(ls -d "$sources"/taglib-*/ | head -n 1)
source_dir=${source_dir%/}
# Debian's patches take utf8-cpp from libutfcpp-dev; only its own folder goes on the path.
common_flags="-I/usr/include/utf8cpp -ffile-prefix-map=$source_dir=taglib"

case $flavour in
  windows)
    flavour_args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
                  -DCMAKE_BUILD_TYPE=Release)
    flags="$common_flags" ;;
  host)
    flavour_args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                  -DCMAKE_BUILD_TYPE=Debug)
    flags="$common_flags -O1 -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer" ;;
  *)
    echo "build-taglib: unknown flavour $flavour" >&2
    exit 2 ;;
esac

work=$root/build/taglib/work-$flavour
rm -rf "$work"
echo "build-taglib: building TagLib ($flavour) once, into $prefix"
log=$work.log
if ! { cmake -S "$source_dir" -B "$work" "${flavour_args[@]}" \
         -DBUILD_SHARED_LIBS=OFF -DWITH_ZLIB=OFF -DBUILD_BINDINGS=OFF -DBUILD_TESTING=OFF \
         -DBUILD_EXAMPLES=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" &&
       cmake --build "$work" -j "${JOBS:-2}" && cmake --install "$work"; } >"$log" 2>&1; then
  echo "build-taglib: the $flavour build failed; its output is in $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
rm -rf "$work"
