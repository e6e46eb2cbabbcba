#!/usr/bin/env bash
# Checks the media controls against Wine 10's own class, an implementation independent of our
# stand-in: Debian 13 in a folder made by debootstrap (once, into build/debian13), its wine and
# xvfb, and in it the Windows build's quavera-tray (media controls on) beside quavera-sim for
# SECONDS, with play, track changes and a seek through quavera-ctl and the Next hotkey posted
# (scripts/wine10-tray-session.sh), under WINEDEBUG=trace+mediacontrol. Passes when the trace
# shows the controls enabled, the play state, the type, the title and the artist set and the
# display updated; the tray said once that the timeline is missing; the hotkey was held and
# reached the player; and nothing crashed. Prints the trace's counts, the tray's debugger lines
# and the session's steps either way:
#   test-wine10.sh [BUILD_DIR [SECONDS]]
# Needs root (debootstrap, chroot, mounts) and debootstrap; not part of `make test`.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
seconds=${2:-60}
programs=(quavera-tray.exe quavera-sim.exe quavera-ctl.exe tray-probe.exe)
folder=$root/build/debian13
suite=trixie
log_dir=$root/build/wine10
mkdir -p "$log_dir"
log=$log_dir/setup.log

for program in "${programs[@]}"; do
  if [ ! -f "$build/bin/$program" ]; then
    echo "test-wine10: $build/bin/$program is missing: build the targets quavera-tray," \
      "quavera-sim, quavera-ctl and tray-probe first" >&2
    exit 2
  fi
done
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
rm -rf "$folder/qc"
mkdir -p "$folder/qc"
for program in "${programs[@]}"; do
  cp "$build/bin/$program" "$folder/qc/"
done
cp "$root/scripts/wine10-tray-session.sh" "$folder/qc/session.sh"
trace=$log_dir/trace.log
session=$log_dir/session.out
echo "test-wine10: the tray for ${seconds} s under Wine $(chroot "$folder" wine --version 2>/dev/null || echo '?')"
set +e
# The prefix is made anew each run. Wine traces the calls it implements (trace), names those it
# takes as stubs (fixme), and shows debugger lines and crashes on its exception channel (seh).
chroot "$folder" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root WINEPREFIX=/root/wine10 \
  WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all,trace+mediacontrol,fixme+mediacontrol,warn+seh,err+seh \
  sh -c "rm -rf /root/wine10 && timeout $((seconds + 120)) xvfb-run -a sh /qc/session.sh $seconds" \
  >"$session" 2>"$trace"
status=$?
set -e
echo "== the session (exit $status)"
cat "$session"
echo "== the tray's debugger lines"
debugger_lines=$(grep -a 'OutputDebugStringW L"quavera' "$trace" | sed 's/.*OutputDebugStringW //' || true)
echo "${debugger_lines:-(none)}"
echo "== what Wine's class could not do"
grep -a "mediacontrol.*not implemented\|QueryInterface.*not implemented\|fixme:mediacontrol" "$trace" |
  sed 's/^[0-9a-f]*://; s/iface [0-9A-F]*/iface/; s/value [0-9A-F]*/value/' | sort | uniq -c || true

# calls_to NAME: the trace's lines for that method of Wine's classes, implemented or stub.
calls_to() { grep -acE ":mediacontrol:[a-z0-9_]*_$1[^A-Za-z]" "$trace" || true; }
missing=()
echo "== calls per method ($(grep -ac ':mediacontrol:' "$trace") trace lines in all, in $trace)"
for call in GetForWindow put_IsEnabled put_PlaybackStatus put_Type put_Title put_Artist \
  put_AlbumTitle put_TrackNumber put_Thumbnail Update add_ButtonPressed; do
  count=$(calls_to "$call")
  printf '%-20s %s\n' "$call" "$count"
  case $call in
    GetForWindow | put_IsEnabled | put_PlaybackStatus | put_Type | put_Title | put_Artist | Update)
      [ "$count" -gt 0 ] || missing+=("$call") ;;
  esac
done
problems=()
[ ${#missing[@]} -eq 0 ] || problems+=("not in the trace: ${missing[*]}")
timeline_lines=$(grep -c 'no timeline' <<<"$debugger_lines" || true)
[ "$timeline_lines" -eq 1 ] || problems+=("the missing timeline said $timeline_lines times, not once")
grep -q 'held by another program: Ctrl+Alt+Right' "$session" ||
  problems+=("the tray did not hold its Next hotkey")
if ! grep -qE "PC_NEXT in the simulator's log ([0-9]+) -> ([0-9]+)" "$session" ||
  ! sed -nE "s/.*PC_NEXT in the simulator's log ([0-9]+) -> ([0-9]+).*/\1 \2/p" "$session" |
  { read -r before after && [ "$after" -gt "$before" ]; }; then
  problems+=("the Next hotkey did not reach the player")
fi
grep -q 'the tray still answers' "$session" || problems+=("the tray did not answer at the end")
crashes=$(grep -acE 'Unhandled exception|err:seh' "$trace" || true)
[ "$crashes" -eq 0 ] || problems+=("$crashes exception lines in the trace")
[ "$status" -eq 0 ] || problems+=("the session ended with $status")
if [ ${#problems[@]} -gt 0 ]; then
  printf 'test-wine10: FAILED: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "test-wine10: passed"
