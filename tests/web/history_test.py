#!/usr/bin/python3
"""The listening history in quavera-web's API, end to end: a history made by the tests where
the tray keeps it (the prefix user's %APPDATA%\\QuaveraControl\\listens.sqlite3), read through
/api/history and /api/history/top over loopback and over the network with the key. The server
never writes the file, takes a missing one for an empty history, and answers at once while
another program holds the file; the web front the companion hosts answers the same.
    history_test.py BUILD_DIR SOURCE_DIR [unittest options]
"""

import hashlib
import json
import os
import shutil
import sys
import threading
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webrig  # noqa: E402

T0 = 1767225600  # 2026-01-01T00:00:00Z
TOKEN = "00112233445566778899aabbccddeeff"

# t0 + 60 s * i: Björk's "Army of Me" three times, Air twice, one listen without an album,
# a title with LIKE's wildcards, and an album under its album artist.
LISTENS = (
    {"artist": "Bj\u00f6rk", "title": "Army of Me", "album": "Post"},
    {"artist": "Bj\u00f6rk", "title": "Hyperballad", "album": "Post"},
    {"artist": "Air", "title": "La femme d'argent", "album": "Moon Safari"},
    {"artist": "Bj\u00f6rk", "title": "Army of Me", "album": "Post"},
    {"artist": "Air", "title": "Sexy Boy", "album": "Moon Safari"},
    {"artist": "Air", "title": "100%_pure", "album": ""},
    {"artist": "Bj\u00f6rk", "title": "Army of Me", "album": "Post"},
    {"artist": "Guest", "title": "Opening", "album": "Compilation", "album_artist": "Various"},
)


def rig():
    return webrig.current_rig()


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def listens_at(listens, start=T0, step=60):
    return [dict(listen, listened_at=start + step * i, track_number=i + 1,
                 file=f"C:\\Music\\{i}.mp3") for i, listen in enumerate(listens)]


class HistoryFile:
    """The history where the tray keeps it; what was there is put aside and brought back."""

    NAMES = ("listens.sqlite3", "listens.sqlite3-wal", "listens.sqlite3-shm")

    def __init__(self, rig):
        self.rig = rig
        self.folder = os.path.join(rig.roaming_folder(), "QuaveraControl")
        self.path = os.path.join(self.folder, "listens.sqlite3")
        self.kept = os.path.join(rig.work, "kept-history")

    def __enter__(self):
        os.makedirs(self.kept, exist_ok=True)
        for name in self.NAMES:
            if os.path.lexists(os.path.join(self.folder, name)):
                shutil.move(os.path.join(self.folder, name), os.path.join(self.kept, name))
        return self

    def __exit__(self, *_):
        self.remove()
        for name in self.NAMES:
            if os.path.lexists(os.path.join(self.kept, name)):
                shutil.move(os.path.join(self.kept, name), os.path.join(self.folder, name))

    def remove(self):
        for name in self.NAMES:
            if os.path.lexists(os.path.join(self.folder, name)):
                os.remove(os.path.join(self.folder, name))

    def fill(self, listens):
        os.makedirs(self.folder, exist_ok=True)
        source = os.path.join(self.rig.work, "listens.json")
        with open(source, "w", encoding="utf-8") as file:
            json.dump(listens, file)
        code, _, err = self.rig.helper("history-fixture.exe", "fill", windows_path(self.path),
                                       windows_path(source))
        if code != 0:
            raise webrig.RigError(f"history-fixture fill: {err}")

    def digest(self):
        with open(self.path, "rb") as file:
            return hashlib.sha256(file.read()).hexdigest()

    def hold(self, milliseconds):
        """Starts a program that holds the file locked; returns once it does."""
        holder = self.rig.start("history-fixture.exe", "hold", windows_path(self.path),
                                str(milliseconds))
        if not webrig.wait_until(lambda: "held" in holder.stdout() or not holder.running()):
            raise webrig.RigError("history-fixture hold did not take the lock")
        if "held" not in holder.stdout():
            raise webrig.RigError(f"history-fixture hold: {holder.stderr()}")
        return holder


class HistoryTestCase(unittest.TestCase):
    web = None

    @classmethod
    def setUpClass(cls):
        cls.history = HistoryFile(rig()).__enter__()
        cls.web = rig().start_web()

    @classmethod
    def tearDownClass(cls):
        rig().stop_all()
        cls.history.__exit__()

    def get(self, path, **options):
        return self.web.request("GET", path, **options)

    def get_json(self, path):
        answer = self.get(path)
        self.assertEqual(answer.status, 200, answer)
        self.assertTrue(answer.header("content-type").startswith("application/json"))
        return answer.json()


class MissingHistoryTest(HistoryTestCase):
    def test_a_history_not_made_yet_is_an_empty_one(self):
        self.history.remove()
        self.assertEqual(self.get_json("/api/history"), {"total": 0, "offset": 0, "listens": []})
        self.assertEqual(self.get_json("/api/history/top"),
                         {"artists": [], "tracks": [], "albums": []})
        self.assertFalse(os.path.exists(self.history.path), "a reader made the history")


class LetGoTest(HistoryTestCase):
    REST_SECONDS = 10  # the reader's rest, from src/web/HistoryReader.h

    def remove_from_windows(self):
        return rig().helper("history-fixture.exe", "remove", windows_path(self.history.path))[0]

    def test_the_history_can_be_deleted_once_the_reads_rest(self):
        self.history.fill(listens_at(LISTENS))
        self.assertEqual(self.get_json("/api/history")["total"], len(LISTENS))
        # Kept open for the next read, the file cannot be deleted yet ...
        self.assertEqual(self.remove_from_windows(), 1)
        # ... but once the reads rest, it can, and the history reads as empty.
        time.sleep(self.REST_SECONDS + 2)
        self.assertEqual(self.remove_from_windows(), 0)
        self.assertEqual(self.get_json("/api/history")["total"], 0)
        self.history.fill(listens_at(LISTENS[:2]))
        self.assertEqual(self.get_json("/api/history")["total"], 2)


class ReadHistoryTest(HistoryTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.history.fill(listens_at(LISTENS))

    def titles_at(self, path):
        answer = self.get_json(path)
        return answer["total"], [(listen["listened_at"] - T0) // 60 for listen in answer["listens"]]

    def test_a_listen_holds_what_the_history_keeps(self):
        newest = self.get_json("/api/history?limit=1")["listens"][0]
        self.assertEqual(newest, {
            "listened_at": T0 + 420, "listened_at_utc": "2026-01-01T00:07:00Z",
            "artist": "Guest", "title": "Opening", "album": "Compilation",
            "album_artist": "Various", "track_number": 8, "length_ms": 200000,
            "played_ms": 120000, "file": "C:\\Music\\7.mp3"})

    def test_listens_come_newest_first_by_period_and_page(self):
        # Each row: the query, the total it names and the listens (minutes after t0) it gives.
        cases = (
            ("", 8, [7, 6, 5, 4, 3, 2, 1, 0]),
            ("?limit=3", 8, [7, 6, 5]),
            ("?limit=3&offset=6", 8, [1, 0]),
            ("?offset=8", 8, []),
            (f"?since={T0 + 120}&until={T0 + 300}", 3, [4, 3, 2]),  # since in, until out
            ("?since=2026-01-01T00:02Z&until=2026-01-01T00:05:00Z", 3, [4, 3, 2]),
            ("?since=2026-01-01+00:02:00&until=2026-01-01T00%3A05", 3, [4, 3, 2]),
            ("?until=2026-01-01T00:01Z", 1, [0]),
            ("?since=2026-01-02", 0, []),
            ("?search=army", 3, [6, 3, 0]),  # ASCII letters in either case
            ("?search=moon+safari", 2, [4, 2]),  # the album too; + is a space
            ("?search=bj%C3%B6rk&limit=2", 4, [6, 3]),
            (f"?search=army&since={T0 + 60}", 2, [6, 3]),
            ("?search=%25", 1, [5]),  # no wildcard
            ("?search=_", 1, [5]),
            ("?search=%27+OR+1%3D1+--", 0, []),
            ("?search=&limit=2", 8, [7, 6]),  # empty: not given
        )
        for query, total, minutes in cases:
            with self.subTest(query=query):
                self.assertEqual(self.titles_at("/api/history" + query), (total, minutes))

    def test_the_most_played_of_a_period(self):
        top = self.get_json("/api/history/top")
        self.assertEqual(top["artists"], [{"artist": "Bj\u00f6rk", "listens": 4},
                                          {"artist": "Air", "listens": 3},
                                          {"artist": "Guest", "listens": 1}])
        self.assertEqual(top["tracks"][0],
                         {"artist": "Bj\u00f6rk", "title": "Army of Me", "listens": 3})
        self.assertEqual(top["albums"], [  # a listen without an album is no album's
            {"artist": "Bj\u00f6rk", "album": "Post", "listens": 4},
            {"artist": "Air", "album": "Moon Safari", "listens": 2},
            {"artist": "Various", "album": "Compilation", "listens": 1}])
        since = self.get_json(f"/api/history/top?since={T0 + 240}&limit=1")
        self.assertEqual(since["artists"], [{"artist": "Air", "listens": 2}])
        self.assertEqual(since["tracks"], [{"artist": "Guest", "title": "Opening", "listens": 1}])
        self.assertEqual(self.get_json("/api/history/top?of=artists&limit=2"),
                         {"artists": [{"artist": "Bj\u00f6rk", "listens": 4},
                                      {"artist": "Air", "listens": 3}]})

    def test_a_query_it_cannot_take_is_refused_with_the_reason(self):
        cases = (
            ("/api/history?limit=0", "limit: 0 is outside 1..500"),
            ("/api/history?limit=501", "limit: 501 is outside 1..500"),
            ("/api/history?limit=ten", "limit: 'ten' is not a whole number"),
            ("/api/history?offset=-1", "offset: -1 is outside"),
            ("/api/history?since=yesterday", "since: 'yesterday' is no time"),
            (f"/api/history?since={T0}&until={T0}", "since must come before until"),
            ("/api/history?limit=5&limit=6", "limit is given more than once"),
            ("/api/history?of=artists", "unknown parameter 'of'"),
            ("/api/history?search=" + "x" * 201, "search: longer than 200 bytes"),
            ("/api/history?search=%zz", "the query is not well formed"),
            ("/api/history/top?limit=101", "limit: 101 is outside 1..100"),
            ("/api/history/top?of=genres", "of: 'genres' is none of artists, tracks, albums"),
            ("/api/history/top?offset=1", "unknown parameter 'offset'"),
        )
        for path, reason in cases:
            with self.subTest(path=path):
                answer = self.get(path)
                self.assertEqual(answer.status, 400, answer)
                self.assertIn(reason, answer.json()["error"])
        self.assertIn("400", self.web.stderr())  # each one in the refusal log

    def test_reading_never_writes_the_history(self):
        before = self.history.digest()
        for path in ("/api/history", "/api/history?search=air", "/api/history/top"):
            self.get_json(path)
        self.assertEqual(self.history.digest(), before)

    def test_a_held_history_answers_at_once_and_the_server_goes_on(self):
        holder = self.history.hold(6000)
        try:
            started = time.monotonic()
            answers = []
            readers = [threading.Thread(target=lambda: answers.append(self.get("/api/history")))
                       for _ in range(12)]
            for reader in readers:
                reader.start()
            status = self.get("/api/status")  # the network thread is not the reader's
            for reader in readers:
                reader.join()
            waited = time.monotonic() - started
            self.assertEqual(status.status, 200)
            self.assertEqual({answer.status for answer in answers}, {503})
            self.assertIn("busy", answers[0].json()["error"])
            self.assertLess(waited, 5, "the reads waited for the lock")  # a bound, not a goal
        finally:
            holder.stop()
        self.assertTrue(webrig.wait_until(lambda: self.get("/api/history").status == 200))


class KeyedHistoryTest(unittest.TestCase):
    """On the network the history takes the key as the rest of the API does."""

    @classmethod
    def setUpClass(cls):
        cls.history = HistoryFile(rig()).__enter__()
        cls.history.fill(listens_at(LISTENS[:2]))
        token_file = os.path.join(rig().work, "history-token", "web-token")
        os.makedirs(os.path.dirname(token_file), exist_ok=True)
        with open(token_file, "w") as file:
            file.write(TOKEN)
        cls.web = rig().start_web("--token-file", windows_path(token_file),
                                  listen=webrig.network_listen(), token=TOKEN)

    @classmethod
    def tearDownClass(cls):
        rig().stop_all()
        cls.history.__exit__()

    def test_the_history_needs_the_key(self):
        for path in ("/api/history", "/api/history/top"):
            with self.subTest(path=path):
                self.assertEqual(self.web.request("GET", path).status, 200)
                self.assertEqual(self.web.request("GET", path, token="f" * 32).status, 401)
                self.assertEqual(self.web.request("GET", path + f"?token={TOKEN}",
                                                  token="").status, 401)
                cookie = {"Cookie": f"quavera_token={TOKEN}"}
                self.assertEqual(self.web.request("GET", path, headers=cookie,
                                                  token="").status, 200)
                other_site = {"Origin": "http://elsewhere.example"}
                self.assertEqual(self.web.request("GET", path, headers=other_site).status, 403)
                self.assertEqual(self.web.request("POST", path, body={}).status, 405)


class TrayHistoryTest(unittest.TestCase):
    """The web front the companion hosts answers the history as quavera-web does (its own
    history switched off here, so that only the test writes the file)."""

    TRAY_WINDOW = "QuaveraTray"

    @classmethod
    def setUpClass(cls):
        cls.history = HistoryFile(rig()).__enter__()
        cls.history.fill(listens_at(LISTENS))
        port = webrig.free_port()
        settings = os.path.join(rig().work, "tray-history.ini")
        with open(settings, "w", encoding="ascii") as file:
            file.write(f"[hotkeys]\nenabled=no\n[remote]\nreach=local\nport={port}\n"
                       "[mediacontrols]\nenabled=no\n[history]\nenabled=no\n")
        cls.tray = rig().start("quavera-tray.exe", "--settings", settings)
        cls.web = webrig.Web(cls.tray, "127.0.0.1", port)

    @classmethod
    def tearDownClass(cls):
        rig().helper("qc-window.exe", "close", cls.TRAY_WINDOW)
        cls.tray.wait_exit(10)
        rig().stop_all()
        cls.history.__exit__()

    def test_the_companions_web_front_answers_the_history(self):
        def answered():
            try:
                return self.web.request("GET", "/api/history?limit=2", timeout=2)
            except OSError:
                return None

        answer = webrig.wait_until(answered)
        self.assertIsNotNone(answer, f"the companion's remote does not answer: "
                                     f"{self.tray.stderr()}")
        self.assertEqual(answer.status, 200, answer)
        self.assertEqual(answer.json()["total"], len(LISTENS))
        self.assertEqual([listen["title"] for listen in answer.json()["listens"]],
                         ["Opening", "Army of Me"])
        top = self.web.request("GET", "/api/history/top?of=albums&limit=1").json()
        self.assertEqual(top, {"albums": [{"artist": "Bj\u00f6rk", "album": "Post",
                                           "listens": 4}]})


if __name__ == "__main__":
    webrig.run_suite()
