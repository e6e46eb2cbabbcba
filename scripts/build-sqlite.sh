#!/usr/bin/env bash
# Builds SQLite, the listening history's database, from Debian's source package as a static
# library, once per flavour; later runs find it built and return at once:
#   build-sqlite.sh windows|host <install dir>
# windows: cross-built with mingw-w64 (posix), optimised. host: clang with the host suite's
# sanitizers and libFuzzer's coverage instrumentation. The source (`apt-get source sqlite3`,
# which scripts/bootstrap.sh makes possible) is fetched once into build/sqlite/source and made
# into its single-file form (tclsh) once; no copy of SQLite lives in the repository.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 windows|host <install dir>" >&2
  exit 2
fi
flavour=$1
prefix=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$prefix/lib/libsqlite3.a" ] && exit 0

sources=$root/build/sqlite/source
mkdir -p "$sources"
# Two build trees configured at once fetch and build one at a time.
exec 9>"$sources/.lock"
flock 9
[ -f "$prefix/lib/libsqlite3.a" ] && exit 0

# step LOG DESCRIPTION COMMAND...: on failure names the step and shows the end of its output.
step() {
  local log=$1 what=$2
  shift 2
  if ! "$@" >"$log" 2>&1; then
    echo "build-sqlite: $what failed; its output is in $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}

if ! ls -d "$sources"/sqlite3-*/ >/dev/null 2>&1; then
  echo "build-sqlite: fetching Debian's sqlite3 source package"
  step "$sources/fetch.log" "apt-get source sqlite3 (is scripts/bootstrap.sh run?)" \
    sh -c "cd '$sources' && apt-get source -q sqlite3"
fi
source_dir=$(ls -d "$sources"/sqlite3-*/ | head -n 1)
source_dir=${source_dir%/}

amalgamation=$root/build/sqlite/amalgamation
if [ ! -f "$amalgamation/sqlite3.c" ]; then
  echo "build-sqlite: making SQLite's single source file"
  rm -rf "$amalgamation"
  mkdir -p "$amalgamation"
  # The file is made by tools built and run here: with this machine's own compiler, whatever
  # the build tree that asked first compiles for (a release tree's is the cross compiler).
  step "$amalgamation.log" "making sqlite3.c (configure, make sqlite3.c: needs tclsh)" \
    env -u CFLAGS CC=cc sh -c "cd '$amalgamation' && '$source_dir/configure' --disable-tcl && make sqlite3.c"
fi

# What the history needs and nothing more: no extension loading (no code from outside files),
# double-quoted strings never taken as literals, and the threading left serialized.
options=(-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_THREADSAFE=1
         -DSQLITE_DEFAULT_FOREIGN_KEYS=1 -DSQLITE_OMIT_DEPRECATED)
case $flavour in
  windows)
    cc=x86_64-w64-mingw32-gcc-posix
    ar=x86_64-w64-mingw32-ar
    flags=(-O2) ;;
  host)
    cc=clang
    ar=ar
    flags=(-O1 -g -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer) ;;
  *)
    echo "build-sqlite: unknown flavour $flavour" >&2
    exit 2 ;;
esac

echo "build-sqlite: building SQLite ($flavour) once, into $prefix"
work=$root/build/sqlite/work-$flavour
rm -rf "$work"
mkdir -p "$work" "$prefix/lib" "$prefix/include"
step "$work.log" "the $flavour build" \
  "$cc" "${flags[@]}" "${options[@]}" -ffile-prefix-map="$amalgamation"=sqlite \
        -c "$amalgamation/sqlite3.c" -o "$work/sqlite3.o"
step "$work.log" "the $flavour library" "$ar" rcsD "$work/libsqlite3.a" "$work/sqlite3.o"
cp "$amalgamation/sqlite3.h" "$prefix/include/"
mv "$work/libsqlite3.a" "$prefix/lib/"
rm -rf "$work"
