#!/usr/bin/env bash
# quavera-tray driven as a user would: real keys and clicks (xdotool through the X server)
# with the simulated player, checked from the simulator's side. Wine's X11 driver has no
# system-wide key grab: a hotkey arrives only while a Wine window has the focus, so the keys
# are pressed with the focus on the simulator's window.
#   tray-input.sh BUILD_DIR SOURCE_DIR
# Uses the X server in DISPLAY; starts a private Xvfb when there is none.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
SIM_TITLE="Quavera Simulator"
TRAY_WINDOW="QuaveraTray"  # the companion's hidden window
NOTE_TITLE="Quavera tray"  # the companion's messages
WINE_TRAY="Wine System Tray" # where Wine shows the icons when no desktop tray runs
PANEL_TITLE="Quavera Control"
QUIET_SECONDS=1.5 # how long nothing must arrive for "does nothing"
DEFAULT_KEYS=(Ctrl+Alt+Space Ctrl+Alt+Right Ctrl+Alt+Left Ctrl+Alt+Up Ctrl+Alt+Down
  Ctrl+Alt+M Ctrl+Alt+S)

# Each default hotkey as xdotool presses it, the state field it changes, the field's value
# after it, and the line the simulator logs for the command it received. The simulator starts
# stopped on track 1 of 12 at volume 80, not muted.
HOTKEYS=(
  "ctrl+alt+space|SIM_STATE_PLAY_STATE|PS_PLAYING|command PC_PLAY 0"
  "ctrl+alt+Right|SIM_STATE_TRACK_NUMBER|2|command PC_NEXT 0"
  "ctrl+alt+Left|SIM_STATE_TRACK_NUMBER|1|command PC_PREVIOUS 0"
  "ctrl+alt+Up|SIM_STATE_VOLUME|85|command PC_SET_VOLUME 85"
  "ctrl+alt+Down|SIM_STATE_VOLUME|80|command PC_SET_VOLUME 80"
  "ctrl+alt+m|SIM_STATE_MUTE|1|command PC_MUTE 0"
  "ctrl+alt+s|SIM_STATE_PLAY_STATE|PS_STOPPED|command PC_STOP 0"
)

# Each transport item of the icon's menu by its letter, as above; they follow the hotkeys, so
# the player is stopped, on track 1 and muted.
MENU_ITEMS=(
  "p|SIM_STATE_PLAY_STATE|PS_PLAYING|command PC_PLAY 0"
  "n|SIM_STATE_TRACK_NUMBER|2|command PC_NEXT 0"
  "v|SIM_STATE_TRACK_NUMBER|1|command PC_PREVIOUS 0"
  "m|SIM_STATE_MUTE|0|command PC_MUTE 0"
  "s|SIM_STATE_PLAY_STATE|PS_STOPPED|command PC_STOP 0"
)

# shellcheck source=../../support/input-test-lib.sh
. "$source_dir/tests/support/input-test-lib.sh"
settings=tray.ini # in $work, where the programs run

commands_logged() { grep -c " command \| set mode " "$log" || true; }
window_exists() { helper qc-window.exe wait "$1" 0 >/dev/null; }
# The companion's messages: their number on the first line, then each one's text.
notes() { helper tray-probe.exe notes "$NOTE_TITLE"; }
note_count_is() { [ "$(notes | head -n 1)" = "$1" ]; }

# Starts the companion with the test's settings file; its pid in tray_pid.
start_tray() {
  "$run" "$bin/quavera-tray.exe" --settings "$settings" &
  tray_pid=$!
  pids+=("$tray_pid")
  helper qc-window.exe wait "$TRAY_WINDOW" 30000 >/dev/null || fail "the companion did not start"
  wait_until tray_icon_shown || fail "no icon in the notification area"
}

tray_icon_shown() { xdotool search --name "^$WINE_TRAY\$" >/dev/null 2>&1; }

stop_tray() { close_cleanly "$TRAY_WINDOW" "$tray_pid"; }

# xdotool, bounded: a wait of its own that never ends fails the test instead of hanging it.
xdo() { timeout 10 xdotool "$@" || fail "xdotool $* did not finish"; }

# Moves the pointer to the screen point $1 $2 and waits until it is there (--sync alone waits
# for ever when it already is).
pointer_to() {
  local X Y SCREEN WINDOW
  eval "$(xdo getmouselocation --shell)"
  [ "$X $Y" = "$1 $2" ] || xdo mousemove --sync "$1" "$2"
}

# The first X window titled $1, in `window`. A search fails when another window goes away while
# it runs (a panel that is closing, say), so a failed search is only a reason to look again.
window_titled() {
  window=$(timeout 10 xdotool search --name "^$1\$" 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}

# The screen position and size of the X window titled $1, as X, Y, WIDTH and HEIGHT.
geometry_of() {
  local window=
  wait_until window_titled "$1" || fail "no window \"$1\""
  xdo getwindowgeometry --shell "$window"
}

# The focus on the simulator's window, where Wine delivers the keys. Without a window manager
# the focus follows the pointer, so the pointer goes there too.
focus_simulator() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(geometry_of "$SIM_TITLE")"
  pointer_to $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdo windowfocus --sync "$WINDOW"
}

# Clicks the companion's icon, the first in Wine's tray window, with mouse button $1.
click_icon() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(geometry_of "$WINE_TRAY")"
  pointer_to $((X + 13)) $((Y + HEIGHT - 13))
  xdo click "$1"
}

menu_window() { xdotool search --onlyvisible --class quavera-tray 2>/dev/null | head -n 1; }
menu_shown() { [ -n "$(menu_window)" ]; }

# Right-clicks the icon until its menu shows: a companion just started may not have its icon
# in Wine's tray yet, where the last one's was.
open_menu() {
  local tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    click_icon 3
    WAIT_SECONDS=3 wait_until menu_shown && return 0
  done
  return 1
}

# Opens the icon's menu and picks the item with the letter $1 from the keyboard ("e s": the
# item s of the submenu e).
choose_from_menu() {
  open_menu || fail "right-clicking the icon showed no menu"
  xdo windowfocus --sync "$(menu_window)"
  # shellcheck disable=SC2086 # one key name each
  xdo key $1
}


press_hotkey() { focus_simulator; xdo key "$1"; }
click_icon_for() { click_icon 1; }

# Presses every default hotkey and checks that no command arrives.
check_keys_do_nothing() {
  local before row key
  before=$(commands_logged)
  focus_simulator
  for row in "${HOTKEYS[@]}"; do
    key=${row%%|*}
    xdo key "$key"
  done
  sleep "$QUIET_SECONDS"
  [ "$(commands_logged)" = "$before" ] || fail "$1: a hotkey still sent a command"
}

# The default keys that another program could not register now.
held_keys() { helper tray-probe.exe free "${DEFAULT_KEYS[@]}" || true; }

[ -n "${DISPLAY:-}" ] || start_private_xvfb
"$source_dir/scripts/wine-prefix.sh"
cd "$work"

"$run" "$bin/quavera-sim.exe" --log sim.log &
sim_pid=$!
pids+=("$sim_pid")
helper qc-window.exe wait "$SIM_TITLE" 30000 >/dev/null || fail "the simulator did not start"

echo "== the default hotkeys, the icon and its menu"
start_tray
[ "$(held_keys | wc -l)" = 7 ] || fail "the companion holds only: $(held_keys | tr '\n' ' ')"
for row in "${HOTKEYS[@]}"; do
  check_effect press_hotkey "$row"
done
check_effect click_icon_for "left-click|SIM_STATE_PLAY_STATE|PS_PLAYING|command PC_PLAY 0"
check_effect click_icon_for "left-click|SIM_STATE_PLAY_STATE|PS_PAUSED|command PC_PLAY 0"
check_effect choose_from_menu "s|SIM_STATE_PLAY_STATE|PS_STOPPED|command PC_STOP 0"
for row in "${MENU_ITEMS[@]}"; do
  check_effect choose_from_menu "$row"
done

echo "== the window keeps taking its messages while the player hangs"
# The probe hangs the player for 5 s, posts a hotkey and a click and tells how long the window
# took to answer after each; a menu choice follows while the player still hangs.
busy=$(helper tray-probe.exe busy "$TRAY_WINDOW") || fail "the busy probe failed: $busy"
choose_from_menu n
busy+=$'\n'"menu $(helper tray-probe.exe ping "$TRAY_WINDOW")"
while read -r what ms; do
  [ "$ms" -le 50 ] || fail "with the player hung, the window answered $ms ms after the $what"
done <<<"$busy"
echo "ok: with the player hung the window answered within 50 ms: $(echo "$busy" | tr '\n' ' ')"
sleep 5 # until the player answers again and what it was sent meanwhile is done

choose_from_menu a
wait_until window_exists "$PANEL_TITLE" || fail "Open panel showed no panel"
helper qc-window.exe close "$PANEL_TITLE" >/dev/null
echo "ok: Open panel started the panel"

choose_from_menu h
wait_until grep -q "^enabled=no" "$settings" || fail "turning Global hotkeys off was not saved"
check_keys_do_nothing "Global hotkeys turned off"
[ -z "$(held_keys)" ] || fail "keys still held with Global hotkeys off: $(held_keys | tr '\n' ' ')"
choose_from_menu h
wait_until grep -q "^enabled=yes" "$settings" || fail "turning Global hotkeys on was not saved"
check_effect press_hotkey "ctrl+alt+Right|SIM_STATE_TRACK_NUMBER|2|command PC_NEXT 0"
echo "ok: Global hotkeys off and on again, saved each time"

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
starts_with_windows() { timeout 30 wine reg query "$run_key" /v QuaveraTray >/dev/null 2>&1; }
# Windows' own "Startup apps" switch for the value, which an installer's repair leaves alone.
approved_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
switched_off() { timeout 30 wine reg query "$approved_key" /v QuaveraTray 2>/dev/null | tr -d '\r' | grep -q 'REG_BINARY *03'; }
choose_from_menu w
wait_until starts_with_windows || fail "Start with Windows left no Run value"
! switched_off || fail "Start with Windows on left Windows' Startup apps switch off"
choose_from_menu w
wait_until eval '! starts_with_windows' || fail "Start with Windows stayed on"
switched_off || fail "Start with Windows off left Windows' Startup apps switch on"
echo "ok: Start with Windows on and off, in the Run key and in Windows' Startup apps switch"

echo "== a second start"
"$run" "$bin/quavera-tray.exe" --settings "$settings" &
second_pid=$!
pids+=("$second_pid")
wait_until note_count_is 1 || fail "a second start said nothing"
notes | grep -q "already running" || fail "a second start said: $(notes | tail -n +2)"
helper qc-window.exe close "$NOTE_TITLE" >/dev/null
wait_until has_exited "$second_pid" || fail "the second start did not end"
has_exited "$tray_pid" && fail "a second start ended the first"
echo "ok: a second start says so and ends"

echo "== Exit"
choose_from_menu x
wait_until has_exited "$tray_pid" || fail "Exit did not end the companion"
[ -z "$(held_keys)" ] || fail "after Exit these keys are still held: $(held_keys | tr '\n' ' ')"
echo "ok: after Exit every key is free"

echo "== a third start while a refused second one's message is open"
start_tray
"$run" "$bin/quavera-tray.exe" --settings "$settings" &
second_pid=$!
pids+=("$second_pid")
wait_until note_count_is 1 || fail "a second start said nothing"
stop_tray
start_tray
note_count_is 1 || fail "with the first ended, a third start was refused as well"
helper qc-window.exe close "$NOTE_TITLE" >/dev/null
wait_until has_exited "$second_pid" || fail "the second start did not end"
has_exited "$tray_pid" && fail "the second start's end ended the third"
stop_tray
echo "ok: the refused start held nothing while its message was open"

echo "== a key another program holds"
rm -f "$settings"
"$run" "$bin/tray-probe.exe" hold Ctrl+Alt+M >"$work/holder.out" &
holder_pid=$!
pids+=("$holder_pid")
wait_until grep -q held "$work/holder.out" || fail "the test could not hold Ctrl+Alt+M"
start_tray
wait_until note_count_is 1 || fail "no message about the held key"
sleep "$QUIET_SECONDS"
note_count_is 1 || fail "the held key was told $(notes | head -n 1) times"
text=$(notes | tail -n +2)
[[ $text == *Ctrl+Alt+M* ]] || fail "the message does not name Ctrl+Alt+M: $text"
for key in "${DEFAULT_KEYS[@]}"; do
  [ "$key" = Ctrl+Alt+M ] || [[ $text != *"$key"* ]] || fail "the message names $key too: $text"
done
helper qc-window.exe close "$NOTE_TITLE" >/dev/null
check_effect press_hotkey "ctrl+alt+Left|SIM_STATE_TRACK_NUMBER|1|command PC_PREVIOUS 0"
check_effect press_hotkey "ctrl+alt+Up|SIM_STATE_VOLUME|85|command PC_SET_VOLUME 85"
echo "ok: the held key was told once, the others work"
stop_tray
kill "$holder_pid"

echo "== hotkeys off in the settings file"
printf '[hotkeys]\r\nenabled=no\r\n' >"$settings"
start_tray
check_keys_do_nothing "enabled=no"
stop_tray
echo "ok: with hotkeys off no key sends anything"

# The phone remote's port, a free one on this machine; the key is the test's own, put where the
# companion keeps it (the prefix user's application-data folder), the one there before kept.
remote_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("", 0)); print(s.getsockname()[1])')
key=$(python3 -c 'import secrets; print(secrets.token_hex(16))')
key_file=$(find "$WINEPREFIX/drive_c/users" -path '*/Public' -prune -o -type d -name Roaming -print | head -n 1)/QuaveraControl/web-token
[ -f "$key_file" ] && cp "$key_file" "$work/web-token.kept"
mkdir -p "$(dirname "$key_file")"
echo "$key" >"$key_file"

# The status of GET $1 from the remote through the loopback address (with the key $2 when
# given), or "none" when nothing answers. Never through a proxy.
http_status() {
  python3 - "http://127.0.0.1:$remote_port$1" "${2:-}" <<'EOF_PY'
import sys, urllib.error, urllib.request
request = urllib.request.Request(sys.argv[1])
if sys.argv[2]:
    request.add_header("Authorization", "Bearer " + sys.argv[2])
opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
try:
    print(opener.open(request, timeout=5).status)
except urllib.error.HTTPError as error:
    print(error.code)
except OSError:
    print("none")
EOF_PY
}
remote_answers() { [ "$(http_status /api/status "$key")" = 200 ]; }
# Free for a new listener; connections the remote closed may linger in TIME_WAIT, which
# SO_REUSEADDR lets a listener pass, but not another listener.
port_is_free() {
  python3 -c 'import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("", int(sys.argv[1]))); s.listen()' "$remote_port"
}
remote_settings() { printf '[remote]\r\nreach=%s\r\nport=%s\r\n' "$1" "$remote_port" >"$settings"; }

echo "== the phone remote, for phones on the network, from the settings file"
remote_settings network
start_tray
wait_until remote_answers || fail "the remote does not answer with the key: $(http_status /api/status "$key")"
[ "$(http_status /api/status)" = 401 ] || fail "without the key: $(http_status /api/status)"
[ "$(http_status /pair "$key")" = 200 ] || fail "the pairing page: $(http_status /pair "$key")"
check_effect press_hotkey "ctrl+alt+Right|SIM_STATE_TRACK_NUMBER|2|command PC_NEXT 0"
echo "ok: the remote came with the companion: 200 with the key, 401 without"

# Wine hands a web address to the first program of its Browsers setting: here one that only
# writes the address down.
browser_key='HKCU\Software\Wine\WineBrowser'
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/browser.log" >"$work/record-browser"
chmod +x "$work/record-browser"
timeout 30 wine reg add "$browser_key" /v Browsers /d "$work/record-browser" /f >/dev/null 2>&1 ||
  fail "the test could not set Wine's browser"
choose_from_menu "e s"
wait_until grep -q "^http://127.0.0.1:$remote_port/pair?token=$key" "$work/browser.log" ||
  fail "Show phone link opened: $(cat "$work/browser.log" 2>/dev/null)"
timeout 30 wine reg delete "$browser_key" /v Browsers /f >/dev/null 2>&1 || true
echo "ok: Show phone link opened the pairing page with the key"

choose_from_menu "e o"
wait_until grep -q "^reach=off" "$settings" || fail "Phone remote > Off was not saved"
wait_until port_is_free || fail "Phone remote > Off left port $remote_port held"
stop_tray
echo "ok: Phone remote > Off from the menu, saved, and the port free at once"

echo "== switched off in the settings file, then restarted"
remote_settings off
start_tray
[ "$(http_status /api/status "$key")" = none ] || fail "the remote still answers when off"
port_is_free || fail "port $remote_port is still held with the remote off"
stop_tray
echo "ok: with the remote off the port is free"

echo "== a port another program holds"
python3 -c 'import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("", int(sys.argv[1]))); s.listen(); print("held", flush=True); time.sleep(600)' \
  "$remote_port" >"$work/port-holder.out" &
port_holder_pid=$!
pids+=("$port_holder_pid")
wait_until grep -q held "$work/port-holder.out" || fail "the test could not hold port $remote_port"
remote_settings network
start_tray
wait_until note_count_is 1 || fail "no message about the held port"
text=$(notes | tail -n +2)
[[ $text == *"port $remote_port"* ]] || fail "the message does not name the port: $text"
helper qc-window.exe close "$NOTE_TITLE" >/dev/null
check_effect press_hotkey "ctrl+alt+Left|SIM_STATE_TRACK_NUMBER|1|command PC_PREVIOUS 0"
sleep "$QUIET_SECONDS"
note_count_is 0 || fail "the held port was told again: $(notes | tail -n +2)"
has_exited "$tray_pid" && fail "the companion ended over the held port"
stop_tray
kill "$port_holder_pid"
rm -f "$key_file"
[ -f "$work/web-token.kept" ] && cp "$work/web-token.kept" "$key_file"
echo "ok: the held port was told once, and the hotkeys still work"

echo "== Run Quavera, while no player runs"
helper qc-window.exe close "$SIM_TITLE" >/dev/null
wait_until has_exited "$sim_pid" || fail "the simulator did not end"
cp "$bin/quavera-sim.exe" quavera.exe # in the companion's folder of work, where the shell looks
start_tray
choose_from_menu r
wait_until window_exists "$SIM_TITLE" || fail "Run Quavera started no player"
helper qc-window.exe close "$SIM_TITLE" >/dev/null
wait_until eval '! window_exists "$SIM_TITLE"' || fail "the started player did not end"
stop_tray
echo "ok: Run Quavera started the player"
echo "the companion's keys, icon and menu reached the simulator"
