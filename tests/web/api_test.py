#!/usr/bin/python3
"""quavera-web's API end to end: the simulated player and quavera-web under Wine as separate
processes, the client on the Linux side over loopback. Each command's effect is checked in the
simulator's own state and log, every answer against what quavera-ctl says of the same player.
    api_test.py BUILD_DIR SOURCE_DIR [unittest options]
"""

import os
import shutil
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webrig  # noqa: E402

INTERVAL_MS = 500
TIMEOUT_MS = 300
EVENT_BOUND_S = (INTERVAL_MS + 100) / 1000
MANY_CLIENTS = 100

STATUS_FIELDS = ("file", "title", "artist", "track", "tracks", "state", "position", "length",
                 "position_ms", "length_ms", "volume", "mute", "repeat", "random", "media",
                 "drive", "version", "album", "album_artist", "year", "album_track", "cover")

# A play list whose texts need escaping in JSON and converting from the ANSI code page to UTF-8.
PLAY_LIST = (
    ("C:\\Music\\Caf\u00e9\\01 Se\u00f1al.mp3", 'Se\u00f1al "live"', "Bj\u00f6rk & Co", 200),
    ("C:\\Music\\Plain\\02 Second.mp3", "Second", "Plain Band", 180),
    ("C:\\Music\\Plain\\03 Third.mp3", "Third", "Plain Band", 150),
    ("C:\\Music\\Plain\\04 Fourth.mp3", "Fourth", "Plain Band", 240),
    ("C:\\Music\\Plain\\05 Fifth.mp3", "Fifth", "Plain Band", 120),
)

# Each command in turn against a fresh simulator: the request, the state field it changes (a
# SIM_STATE_ name without the prefix), the field's value afterwards (or a function of its value
# before), the line the simulator logs for it (exactly once), and a field of the answered status
# with its value.
toggled = lambda before: 1 - before  # noqa: E731
one_more = lambda before: before + 1  # noqa: E731
COMMANDS = (
    ("play-pause", None, "PLAY_STATE", "PS_PLAYING", "command PC_PLAY 0", ("state", "Playing")),
    ("play-pause", None, "PLAY_STATE", "PS_PAUSED", "command PC_PLAY 0", ("state", "Paused")),
    ("stop", None, "PLAY_STATE", "PS_STOPPED", "command PC_STOP 0", ("state", "Stopped")),
    ("next", None, "TRACK_NUMBER", 2, "command PC_NEXT 0", ("track", 2)),
    ("previous", None, "TRACK_NUMBER", 1, "command PC_PREVIOUS 0", ("track", 1)),
    ("play", 4, "TRACK_NUMBER", 4, "command PC_PLAY 4", ("track", 4)),
    ("play", "3", "TRACK_NUMBER", 3, "command PC_PLAY 3", ("title", "Third")),
    ("stop", None, "PLAY_STATE", "PS_STOPPED", "command PC_STOP 0", ("position_ms", 0)),
    ("seek", 95, "POSITION_MS", 95000, "command PC_SEEK 95", ("position", "1:35")),
    ("ff", None, "POSITION_MS", 100000, "command PC_FAST_FORWARD 0", ("position_ms", 100000)),
    ("rewind", None, "POSITION_MS", 95000, "command PC_REWIND 0", ("position_ms", 95000)),
    ("seek", "0", "POSITION_MS", 0, "command PC_SEEK 0", ("position_ms", 0)),
    ("volume", 40, "VOLUME", 40, "command PC_SET_VOLUME 40", ("volume", 40)),
    ("volume", "0", "VOLUME", 0, "command PC_SET_VOLUME 0", ("volume", 0)),
    ("volume", 100, "VOLUME", 100, "command PC_SET_VOLUME 100", ("volume", 100)),
    ("mute", "toggle", "MUTE", 1, "command PC_MUTE 0", ("mute", "on")),
    ("mute", "off", "MUTE", 0, "command PC_MUTE 0", ("mute", "off")),
    ("mute", "on", "MUTE", 1, "command PC_MUTE 0", ("mute", "on")),
    ("repeat", "all", "REPEAT", 2, "command PC_SET_REPEAT 3", ("repeat", "all")),
    ("repeat", "this", "REPEAT", 1, "command PC_SET_REPEAT 2", ("repeat", "this")),
    ("repeat", "off", "REPEAT", 0, "command PC_SET_REPEAT 1", ("repeat", "off")),
    ("random", "on", "RANDOM", 1, "command PC_SET_RANDOM 2", ("random", "on")),
    ("random", "program", "RANDOM", 2, "command PC_SET_RANDOM 3", ("random", "program")),
    ("random", "off", "RANDOM", 0, "command PC_SET_RANDOM 1", ("random", "off")),
    ("drive", "D", "CURRENT_DRIVE", ord("D"), "command PC_SELECT_DRIVE 68", ("drive", "D:")),
    ("drive", "c", "CURRENT_DRIVE", ord("C"), "command PC_SELECT_DRIVE 67", ("drive", "C:")),
    ("mode", "disc", "MEDIA_MODE", "MEDIA_DISC", "set mode 2 (disc)", ("media", "disc")),
    ("mode", "file", "MEDIA_MODE", "MEDIA_FILE", "set mode 3 (file)", ("media", "file")),
    ("open", None, "OPEN_COUNT", one_more, "command PC_OPEN 0", None),
    ("eject", None, "EJECT_COUNT", one_more, "command PC_EJECT 0", None),
    ("minimize-restore", None, "MAIN_ICONIC", toggled, "command PC_MINIMIZE_RESTORE 0", None),
    ("tray-restore", None, "MAIN_VISIBLE", toggled, "command PC_TRAY_RESTORE 0", None),
)

# Bodies refused with 400 before anything reaches the player.
BAD_BODIES = (
    ("not JSON", b"next"),
    ("empty", b""),
    ("an array", b'["next"]'),
    ("a string", b'"next"'),
    ("no command", b"{}"),
    ("a number as command", b'{"command":5}'),
    ("an unknown command", b'{"command":"fly"}'),
    ("a volume over 100", b'{"command":"volume","value":101}'),
    ("a negative volume", b'{"command":"volume","value":-1}'),
    ("a volume with a fraction", b'{"command":"volume","value":40.5}'),
    ("a volume in words", b'{"command":"volume","value":"forty"}'),
    ("no volume", b'{"command":"volume"}'),
    ("play entry 0", b'{"command":"play","value":0}'),
    ("play entry 65536", b'{"command":"play","value":65536}'),
    ("seek to 65536", b'{"command":"seek","value":65536}'),
    ("seek to digits and letters", b'{"command":"seek","value":"9x"}'),
    ("an unknown mute value", b'{"command":"mute","value":"maybe"}'),
    ("an unknown repeat value", b'{"command":"repeat","value":"sometimes"}'),
    ("an unknown random value", b'{"command":"random","value":"always"}'),
    ("an unknown mode", b'{"command":"mode","value":"tape"}'),
    ("two drive letters", b'{"command":"drive","value":"DE"}'),
    ("a digit as drive", b'{"command":"drive","value":"1"}'),
    ("a truncated object", b'{"command":"next"'),
)

# What each read-only route answers: the path, the media type it starts with, and for the
# player's routes the quavera-ctl command whose answer says the same.
PAGES = (
    ("/", "text/html"),
    ("/remote.js", "text/javascript"),
    ("/style.css", "text/css"),
    ("/overlay", "text/html"),
    ("/overlay.js", "text/javascript"),
)
WRONG_ROUTES = (
    ("GET", "/nothing-here", 404),
    ("GET", "/api/nothing", 404),
    ("GET", "/api/command", 405),
    ("POST", "/api/status", 405),
    ("DELETE", "/", 405),
    ("PUT", "/api/events", 405),
)
CONTENT_SECURITY_POLICY = ("default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; "
                           "base-uri 'none'; form-action 'none'")


def rig():
    return webrig.current_rig()


def write_play_list(folder):
    path = os.path.join(folder, "web-test-playlist.txt")
    with open(path, "wb") as file:
        for entry in PLAY_LIST:
            file.write(("|".join(str(part) for part in entry) + "\r\n").encode("cp1252"))
    return path


def ctl_json(*arguments):
    code, out, err = rig().ctl(*arguments)
    if code != 0:
        raise webrig.RigError(f"quavera-ctl {' '.join(arguments)} failed: {err}")
    return out


class PlayerTestCase(unittest.TestCase):
    """A fresh simulator with the test play list and quavera-web beside it, per class."""

    web_arguments = ("--interval", str(INTERVAL_MS), "--timeout", str(TIMEOUT_MS))

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(rig().stop_all)
        cls.sim = rig().start_sim("--playlist", write_play_list(rig().work))
        cls.web = rig().start_web(*cls.web_arguments)

    def wait_for_status(self, predicate, seconds=5):
        def matching():
            status = self.web.status()
            return status if predicate(status) else None

        status = webrig.wait_until(matching, seconds)
        self.assertIsNotNone(status, "the status never showed the change")
        return status


class CommandTest(PlayerTestCase):
    def test_every_command_reaches_the_player_once_and_answers_the_new_status(self):
        for command, value, field, expected, line, answered in COMMANDS:
            field = "SIM_STATE_" + field
            with self.subTest(command=command, value=value):
                before = rig().state(field)
                want = expected(before) if callable(expected) else rig().number(expected)
                self.assertNotEqual(before, want, f"{field} is already {want}")
                sent = self.sim.count(line)
                answer = self.web.command(command, value)
                self.assertEqual(answer.status, 200, answer)
                self.assertEqual(tuple(answer.json()), STATUS_FIELDS)
                if answered:
                    self.assertEqual(answer.json()[answered[0]], answered[1], answer.json())
                self.assertTrue(webrig.wait_until(lambda: rig().state(field) == want, 5),
                                f"{field} is {rig().state(field)}, not {want}")
                time.sleep(0.3)  # a second message would come right behind the first
                self.assertEqual(self.sim.count(line) - sent, 1, f'"{line}" not logged once')
        self.assertEqual(rig().state("SIM_STATE_REFUSED_COUNT"), 0, "a message the player refused")

    def test_pipelined_commands_reach_the_player_in_their_order(self):
        volumes = (11, 12, 13, 14, 15)
        requests = b"".join(
            f"POST /api/command HTTP/1.1\r\nHost: {self.web.authority}\r\n"
            f"Content-Type: application/json\r\nContent-Length: {len(body)}\r\n\r\n{body}"
            .encode() for body in (f'{{"command":"volume","value":{v}}}' for v in volumes))
        with self.web.connect() as connection:
            connection.sendall(requests)
            answers = b""
            while answers.count(b"HTTP/1.1 200 ") < len(volumes):
                chunk = connection.recv(65536)
                self.assertTrue(chunk, f"the server closed after {answers.count(b'HTTP/1.1')}")
                answers += chunk
        sent = [int(text.split()[-1]) for _, text in self.sim.log_lines()
                if text.startswith("command PC_SET_VOLUME ")]
        self.assertEqual(sent[-len(volumes):], list(volumes))
        self.assertEqual(rig().state("SIM_STATE_VOLUME"), volumes[-1])

    def test_a_bad_body_or_value_is_refused_and_nothing_is_sent(self):
        commands = rig().state("SIM_STATE_COMMAND_COUNT")
        refused = rig().state("SIM_STATE_REFUSED_COUNT")
        for name, body in BAD_BODIES:
            with self.subTest(body=name):
                answer = self.web.request("POST", "/api/command", body,
                                          {"Content-Type": "application/json"})
                self.assertEqual(answer.status, 400, answer)
                self.assertIsInstance(answer.json().get("error"), str)
        self.assertEqual(rig().state("SIM_STATE_COMMAND_COUNT"), commands)
        self.assertEqual(rig().state("SIM_STATE_REFUSED_COUNT"), refused)


class RouteTest(PlayerTestCase):
    def test_the_player_routes_say_what_quavera_ctl_says(self):
        tracks = [line.split(". ", 1)[1] for line in ctl_json("tracks").splitlines()]
        drives = [{"drive": line[2:], "current": line[0] == "*"}
                  for line in ctl_json("drives").splitlines()]
        version = ctl_json("version").strip()
        for path, expected in (("/api/tracks", {"tracks": tracks}),
                               ("/api/drives", {"drives": drives}),
                               ("/api/version", {"version": version})):
            with self.subTest(path=path):
                answer = self.web.request("GET", path)
                self.assertEqual(answer.status, 200, answer)
                self.assertTrue(answer.header("Content-Type").startswith("application/json"))
                self.assertEqual(answer.header("Cache-Control"), "no-store")
                self.assertEqual(answer.json(), expected)
        self.assertEqual(len(tracks), len(PLAY_LIST))

    def test_a_track_list_entry_plays_with_its_number(self):
        entries = self.web.request("GET", "/api/tracks").json()["tracks"]
        for number in (len(entries), 1):
            with self.subTest(entry=number):
                status = self.web.command("play", number).json()
                self.assertEqual(status["track"], number)
                self.assertIn(status["title"], entries[number - 1])
        self.web.command("stop")

    def test_the_pages_are_served_with_their_policy(self):
        for path, media_type in PAGES:
            with self.subTest(path=path):
                answer = self.web.request("GET", path)
                self.assertEqual(answer.status, 200, answer)
                self.assertTrue(answer.header("Content-Type").startswith(media_type),
                                answer.header("Content-Type"))
                self.assertGreater(len(answer.body), 0)
                if media_type == "text/html":
                    self.assertEqual(answer.header("Content-Security-Policy"),
                                     CONTENT_SECURITY_POLICY)

    def test_unknown_paths_and_other_methods_are_refused(self):
        for method, path, code in WRONG_ROUTES:
            with self.subTest(method=method, path=path):
                self.assertEqual(self.web.request(method, path).status, code)


class StatusTest(PlayerTestCase):
    def test_status_is_byte_for_byte_what_quavera_ctl_prints(self):
        # Paused or stopped, the position holds still between the two reads.
        for setup in ((), ("play 1", "seek 61", "play-pause"), ("play 1", "stop")):
            with self.subTest(setup=setup):
                for command in setup:
                    ctl_json(*command.split())
                time.sleep(2 * INTERVAL_MS / 1000)  # the server's snapshot is one read behind
                printed = ctl_json("status", "--json").rstrip("\n").encode("utf-8")
                answer = self.web.request("GET", "/api/status")
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.header("Cache-Control"), "no-store")
                self.assertEqual(answer.body.rstrip(b"\r\n"), printed)

    def test_texts_come_as_utf8_with_escapes(self):
        ctl_json("play", "1")
        ctl_json("stop")
        file, title, artist, seconds = PLAY_LIST[0]
        status = self.wait_for_status(lambda s: s["track"] == 1 and s["state"] == "Stopped")
        self.assertEqual((status["file"], status["title"], status["artist"], status["length_ms"]),
                         (file, title, artist, seconds * 1000))


class EventTest(PlayerTestCase):
    def setUp(self):
        ctl_json("stop")
        self.stream = self.web.events()
        self.addCleanup(self.stream.close)

    def test_a_client_gets_the_status_at_once(self):
        self.assertEqual(self.stream.status, 200)
        self.assertTrue(self.stream.headers.get("content-type", "").startswith("text/event-stream"))
        first = self.stream.next(2)
        self.assertIsNotNone(first, "no event at connect")
        self.assertEqual(self.stream.retry, 1000)
        self.assertEqual(first[1], self.web.status())

    def test_a_track_change_reaches_the_client_within_an_interval(self):
        changes = (("through quavera-ctl", lambda: ctl_json("next")),
                   ("through the API", lambda: self.web.command("next")))
        self.stream.next(2)
        for name, change in changes:
            with self.subTest(change=name):
                track = self.web.status()["track"]
                self.stream.drain()
                change()
                returned = time.monotonic()
                event = self.stream.wait_for(lambda s: s["track"] == track % len(PLAY_LIST) + 1, 3)
                self.assertIsNotNone(event, "no event with the new track")
                self.assertLessEqual(event[0] - returned, EVENT_BOUND_S)

    def test_the_position_moves_in_events_while_playing(self):
        self.stream.next(2)
        ctl_json("play", "2")
        self.addCleanup(ctl_json, "stop")
        self.stream.wait_for(lambda s: s["state"] == "Playing", 3)
        positions = []
        end = time.monotonic() + 4 * INTERVAL_MS / 1000
        while time.monotonic() < end:
            event = self.stream.next(max(0.0, end - time.monotonic()))
            if event:
                positions.append(event[1]["position_ms"])
        self.assertGreaterEqual(len(positions), 2, positions)
        self.assertEqual(positions, sorted(positions))
        self.assertLess(positions[0], positions[-1])

    def test_many_clients_get_the_change_and_the_player_sees_one_read_per_interval(self):
        streams = [self.web.events() for _ in range(MANY_CLIENTS)]
        for stream in streams:
            self.addCleanup(stream.close)
        self.assertTrue(all(stream.next(5) for stream in streams), "a client got no first event")

        seconds = 3
        reads = self.sim.status_reads()
        time.sleep(seconds)
        reads = self.sim.status_reads() - reads
        expected = seconds * 1000 / INTERVAL_MS
        self.assertLessEqual(abs(reads - expected), 2, f"{reads} reads in {seconds} s")

        track = self.web.status()["track"]
        ctl_json("next")
        returned = time.monotonic()
        new_track = track % len(PLAY_LIST) + 1
        arrivals = [stream.wait_for(lambda s: s["track"] == new_track, 3) for stream in streams]
        missing = sum(1 for arrival in arrivals if arrival is None)
        self.assertEqual(missing, 0, f"{missing} of {MANY_CLIENTS} clients got no event")
        slowest = max(arrival[0] for arrival in arrivals) - returned
        print(f"\n  slowest of {MANY_CLIENTS} clients: {slowest * 1000:.0f} ms after the change",
              file=sys.stderr)


class PlayerAwayTest(unittest.TestCase):
    """quavera-web started before any player, then the player comes, goes and is launched."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(rig().stop_all)
        rig().wait_for_no_player()
        launch_folder = os.path.join(rig().work, "launch")
        os.makedirs(launch_folder, exist_ok=True)
        shutil.copy(rig().program("quavera-sim.exe"), os.path.join(launch_folder, "quavera.exe"))
        # The shell finds the bare program name through PATH, which Wine extends by WINEPATH.
        cls.web = rig().start_web("--interval", str(INTERVAL_MS), "--timeout", str(TIMEOUT_MS),
                                  env={"WINEPATH": launch_folder})

    def assert_all_null(self, status):
        self.assertEqual(tuple(status), STATUS_FIELDS)
        self.assertEqual(set(status.values()), {None}, status)

    def test_no_player_then_the_player_comes_goes_and_is_launched(self):
        stream = self.web.events()
        self.addCleanup(stream.close)
        first = stream.next(3)
        self.assertIsNotNone(first)
        self.assert_all_null(first[1])
        self.assert_all_null(self.web.status())
        for method, path, body in (("POST", "/api/command", {"command": "next"}),
                                   ("POST", "/api/command", {"command": "volume", "value": 40}),
                                   ("GET", "/api/tracks", None), ("GET", "/api/drives", None),
                                   ("GET", "/api/version", None)):
            with self.subTest(method=method, path=path, body=body):
                answer = self.web.request(method, path, body)
                self.assertEqual(answer.status, 503, answer)
                self.assertIsInstance(answer.json().get("error"), str)

        sim = rig().start_sim()
        self.assertIsNotNone(stream.wait_for(lambda s: s["file"] is not None, 10),
                             "the player's arrival was not picked up")
        self.assertEqual(self.web.command("next").status, 200)

        self.assertEqual(self.web.command("close").status, 200)
        self.assertEqual(sim.wait_exit(10), 0, "the player did not end on close")
        event = stream.wait_for(lambda s: s["file"] is None, 5)
        self.assertIsNotNone(event, "no event for the player's going")
        self.assert_all_null(event[1])

        self.assertEqual(self.web.command("launch").status, 200)
        self.assertIsNotNone(stream.wait_for(lambda s: s["file"] is not None, 20),
                             "the launched player was not picked up")
        self.assertEqual(self.web.command("close").status, 200)
        self.assertIsNotNone(stream.wait_for(lambda s: s["file"] is None, 10))


class HungPlayerTest(unittest.TestCase):
    """A player whose window exists but does not answer: the requests that ask it time out,
    and the rest are still served at once."""

    HANG_MS = 12000
    QUICK_S = 1.0

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(rig().stop_all)
        cls.hang_ends = time.monotonic() + cls.HANG_MS / 1000
        cls.sim = rig().start_sim("--hang-at-start", str(cls.HANG_MS))
        cls.web = rig().start_web("--interval", str(INTERVAL_MS), "--timeout", str(TIMEOUT_MS))

    def test_player_requests_time_out_while_the_rest_is_answered(self):
        self.assertTrue(self.sim.has_logged(f"not answering for {self.HANG_MS} ms"))
        for method, path, body, code in (("POST", "/api/command", {"command": "next"}, 504),
                                         ("GET", "/api/tracks", None, 504),
                                         ("GET", "/", None, 200), ("GET", "/overlay", None, 200),
                                         ("GET", "/api/status", None, 200),
                                         ("POST", "/api/command", {"command": "stop"}, 504)):
            with self.subTest(method=method, path=path):
                started = time.monotonic()
                answer = self.web.request(method, path, body)
                took = time.monotonic() - started
                self.assertEqual(answer.status, code, answer)
                bound = TIMEOUT_MS / 1000 + 0.5 if code == 504 else self.QUICK_S
                self.assertLessEqual(took, bound, f"answered after {took * 1000:.0f} ms")
        self.assertLess(time.monotonic(), self.hang_ends, "the player answered again meanwhile")
        self.assertIsNotNone(webrig.wait_until(lambda: self.web.command("stop").status == 200,
                                               self.HANG_MS / 1000 + 10),
                             "the player's return was not picked up")


if __name__ == "__main__":
    webrig.run_suite()
