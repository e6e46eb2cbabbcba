#!/bin/sh
# Runs inside the Debian 13 folder under xvfb-run (test-wine10.sh copies it there with the
# programs into /qc): the simulator, then quavera-tray with its media controls on and its
# hotkeys, for SECONDS in all: play, track changes and a seek through quavera-ctl, then the Next
# hotkey posted to the tray's window. The simulator's log is /qc/sim.log; each step is printed.
#   wine10-tray-session.sh SECONDS
set -u
seconds=$1
cd /qc || exit 2
printf '[hotkeys]\r\nenabled=yes\r\n[mediacontrols]\r\nenabled=yes\r\n' >tray.ini
rm -f sim.log
started=$(date +%s)
at() { echo "$(($(date +%s) - started)) s: $*"; }
ctl() { at "quavera-ctl $*: $(wine quavera-ctl.exe "$@" 2>&1 | tr -d '\r' | tr '\n' ' ')"; }

wine quavera-sim.exe --hidden --log 'Z:\qc\sim.log' &
sleep 8
wine quavera-tray.exe --settings 'Z:\qc\tray.ini' &
sleep 8
at "tray started"
ctl play-pause
sleep 8
ctl next
sleep 8
ctl seek 95
sleep 8
ctl next
sleep 4
held=$(wine tray-probe.exe free Ctrl+Alt+Right 2>&1 | tr -d '\r')
at "hotkey Ctrl+Alt+Right held by another program: ${held:-no}"
before=$(grep -c 'command PC_NEXT' sim.log)
wine tray-probe.exe next QuaveraTray
sleep 3
after=$(grep -c 'command PC_NEXT' sim.log)
at "Next hotkey posted: PC_NEXT in the simulator's log $before -> $after"
left=$((seconds - ($(date +%s) - started)))
[ "$left" -gt 0 ] && sleep "$left"
ctl stop
at "end"
wine tray-probe.exe ping QuaveraTray >/dev/null 2>&1 && at "the tray still answers"
wineserver -k
