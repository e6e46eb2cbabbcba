#!/usr/bin/env bash
# Checks the media controls against Wine 10's own class, an implementation independent of our
# stand-in: Debian 13 in a folder made by debootstrap (once, into build/debian13), its wine and
# xvfb, and in it the Windows build's probe (a scripted session through the publisher) under
# WINEDEBUG=trace+mediacontrol. Passes when the trace shows the controls enabled, the play
# state, the type, the title and the artist set and the display updated, and the probe ran to
# its end; prints the trace's lines and the probe's debugger lines either way:
#   test-wine10.sh [BUILD_DIR [SECONDS]]
# Needs root (debootstrap, chroot, mounts) and debootstrap; not part of `make test`.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
seconds=${2:-60}
probe=$build/tests/win/mediacontrols/media-controls-probe.exe
folder=$root/build/debian13
suite=trixie
log_dir=$root/build/wine10
mkdir -p "$log_dir"
log=$log_dir/setup.log

if [ ! -f "$probe" ]; then
  echo "test-wine10: $probe is missing: build the target media-controls-probe first" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "test-wine10: debootstrap and chroot need root" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null 2>&1; then
  echo "test-wine10: debootstrap is missing (apt-get install debootstrap)" >&2
  exit 2
fi

# step DESCRIPTION COMMAND...: on failure names the step and prints its output.
step() {
  local description=$1
  shift
  echo "== $description: $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "test-wine10: $description failed; its output (all of it in $log):" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" 2>/dev/null || true
  done
}
trap unmount_all EXIT
mount_into() { # mount_into TARGET MOUNT-ARGS...
  local target=$folder$1
  shift
  mkdir -p "$target"
  step "mounting $target" mount "$@" "$target"
  mounted+=("$target")
}

: >"$log"
if [ ! -f "$folder/.qc-ready" ]; then
  rm -rf "$folder"
  echo "test-wine10: making Debian $suite in $folder (once; a few minutes)"
  step "debootstrap of Debian $suite" debootstrap --variant=minbase "$suite" "$folder" http://deb.debian.org/debian
  mount_into /proc -t proc proc
  mount_into /dev --bind /dev
  step "reading Debian $suite's package lists" chroot "$folder" apt-get update -q
  step "installing wine, xvfb and xauth in Debian $suite" chroot "$folder" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends wine wine64 xvfb xauth
  unmount_all
  mounted=()
  touch "$folder/.qc-ready"
fi

mount_into /proc -t proc proc
mount_into /dev --bind /dev
mount_into /dev/shm -t tmpfs tmpfs
mkdir -p "$folder/qc"
cp "$probe" "$folder/qc/"
trace=$log_dir/trace.log
echo "test-wine10: the probe for ${seconds} s under Wine $(chroot "$folder" wine --version 2>/dev/null || echo '?')"
set +e
# The prefix is made anew each run. Wine traces the calls it implements (trace), names those it
# takes as stubs (fixme), and shows debugger lines on its exception channel (warn+seh).
chroot "$folder" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root WINEPREFIX=/root/wine10 \
  WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all,trace+mediacontrol,fixme+mediacontrol,warn+seh \
  sh -c "rm -rf /root/wine10 && timeout $((seconds + 120)) xvfb-run -a wine /qc/media-controls-probe.exe $seconds" \
  >"$log_dir/probe.out" 2>"$trace"
status=$?
set -e
echo "== the probe's output (exit $status)"
cat "$log_dir/probe.out"
echo "== its debugger lines"
grep -a 'OutputDebugStringW L"quavera media controls' "$trace" | sed 's/.*OutputDebugStringW //' || echo "(none)"
echo "== what Wine's class could not do"
grep -a "mediacontrol.*not implemented" "$trace" | sed 's/^[0-9a-f]*://' | sort | uniq -c || true

# calls_to NAME: the trace's lines for that method of Wine's classes, implemented or stub.
calls_to() { grep -acE ":mediacontrol:[a-z0-9_]*_$1[^A-Za-z]" "$trace" || true; }
missing=()
echo "== calls per method ($(grep -ac ':mediacontrol:' "$trace") trace lines in all, in $trace)"
for call in GetForWindow put_IsEnabled put_PlaybackStatus put_Type put_Title put_Artist \
  put_AlbumTitle put_TrackNumber put_Thumbnail Update add_ButtonPressed; do
  count=$(calls_to "$call")
  printf '%-20s %s\n' "$call" "$count"
  case $call in
    put_IsEnabled | put_PlaybackStatus | put_Type | put_Title | put_Artist | Update)
      [ "$count" -gt 0 ] || missing+=("$call") ;;
  esac
done
if [ "$status" -ne 0 ] || ! grep -q '^done' "$log_dir/probe.out" || [ ${#missing[@]} -gt 0 ]; then
  echo "test-wine10: FAILED (probe exit $status; not in the trace: ${missing[*]:-nothing})" >&2
  exit 1
fi
echo "test-wine10: passed"
