#!/usr/bin/python3
"""The playing file's album, year, track and cover end to end: real media files made here with
python3-mutagen, a simulator whose play list names them, quavera-web and quavera-ctl reading
them under Wine, the checks on the Linux side.
    cover_test.py BUILD_DIR SOURCE_DIR [unittest options]
"""

import os
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webrig  # noqa: E402
from media_files import (PictureType, flac, m4a, mp3, ogg_vorbis, solid_jpeg,  # noqa: E402
                         solid_png)

INTERVAL_MS = 300
# A read is given up after a second; the status shows what was read within an interval more.
SETTLED_S = 1.0 + 2 * INTERVAL_MS / 1000 + 0.5
QUICK_S = 0.5

RED = solid_jpeg((220, 20, 30))
GREEN = solid_png((20, 200, 40))
BLUE = solid_jpeg((20, 40, 220))
YELLOW = solid_png((230, 210, 20))
TAGS = dict(album="Sleeve \u00e9t\u00e9", album_artist="Various Artists", year=1997, track=7)
KNOWN = {"album": TAGS["album"], "album_artist": TAGS["album_artist"], "year": 1997,
         "album_track": 7}
UNKNOWN = {"album": None, "album_artist": None, "year": None, "album_track": None}


def rig():
    return webrig.current_rig()


def windows_name(path):
    """The name Wine gives a Linux path (drive Z: is the root)."""
    return "Z:" + path.replace("/", "\\")


def truncated(path):
    """A tagged MP3 cut short halfway through its picture."""
    mp3(path, [(PictureType.COVER_FRONT, RED)], **TAGS)
    with open(path, "rb") as file:
        data = file.read()
    with open(path, "wb") as file:
        file.write(data[:data.index(RED) + len(RED) // 2])


def picture_claiming_4_gib(path):
    """An ID3v2.3 picture frame whose size field says 4 GiB; the frames before it are sound."""
    mp3(path, [(PictureType.COVER_FRONT, RED)], **TAGS)
    with open(path, "r+b") as file:
        data = file.read()
        file.seek(data.index(b"APIC") + 4)
        file.write(b"\xff\xff\xff\xff")


def beside_folder_picture(path):
    mp3(path, **TAGS)
    with open(os.path.join(os.path.dirname(path), "Folder.JPG"), "wb") as file:
        file.write(YELLOW)


# Each file in a folder of its own: (name, maker, the fields expected, the cover's bytes or
# None). The cover's bytes are what went into the file, compared exactly.
CASES = (
    ("back-then-front.mp3",
     lambda p: mp3(p, [(PictureType.COVER_BACK, GREEN), (PictureType.COVER_FRONT, RED)], **TAGS),
     KNOWN, RED),
    ("only-back.mp3", lambda p: mp3(p, [(PictureType.COVER_BACK, BLUE)], **TAGS), KNOWN, BLUE),
    ("front.flac", lambda p: flac(p, [(PictureType.COVER_FRONT, GREEN)], **TAGS), KNOWN, GREEN),
    ("covr.m4a", lambda p: m4a(p, [(PictureType.COVER_FRONT, BLUE)], **TAGS), KNOWN, BLUE),
    ("block-picture.ogg", lambda p: ogg_vorbis(p, [(PictureType.COVER_FRONT, RED)], **TAGS),
     KNOWN, RED),
    ("folder-picture.mp3", beside_folder_picture, KNOWN, YELLOW),
    ("neither.mp3", lambda p: mp3(p, **TAGS), KNOWN, None),
    ("truncated.mp3", truncated, KNOWN, None),  # the frames before the cut are whole
    ("claims-4-gib.mp3", picture_claiming_4_gib, KNOWN, None),
    ("vanishes.mp3", lambda p: mp3(p, [(PictureType.COVER_FRONT, GREEN)], **TAGS), KNOWN,
     GREEN),
)
VANISHES = len(CASES)


def make_cases(root):
    entries = []
    for number, (name, make, fields, cover) in enumerate(CASES, 1):
        folder = os.path.join(root, f"case-{number}")
        os.makedirs(folder)
        path = os.path.join(folder, name)
        make(path)
        entries.append((windows_name(path), name, fields, cover, path))
    return entries


def write_play_list(folder, names):
    path = os.path.join(folder, "cover-test-playlist.txt")
    with open(path, "w", encoding="ascii", newline="\r\n") as file:
        for index, name in enumerate(names, 1):
            file.write(f"{name}|Title {index}|Artist {index}|200\n")
    return path


class PlayingFileTestCase(unittest.TestCase):
    """A simulator whose play list is cls.play_list() (by default one of cls.names()) and
    quavera-web beside it, per class."""

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(rig().stop_all)
        cls.root = os.path.join(rig().work, cls.__name__)
        os.makedirs(cls.root)
        cls.prepare()
        cls.sim = rig().start_sim("--playlist", cls.play_list())
        cls.web = rig().start_web("--interval", str(INTERVAL_MS))

    @classmethod
    def play_list(cls):
        return write_play_list(rig().work, cls.names())

    def play(self, number, name):
        self.assertEqual(self.web.command("play", number).status, 200)
        status = webrig.wait_until(lambda: self.web.status()["file"] == name or None, 5)
        self.assertIsNotNone(status, f"the player never played {name}")

    def settled_status(self, expected_cover):
        """The status once the file's details were read (or given up)."""
        def read():
            status = self.web.status()
            return status if (status["cover"] is not None) == (expected_cover is not None) and (
                status["album"] is not None or expected_cover is None) else None
        if expected_cover is not None:
            webrig.wait_until(read, SETTLED_S)
        else:
            time.sleep(SETTLED_S)
        return self.web.status()


class CoverTableTest(PlayingFileTestCase):
    @classmethod
    def prepare(cls):
        cls.cases = make_cases(cls.root)

    @classmethod
    def names(cls):
        return [name for name, _, _, _, _ in cls.cases]

    def test_each_file_gives_its_fields_and_its_exact_picture(self):
        for number, (name, label, fields, cover, _) in enumerate(self.cases, 1):
            with self.subTest(file=label):
                self.play(number, name)
                status = self.settled_status(cover)
                self.assertEqual({field: status[field] for field in fields}, fields)
                answer = self.web.request("GET", "/api/cover")
                if cover is None:
                    self.assertIsNone(status["cover"])
                    self.assertEqual(answer.status, 404)
                    continue
                self.assertIsInstance(status["cover"], str)
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.body, cover)
                kind = "image/png" if cover.startswith(b"\x89PNG") else "image/jpeg"
                self.assertEqual(answer.header("content-type"), kind)
                self.assertEqual(answer.header("etag"), f'"{status["cover"]}"')

    def test_a_file_that_vanishes_while_playing_keeps_what_was_read_until_the_next_change(self):
        name, _, _, _, path = self.cases[VANISHES - 1]
        self.play(VANISHES, name)
        read = self.settled_status(GREEN)
        os.remove(path)
        self.addCleanup(CASES[VANISHES - 1][1], path)  # the table's row plays it as well
        time.sleep(SETTLED_S)
        status = self.web.status()
        self.assertEqual((status["file"], status["cover"], status["album"]),
                         (name, read["cover"], TAGS["album"]))
        self.assertEqual(self.web.request("GET", "/api/cover").body, GREEN)
        self.play(1, self.cases[0][0])
        self.settled_status(RED)
        self.play(VANISHES, name)
        status = self.settled_status(None)
        self.assertEqual({field: status[field] for field in UNKNOWN}, UNKNOWN)
        self.assertIsNone(status["cover"])
        self.assertEqual(self.web.request("GET", "/api/cover").status, 404)

    def test_the_browser_keeps_the_picture_and_asks_only_whether_it_changed(self):
        self.play(1, self.cases[0][0])
        status = self.settled_status(RED)
        first = self.web.request("GET", f"/api/cover?v={status['cover']}")
        self.assertEqual(first.status, 200)
        self.assertIn("no-cache", first.header("cache-control"))
        self.assertNotIn("no-store", first.header("cache-control"))
        etag = first.header("etag")
        for asked in (etag, f"W/{etag}", f'"other", {etag}', "*"):
            with self.subTest(if_none_match=asked):
                again = self.web.request("GET", "/api/cover", headers={"If-None-Match": asked})
                self.assertEqual(again.status, 304)
                self.assertEqual(again.body, b"")
                self.assertEqual(again.header("etag"), etag)
        self.assertEqual(self.web.request("GET", "/api/cover",
                                          headers={"If-None-Match": '"other"'}).status, 200)
        self.play(2, self.cases[1][0])
        self.settled_status(BLUE)
        changed = self.web.request("GET", "/api/cover", headers={"If-None-Match": etag})
        self.assertEqual((changed.status, changed.body), (200, BLUE))

    def test_events_carry_the_new_details(self):
        self.play(7, self.cases[6][0])
        stream = self.web.events()
        self.addCleanup(stream.close)
        stream.next(2)
        self.assertEqual(self.web.command("play", 3).status, 200)
        event = stream.wait_for(lambda s: s["cover"] is not None and s["file"] == self.cases[2][0],
                                SETTLED_S + 1)
        self.assertIsNotNone(event, "no event with the new cover")
        self.assertEqual(event[1]["album"], TAGS["album"])

    def test_quavera_ctl_prints_the_fields_and_writes_the_cover(self):
        self.play(1, self.cases[0][0])
        self.settled_status(RED)
        code, out, err = rig().ctl("status", "--format", "{album}|{album_artist}|{year}")
        self.assertEqual((code, out), (0, f"{TAGS['album']}|{TAGS['album_artist']}|1997\n"), err)
        output = os.path.join(rig().work, "cover-out.jpg")
        code, _, err = rig().ctl("cover", "--output", windows_name(output))
        self.assertEqual(code, 0, err)
        with open(output, "rb") as file:
            self.assertEqual(file.read(), RED)
        self.play(7, self.cases[6][0])
        code, _, err = rig().ctl("cover", "--output", windows_name(output + ".none"))
        self.assertEqual(code, 1)
        self.assertIn("no cover picture", err)
        self.assertFalse(os.path.exists(output + ".none"))


class RefusedNameTest(PlayingFileTestCase):
    """Names that must not be opened. Each that could reach a file at all leads to a sound
    tagged file with a cover: had it been opened, its album and cover would show."""

    @classmethod
    def prepare(cls):
        trap = os.path.join(cls.root, "trap.mp3")
        mp3(trap, [(PictureType.COVER_FRONT, RED)], **TAGS)
        inner = os.path.join(cls.root, "inner")
        os.makedirs(os.path.join(inner, "album.mp3"))
        cls.refused = (
            ("UNC", "\\\\quavera-test-host\\share\\song.mp3"),
            ("UNC device path", "\\\\?\\" + windows_name(trap)),
            ("device", "\\\\.\\" + windows_name(trap)),
            ("..", windows_name(inner) + "\\..\\trap.mp3"),
            ("folder", windows_name(os.path.join(inner, "album.mp3"))),
            ("missing", windows_name(os.path.join(inner, "missing.mp3"))),
        )

    @classmethod
    def names(cls):
        return [name for _, name in cls.refused]

    def test_nothing_is_opened_and_the_fields_stay_null(self):
        for number, (label, name) in enumerate(self.refused, 1):
            with self.subTest(name=label):
                self.play(number, name)
                status = self.settled_status(None)
                self.assertEqual({field: status[field] for field in UNKNOWN}, UNKNOWN)
                self.assertIsNone(status["cover"])
                self.assertEqual(self.web.request("GET", "/api/cover").status, 404)
                self.assertEqual(status["title"], f"Title {number}")


class HangingFileTest(PlayingFileTestCase):
    """A file that never gives its bytes (a named pipe whose writer never writes) holds up no
    answer, and the next file is read as usual. Wine finds such a pipe to be no regular file at
    once, so here the read ends early; a read that truly blocks is given up as
    tests/win/client/FileDetailsReaderTest.cpp shows."""

    @classmethod
    def prepare(cls):
        cls.pipe = os.path.join(cls.root, "hangs.mp3")
        os.mkfifo(cls.pipe)
        # Held open for writing (O_RDWR does not wait for a reader), never written to.
        cls.writer = os.open(cls.pipe, os.O_RDWR | os.O_NONBLOCK)
        cls.addClassCleanup(os.close, cls.writer)
        cls.sound = os.path.join(cls.root, "sound.mp3")
        mp3(cls.sound, [(PictureType.COVER_FRONT, RED)], **TAGS)

    @classmethod
    def names(cls):
        return [windows_name(cls.pipe), windows_name(cls.sound)]

    def test_status_and_commands_answer_at_once_while_the_file_hangs(self):
        self.play(1, windows_name(self.pipe))
        slowest = 0.0
        end = time.monotonic() + 2.0
        while time.monotonic() < end:
            started = time.monotonic()
            status = self.web.status()
            slowest = max(slowest, time.monotonic() - started)
            self.assertIsNone(status["cover"])
        self.assertLess(slowest, QUICK_S, f"a status took {slowest * 1000:.0f} ms")
        started = time.monotonic()
        self.assertEqual(self.web.command("volume", 30).status, 200)
        self.assertLess(time.monotonic() - started, QUICK_S)
        self.play(2, windows_name(self.sound))
        status = self.settled_status(RED)
        self.assertEqual(status["album"], TAGS["album"], "the next file was not read")


class DemoMediaTest(PlayingFileTestCase):
    """The files made for trying the programs (scripts/make-demo-media.py) and the play list it
    writes: each entry is a real file whose album and cover the server reads, and one album's
    cover is its folder.jpg."""

    @classmethod
    def prepare(cls):
        script = os.path.join(rig().source, "scripts", "make-demo-media.py")
        made = subprocess.run([sys.executable, script, cls.root], capture_output=True,
                              text=True, check=True)
        cls.playlist = made.stdout.strip()
        with open(cls.playlist, encoding="ascii") as file:
            cls.rows = [line.rstrip("\r\n").split("|") for line in file
                        if not line.startswith("#")]

    @classmethod
    def play_list(cls):
        return cls.playlist

    def test_every_entry_shows_its_album_and_its_cover(self):
        self.assertGreater(len(self.rows), 1)
        covers = {"embedded": 0, "folder.jpg": 0}
        for number, (name, title, artist, _) in enumerate(self.rows, 1):
            with self.subTest(file=name):
                self.play(number, name)
                status = self.settled_status(expected_cover=True)
                folder = os.path.dirname(name[len("Z:"):].replace("\\", "/"))
                self.assertEqual(f"{status['album_artist']} - {status['album']}",
                                 os.path.basename(folder))
                self.assertEqual((status["title"], status["artist"]), (title, artist))
                self.assertIsInstance(status["year"], int)
                answer = self.web.request("GET", "/api/cover")
                self.assertEqual(answer.status, 200)
                beside = os.path.join(folder, "folder.jpg")
                if os.path.exists(beside):
                    with open(beside, "rb") as picture:
                        self.assertEqual(answer.body, picture.read())
                    covers["folder.jpg"] += 1
                else:
                    self.assertEqual(answer.header("content-type"), "image/jpeg")
                    covers["embedded"] += 1
        self.assertTrue(all(covers.values()), covers)


if __name__ == "__main__":
    webrig.run_suite()
