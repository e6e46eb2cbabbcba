#!/usr/bin/python3
"""quavera-tray's phone remote, beside the simulated player under Wine:
  - with the simulator playing, so that every read changes the status and goes out:
    the companion's processor time with the remote on and one event client, against the
    companion with the remote off and against quavera-web alone with one event client, read
    from /proc (Wine's GetProcessTimes does not report another process's time);
  - the companion with Windows' media controls on (the tests' stand-in class registered in the
    prefix, so that every call is made), against the companion with them off;
  - the status reads the simulator logs from the companion with the remote on over 30 s: one
    feed for the tooltip and the remote, so one read per refresh period;
  - the companion's hotkey-to-command time while 100 event clients are connected, against none
    (bench/TrayHotkeyBench.cpp posts the hotkeys);
  - the companion with ListenBrainz on (a stand-in server of the bench's own on loopback, which
    takes every listen, and the simulator playing tracks of 31 s, so a listen counts every 31 s
    and each track start sends its "playing now"), and with Last.fm on beside it (a stand-in
    of the same kind), against the companion with both off; all keep the history.
    tray-bench.py BUILD_DIR SOURCE_DIR [CPU_SECONDS]      (default 60)
Needs a DISPLAY (make bench gives one). Every client connects to the loopback address.
"""

import http.server
import json
import os
import subprocess
import sys
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
sys.path.insert(0, here)
import webrig  # noqa: E402
from importlib import import_module  # noqa: E402

web_bench = import_module("web-bench")

TRAY_WINDOW = "QuaveraTray"
EVENT_CLIENTS = 100
HOTKEY_ROUNDS = 200
READ_COUNT_SECONDS = 30
REFRESH_PERIOD_S = 0.5
ON_OFF_GOAL = 1.15
MEDIA_GOAL = 1.10
SCROBBLING_GOAL = 1.10
SHORTEST_COUNTED_S = 31
BENCH_TOKEN = "bench-token-not-a-secret"
# The bench's own stand-in takes any key, secret and session; none is a real one.
BENCH_LASTFM_KEY = "0123456789abcdef0123456789abcdef"
BENCH_LASTFM_SECRET = "fedcba9876543210fedcba9876543210"
BENCH_LASTFM_SESSION = "bench-session-not-a-secret"
CONTROLS_CLASSES = ("Windows.Media.SystemMediaTransportControls",
                    "Windows.Media.SystemMediaTransportControlsTimelineProperties",
                    "Windows.Storage.Streams.InMemoryRandomAccessStream",
                    "Windows.Storage.Streams.Buffer",
                    "Windows.Storage.Streams.RandomAccessStreamReference")
CLASSES_KEY = "HKLM\\Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\"


def start_tray(rig, reach, port, media="no", extra="", env=None):
    settings = os.path.join(rig.work, f"tray-{reach}-{media}-{len(extra)}.ini")
    with open(settings, "w", encoding="ascii") as file:
        file.write(f"[hotkeys]\nenabled=no\n[remote]\nreach={reach}\nport={port}\n"
                   f"[mediacontrols]\nenabled={media}\n{extra}")
    tray = rig.start("quavera-tray.exe", "--settings", settings, env=env)
    if rig.helper("qc-window.exe", "wait", TRAY_WINDOW, "30000")[0] != 0:
        raise webrig.RigError("the companion did not show its window")
    web = webrig.Web(tray, "127.0.0.1", port)
    if reach != "off" and not webrig.wait_until(lambda: web_answers(web)):
        raise webrig.RigError("the companion's remote does not answer")
    return tray, web


def stop_tray(rig, tray):
    rig.helper("qc-window.exe", "close", TRAY_WINDOW)
    if not webrig.wait_until(lambda: not tray.running(), seconds=10):
        tray.stop()


def web_answers(web):
    try:
        return web.request("GET", "/api/status", timeout=2).status == 200
    except OSError:
        return False


def with_event_clients(web, count, measure):
    streams = [web.events() for _ in range(count)]
    try:
        if not all(stream.next(10) for stream in streams):
            raise webrig.RigError("an event client got no first event")
        return measure()
    finally:
        for stream in streams:
            stream.close()


def register_stand_in_controls(rig, register):
    """The tests' stand-in for Windows' media controls in the prefix, or gone again."""
    dll = subprocess.run(["winepath", "-w", os.path.join(rig.build, "bin",
                                                         "qc-fake-media-controls.dll")],
                         env=rig.env, capture_output=True, text=True, check=True).stdout.strip()
    for name in CONTROLS_CLASSES:
        if register:
            for value, kind, data in (("DllPath", "REG_SZ", dll), ("ActivationType", "REG_DWORD",
                                      "0"), ("Threading", "REG_DWORD", "0")):
                subprocess.run(["wine", "reg", "add", CLASSES_KEY + name, "/v", value, "/t", kind,
                                "/d", data, "/f"], env=rig.env, capture_output=True, check=True)
        else:
            subprocess.run(["wine", "reg", "delete", CLASSES_KEY + name, "/f"], env=rig.env,
                           capture_output=True)


class StandInListenBrainz(http.server.ThreadingHTTPServer):
    """Takes every token and every listen, as ListenBrainz answers when all is well."""

    def __init__(self):
        super().__init__(("127.0.0.1", 0), self.Handler)
        self.listens = 0
        self.notices = 0
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def root(self):
        return f"http://127.0.0.1:{self.server_address[1]}/1"

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.answer({"code": 200, "valid": True, "user_name": "bench"})

        def do_POST(self):
            body = json.loads(self.rfile.read(int(self.headers["Content-Length"])))
            if body.get("listen_type") == "import":
                self.server.listens += len(body["payload"])
            self.server.notices += body.get("listen_type") == "playing_now"
            self.answer({"status": "ok"})

        def answer(self, body):
            data = json.dumps(body).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, *_):
            pass


class StandInLastFm(http.server.ThreadingHTTPServer):
    """Takes every scrobble and every "now playing", as Last.fm answers when all is well."""

    def __init__(self):
        super().__init__(("127.0.0.1", 0), self.Handler)
        self.scrobbles = 0
        self.notices = 0
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def root(self):
        return f"http://127.0.0.1:{self.server_address[1]}/2.0/"

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers["Content-Length"])
            fields = urllib.parse.parse_qs(self.rfile.read(length).decode())
            if fields.get("method") == ["track.scrobble"]:
                count = sum(1 for name in fields if name.startswith("timestamp["))
                self.server.scrobbles += count
                taken = [{"ignoredMessage": {"code": "0", "#text": ""}}] * count
                self.answer({"scrobbles": {"scrobble": taken if count > 1 else taken[0],
                                           "@attr": {"accepted": count, "ignored": 0}}})
            else:
                self.server.notices += 1
                self.answer({"nowplaying": {}})

        def answer(self, body):
            data = json.dumps(body).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, *_):
            pass


def keep_lastfm_session(rig):
    """The bench's session sealed where the companion looks for it; its file's Unix path."""
    appdata = subprocess.run(["wine", "cmd", "/c", "echo %APPDATA%"], env=rig.env,
                             capture_output=True, text=True, check=True).stdout.strip()
    path = appdata + "\\QuaveraControl\\lastfm.session"
    code, _, err = rig.helper("qc-secret-probe.exe", "keep", path, BENCH_LASTFM_SESSION)
    if code != 0:
        raise webrig.RigError(f"the bench's Last.fm session could not be kept: {err}")
    return subprocess.run(["winepath", "-u", path], env=rig.env, capture_output=True, text=True,
                          check=True).stdout.strip()


def play_short_tracks(rig):
    """A simulator playing tracks as short as may count, round and round."""
    playlist = os.path.join(rig.work, "short-tracks.txt")
    with open(playlist, "w", encoding="ascii") as file:
        for i in range(1, 5):
            file.write(f"C:\\Music\\short{i}.mp3|Short {i}|Bench Artist|{SHORTEST_COUNTED_S}\n")
    sim = rig.start_sim("--playlist", playlist)
    for command in (("repeat", "all"), ("play", "1")):
        if rig.ctl(*command)[0] != 0:
            raise webrig.RigError(f"quavera-ctl {' '.join(command)} failed")
    return sim


def scrobbling_shares(rig, port, cpu_seconds):
    """The companion's share with ListenBrainz on, with both services on and with both off, in
    two turns as shares_in_turn takes them, and what each server was sent."""
    listenbrainz, lastfm = StandInListenBrainz(), StandInLastFm()
    code, _, err = rig.helper("quavera-ctl.exe", "listenbrainz", "sign-in", "--base",
                              listenbrainz.root(), stdin_text=BENCH_TOKEN + "\n")
    if code != 0:
        raise webrig.RigError(f"quavera-ctl listenbrainz sign-in failed: {err}")
    session = keep_lastfm_session(rig)
    settings = {kind: f"[listenbrainz]\nenabled={lb}\nbase={listenbrainz.root()}\n[lastfm]\n"
                f"enabled={fm}\nkey={BENCH_LASTFM_KEY}\nsecret={BENCH_LASTFM_SECRET}\n"
                for kind, lb, fm in (("listenbrainz", "yes", "no"), ("both", "yes", "yes"),
                                     ("off", "no", "no"))}
    env = {"QC_TEST_LASTFM_ROOT": lastfm.root()}
    try:
        shares = {kind: 0.0 for kind in settings}
        for kind in ("listenbrainz", "both", "off", "off", "both", "listenbrainz"):
            tray = start_tray(rig, "off", port, extra=settings[kind], env=env)[0]
            shares[kind] += web_bench.core_share(tray.pid, cpu_seconds / 2) / 2
            stop_tray(rig, tray)
        return shares, listenbrainz, lastfm
    finally:
        rig.ctl("listenbrainz", "sign-out")
        if os.path.exists(session):
            os.remove(session)
        listenbrainz.shutdown()
        lastfm.shutdown()


def share_with_stand_in_controls(rig, port, seconds):
    register_stand_in_controls(rig, True)
    try:
        tray, _ = start_tray(rig, "off", port, media="yes")
        share = web_bench.core_share(tray.pid, seconds)
        stop_tray(rig, tray)
        return share
    finally:
        register_stand_in_controls(rig, False)


def share_with_remote(rig, port, seconds):
    tray, web = start_tray(rig, "local", port)
    share = with_event_clients(web, 1, lambda: web_bench.core_share(tray.pid, seconds))
    stop_tray(rig, tray)
    return share


def share_plain(rig, port, seconds):
    tray, _ = start_tray(rig, "off", port)
    share = web_bench.core_share(tray.pid, seconds)
    stop_tray(rig, tray)
    return share


def shares_in_turn(rig, port, cpu_seconds):
    """Each kind of companion's share over cpu_seconds, taken as two halves in the order
    A B C C B A, so that a drift of the machine over the run weighs on all of them alike."""
    kinds = {"on": share_with_remote, "off": share_plain, "media": share_with_stand_in_controls}
    shares = {kind: 0.0 for kind in kinds}
    for kind in ("on", "off", "media", "media", "off", "on"):
        shares[kind] += kinds[kind](rig, port, cpu_seconds / 2) / 2
    return shares


def reads_over(sim, seconds):
    before = sim.status_reads()
    time.sleep(seconds)
    return sim.status_reads() - before


def hotkey_times(rig):
    code, out, err = rig.helper(os.path.join("..", "bench", "tray_hotkey_bench.exe"),
                                str(HOTKEY_ROUNDS))
    if code != 0:
        raise webrig.RigError(f"tray_hotkey_bench failed: {err}")
    return [float(figure) for figure in out.split()]


def main():
    cpu_seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    rig = webrig.Rig(sys.argv[1], sys.argv[2])
    webrig.allow_open_files(EVENT_CLIENTS)
    try:
        sim = rig.start_sim()
        port = webrig.free_port()
        tray, web = start_tray(rig, "local", port)
        # Playing, so the status changes every read and goes out to every event client.
        if web.command("play", 1).status != 200:
            raise webrig.RigError("the companion's remote did not start the player")
        reads = reads_over(sim, READ_COUNT_SECONDS)
        quiet = hotkey_times(rig)
        crowded = with_event_clients(web, EVENT_CLIENTS, lambda: hotkey_times(rig))
        stop_tray(rig, tray)
        shares = shares_in_turn(rig, port, cpu_seconds)
        on, off, media = shares["on"], shares["off"], shares["media"]
        sim.stop()
        rig.wait_for_no_player()
        play_short_tracks(rig)
        scrobbling, listenbrainz, lastfm = scrobbling_shares(rig, port, cpu_seconds)
        alone = rig.start_web()
        web_alone = with_event_clients(alone, 1,
                                       lambda: web_bench.core_share(alone.pid, cpu_seconds))
        print(f"processor time beside the playing simulator ({cpu_seconds} s each in two turns, "
              "share of one core)")
        print(f"  quavera-tray, remote on, 1 event client: {on:.2f} % (no goal)")
        print(f"  quavera-tray, remote off:                {off:.2f} % (no goal)")
        print(f"  quavera-web alone, 1 event client:       {web_alone:.2f} % (no goal)")
        print(f"  quavera-tray, media controls on:         {media:.2f} % (stand-in class)")
        print(f"  remote on against off: {on / off:.2f}x (goal: at most {ON_OFF_GOAL:.2f}x)")
        print(f"  media controls on against off: {media / off:.2f}x (goal: at most "
              f"{MEDIA_GOAL:.2f}x)")
        print(f"  quavera-tray, ListenBrainz on:           {scrobbling['listenbrainz']:.2f} % "
              f"({SHORTEST_COUNTED_S} s tracks)")
        print(f"  quavera-tray, ListenBrainz and Last.fm on: {scrobbling['both']:.2f} %")
        print(f"  quavera-tray, both services off:         {scrobbling['off']:.2f} %")
        print(f"    sent to ListenBrainz: {listenbrainz.listens} listens, {listenbrainz.notices} "
              f"playing-now notices; to Last.fm: {lastfm.scrobbles} scrobbles, {lastfm.notices} "
              "now-playing notices")
        print(f"  ListenBrainz on against off: "
              f"{scrobbling['listenbrainz'] / scrobbling['off']:.2f}x (goal: at most "
              f"{SCROBBLING_GOAL:.2f}x)")
        print(f"  both services on against off: {scrobbling['both'] / scrobbling['off']:.2f}x "
              f"(goal: at most {SCROBBLING_GOAL:.2f}x)")
        print(f"status reads from quavera-tray with the remote on over {READ_COUNT_SECONDS} s: "
              f"{reads} ({reads * REFRESH_PERIOD_S / READ_COUNT_SECONDS:.2f} per refresh period; "
              "goal: 1)")
        print(f"hotkey to command through quavera-tray, {HOTKEY_ROUNDS} rounds, while playing")
        print(f"  no event clients:    median {quiet[0]:.2f} ms, worst {quiet[1]:.2f} ms (no goal)")
        print(f"  {EVENT_CLIENTS} event clients:   median {crowded[0]:.2f} ms, worst "
              f"{crowded[1]:.2f} ms (no goal)")
    finally:
        rig.close()


if __name__ == "__main__":
    main()
