#!/usr/bin/python3
"""The web pages in a real browser: headless Chromium opens the remote (at a phone's size) and the
overlay that quavera-web serves under Wine, and drives the simulated player through them.

    /usr/bin/python3 browser_test.py <build dir> <source dir>

Needs an X server for Wine (scripts/with-xvfb.sh); the browser itself is headless and reaches
nothing but the loopback address. Exits 77 (CTest's skip) only when Chromium is not installed.
Screenshots of both pages land in <build dir>/web-screenshots/.
"""

import ipaddress
import json
import os
import re
import secrets
import shutil
import struct
import subprocess
import sys
import time
import unittest
import urllib.parse

SKIPPED = 77
CHROMIUM = shutil.which("chromium")
CHROMEDRIVER = shutil.which("chromedriver")

if CHROMIUM is None:
    print("SKIP: no chromium on this machine (apt-get install chromium chromium-driver "
          "python3-selenium)")
    sys.exit(SKIPPED)

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webrig  # noqa: E402
from media_files import PictureType, mp3, solid_jpeg  # noqa: E402
from webrig import wait_until  # noqa: E402

# Headless, and kept off the network: every name resolves to nothing, so only the loopback
# address is reachable; no updates, sync or metrics.
CHROMIUM_FLAGS = [
    "--headless=new",
    "--no-sandbox",  # the tests run as root in CI
    "--disable-gpu",
    "--disable-dev-shm-usage",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-default-apps",
    "--disable-extensions",
    "--disable-sync",
    "--no-first-run",
    "--no-default-browser-check",
    "--no-pings",
    "--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication",
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    "--window-size=1024,768",
]

PHONE = (390, 844)
OVERLAY_VIEW = (640, 120)
DARK_GREY = {"r": 48, "g": 48, "b": 48, "a": 1}

# file|title|artist|seconds; the second title would lose its "<Pepper>" if a page wrote it as
# markup, the third has no artist.
PLAYLIST = [
    ("C:\\Music\\01 Dawn.mp3", "Dawn Chorus", "The Early Birds", 200),
    ("C:\\Music\\02 Salt.mp3", "Salt & <Pepper>", "The Early Birds", 180),
    ("C:\\Music\\03 Dusk.mp3", "Dusk", "", 240),
    ("C:\\Music\\04 Night.mp3", "Night Train", "Late Crew", 260),
]

# A real file with a front cover, made at start and played after the list above, under its
# own title and then under a longer one and a very long one (the overlay must fit them).
COVER_COLOUR = (210, 30, 40)
COVER_ALBUM = ("Red Sleeve", 1999)
COVER_TRACK = len(PLAYLIST) + 1
MEDIUM_TITLE = ("Paper Kites Over the Harbour", "Mira Okafor")
LONG_TITLE = ("Paper Kites Over the Harbour at the End of a Very Long Summer, "
              "Remembered Slowly in Seven Parts and One Quiet Coda, Live")
assert len(LONG_TITLE) == 120
OTHER_LONG_TITLE = LONG_TITLE.replace("Summer", "Winter")
MEDIUM_TRACK, LONG_TRACK, OTHER_LONG_TRACK = COVER_TRACK + 1, COVER_TRACK + 2, COVER_TRACK + 3

# 1280x200 as the README's overlay is tried; a new browser source's usual size.
WIDE_SOURCE = (1280, 200)
NEW_SOURCE = (800, 600)

CONTROL_NAMES = {
    "progress": "Position",
    "previous": "Previous",
    "play-pause": "Pause",  # what it will do while the player plays
    "stop": "Stop",
    "next": "Next",
    "rewind": "Rewind",
    "ff": "Fast forward",
    "volume": "Volume",
    "mute": "Mute",
    "repeat": "Repeat",
    "random": "Random",
}


def title_of(track):
    return PLAYLIST[track - 1][1]


def overlay_text(track):
    _, title, artist, _ = PLAYLIST[track - 1]
    return f"{artist} \u2013 {title}" if artist else title


def write_playlist(folder):
    """The play list, and after it a tagged MP3 with a cover of COVER_COLOUR."""
    song = os.path.join(folder, "red-sleeve.mp3")
    mp3(song, [(PictureType.COVER_FRONT, solid_jpeg(COVER_COLOUR, size=300))],
        album=COVER_ALBUM[0], year=COVER_ALBUM[1])
    song = "Z:" + song.replace("/", "\\")
    cover_rows = [(song, "Crimson", "The Covers", 200), (song, *MEDIUM_TITLE, 200),
                  (song, LONG_TITLE, MEDIUM_TITLE[1], 200),
                  (song, OTHER_LONG_TITLE, MEDIUM_TITLE[1], 200)]
    path = os.path.join(folder, "browser-playlist.txt")
    with open(path, "w", encoding="ascii") as playlist:
        for row in PLAYLIST + cover_rows:
            playlist.write("|".join(str(field) for field in row) + "\n")
    return path


def mean_colour(png):
    """The mean colour of a PNG's pixels, through ImageMagick."""
    text = subprocess.run(["convert", "png:-", "-alpha", "off", "-resize", "1x1!", "-depth", "8",
                           "txt:-"], input=png, capture_output=True, check=True).stdout.decode()
    return tuple(int(v) for v in re.search(r"\((\d+),(\d+),(\d+)", text).groups())


def colour_distance(one, other):
    return max(abs(a - b) for a, b in zip(one, other))


def start_browser(work):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in CHROMIUM_FLAGS + [f"--user-data-dir={os.path.join(work, 'chromium-profile')}"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(CHROMEDRIVER, log_path=os.path.join(work, "chromedriver.log"))
    return webdriver.Chrome(service=service, options=options)


def png_size(path):
    with open(path, "rb") as image:
        head = image.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is no PNG")
    return struct.unpack(">II", head[16:24])


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if CHROMEDRIVER is None:
            raise RuntimeError("chromium is installed but chromedriver is not")
        cls.rig = webrig.current_rig()
        cls.addClassCleanup(cls.rig.stop_all)
        cls.playlist = write_playlist(cls.rig.work)
        cls.sim = cls.rig.start_sim("--playlist", cls.playlist)
        cls.web = cls.rig.start_web(env={"WINEPATH": cls.launchable_player()})
        cls.browser = start_browser(cls.rig.work)
        cls.addClassCleanup(cls.browser.quit)

    @classmethod
    def launchable_player(cls):
        """A folder where "Start player" finds the simulator under the player's program name
        (the shell looks the bare name up through PATH, which Wine extends by WINEPATH)."""
        folder = os.path.join(cls.rig.work, "launch")
        os.makedirs(folder, exist_ok=True)
        shutil.copy(cls.rig.program("quavera-sim.exe"), os.path.join(folder, "quavera.exe"))
        return folder

    def setUp(self):
        self.play_track(1)

    # The player's side, read through the simulator itself rather than through the server.

    def sim_track(self):
        return self.rig.state("SIM_STATE_TRACK_NUMBER")

    def play_track(self, track):
        answer = self.web.command("play", track)
        self.assertEqual(answer.status, 200, answer)
        self.assert_sim_reaches_track(track)

    def assert_sim_reaches_track(self, track):
        reached = wait_until(lambda: self.sim_track() == track, seconds=10)
        self.assertTrue(reached, f"the simulator is on track {self.sim_track()}, not {track}")

    # The browser's side.

    def emulate(self, size, phone):
        width, height = size
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": phone})
        self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
            "enabled": phone, "maxTouchPoints": 5})

    def open(self, path, size=PHONE, phone=True):
        self.emulate(size, phone)
        self.browser.get(f"http://{self.web.authority}{path}")

    def element(self, element_id):
        return self.browser.find_element(By.ID, element_id)

    def text_of(self, element_id):
        """The element's text as the page wrote it (before styles such as upper case)."""
        return self.element(element_id).get_property("textContent")

    def wait_for_text(self, element_id, text, seconds=10):
        """Waits until the element holds exactly text; fails with what it held instead."""
        try:
            WebDriverWait(self.browser, seconds, poll_frequency=0.05).until(
                lambda _: self.text_of(element_id) == text)
        except TimeoutException:
            self.fail(f"#{element_id} holds {self.text_of(element_id)!r} after {seconds} s, "
                      f"not {text!r}")

    def open_live_remote(self):
        self.open("/")
        self.wait_for_text("title", title_of(1))

    def tap(self, element):
        self.tap_at(element, 0.5)

    def tap_at(self, element, fraction):
        """Taps the element at that fraction of its width (from the left), halfway down."""
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        actions = ActionBuilder(self.browser, mouse=finger)
        offset = int(element.size["width"] * (fraction - 0.5))  # from the element's centre
        actions.pointer_action.move_to(element, offset, 0).pointer_down().pointer_up()
        actions.perform()

    def press(self, key):
        self.browser.switch_to.active_element.send_keys(key)

    def focused_id(self):
        return self.browser.switch_to.active_element.get_attribute("id")

    def computed(self, element_id, prop):
        return self.browser.execute_script(
            "return getComputedStyle(document.getElementById(arguments[0]))[arguments[1]]",
            element_id, prop)

    def test_the_pages_load_without_errors_under_their_content_policy(self):
        # Chromium reports what the policy blocks (an inline style or script, something from
        # another host) and what fails to load as errors in the console.
        for path, element_id, text in (("/", "title", title_of(1)),
                                       ("/overlay", "now-playing", overlay_text(1))):
            with self.subTest(path=path):
                self.browser.get_log("browser")  # what earlier pages left
                self.open(path)
                self.wait_for_text(element_id, text)
                errors = [entry["message"] for entry in self.browser.get_log("browser")
                          if entry["level"] == "SEVERE"]
                self.assertEqual(errors, [])

    # The remote.

    def test_a_tap_on_next_moves_the_player_to_the_next_track(self):
        self.open_live_remote()
        self.tap(self.element("next"))
        self.assert_sim_reaches_track(2)
        self.wait_for_text("title", title_of(2))

    def test_picking_a_track_from_the_list_plays_it(self):
        self.open_live_remote()
        # The list arrives after the status, by a request of its own.
        entry = WebDriverWait(self.browser, 5, poll_frequency=0.05).until(
            lambda _: self.browser.find_element(By.CSS_SELECTOR, "#tracks [data-track='4']"),
            "the track list did not come")
        self.tap(entry)
        self.assert_sim_reaches_track(4)
        self.wait_for_text("title", title_of(4))
        # The list is read again after the track changes, so its items are looked up anew.
        marked = lambda _: self.browser.execute_script(
            "return [...document.querySelectorAll('#tracks [aria-current=true]')]"
            ".map((item) => item.dataset.track)") == ["4"]
        WebDriverWait(self.browser, 5, poll_frequency=0.05).until(
            marked, "the track list does not mark entry 4 (alone) as the current one")

    def test_each_control_changes_the_player(self):
        self.open_live_remote()
        length_ms = PLAYLIST[0][3] * 1000
        near_three_quarters = lambda ms: 0.7 * length_ms <= ms <= 0.8 * length_ms
        choose = lambda list_id, value: lambda: Select(self.element(list_id)).select_by_value(value)
        # what the user does, the simulator's field, what it must then hold
        cases = [
            ("tap at 3/4 of the bar", lambda: self.tap_at(self.element("progress"), 0.75),
             "SIM_STATE_POSITION_MS", near_three_quarters),
            ("Home on the volume", lambda: self.element("volume").send_keys(Keys.HOME),
             "SIM_STATE_VOLUME", lambda volume: volume == 0),
            ("End on the volume", lambda: self.element("volume").send_keys(Keys.END),
             "SIM_STATE_VOLUME", lambda volume: volume == 100),
            ("Mute", lambda: self.tap(self.element("mute")), "SIM_STATE_MUTE",
             lambda mute: mute == 1),
            ("Mute again", lambda: self.tap(self.element("mute")), "SIM_STATE_MUTE",
             lambda mute: mute == 0),
            ("repeat all", choose("repeat", "all"), "SIM_STATE_REPEAT", lambda mode: mode == 2),
            ("repeat off", choose("repeat", "off"), "SIM_STATE_REPEAT", lambda mode: mode == 0),
            ("random program", choose("random", "program"), "SIM_STATE_RANDOM",
             lambda mode: mode == 2),
            ("random off", choose("random", "off"), "SIM_STATE_RANDOM", lambda mode: mode == 0),
        ]
        for name, act, field, holds in cases:
            with self.subTest(name):
                act()
                reached = wait_until(lambda: holds(self.rig.state(field)), seconds=10)
                self.assertTrue(reached, f"{field} is {self.rig.state(field)}; "
                                f"the page says {self.text_of('message')!r}")

    def test_tab_reaches_every_control_in_order_of_the_page(self):
        self.open_live_remote()
        reached = []
        for _ in range(30):
            self.browser.switch_to.active_element.send_keys(Keys.TAB)
            reached.append(self.focused_id())
        missing = [name for name in CONTROL_NAMES if name not in reached]
        self.assertEqual(missing, [], f"Tab went through {reached}")
        transport = [reached.index(name) for name in ("previous", "play-pause", "next")]
        self.assertEqual(transport, sorted(transport), f"Tab went through {reached}")

    def test_enter_and_space_on_the_focused_next_button_move_the_player(self):
        self.open_live_remote()
        wait_until(lambda: self.press(Keys.TAB) or self.focused_id() == "next", seconds=10)
        self.assertEqual(self.focused_id(), "next")
        for key, track in ((Keys.ENTER, 2), (Keys.SPACE, 3)):
            with self.subTest(key=repr(key)):
                self.press(key)
                self.assert_sim_reaches_track(track)

    def test_every_control_carries_its_name_for_screen_readers(self):
        self.open_live_remote()
        for element_id, name in CONTROL_NAMES.items():
            with self.subTest(control=element_id):
                self.assertEqual(self.element(element_id).accessible_name, name)
        length = PLAYLIST[0][3]
        value_text = self.element("progress").get_attribute("aria-valuetext")
        self.assertRegex(value_text, rf"^\d+:\d\d of {length // 60}:{length % 60:02d}$")

    def test_play_pause_names_and_shows_what_a_press_will_do(self):
        self.open_live_remote()
        button = self.element("play-pause")
        play_state = lambda: self.rig.state("SIM_STATE_PLAY_STATE")  # noqa: E731
        # what is done, the player's state after it, what the button then offers
        cases = [
            ("nothing", lambda: None, "PS_PLAYING", "Pause"),
            ("a tap", lambda: self.tap(button), "PS_PAUSED", "Play"),
            ("another tap", lambda: self.tap(button), "PS_PLAYING", "Pause"),
            ("stop", lambda: self.web.command("stop"), "PS_STOPPED", "Play"),
            ("a tap while stopped", lambda: self.tap(button), "PS_PLAYING", "Pause"),
        ]
        for what, act, state, offers in cases:
            with self.subTest(what):
                act()
                expected = self.rig.number(state)
                self.assertTrue(wait_until(lambda: play_state() == expected, seconds=10),
                                f"the player's state is {play_state()}, not {state}")
                named = wait_until(lambda: button.accessible_name == offers, seconds=5)
                self.assertTrue(named, f"the button is named {button.accessible_name!r}")
                self.assertEqual(button.get_attribute("title"), offers)
                shown = [icon for icon in ("play-icon", "pause-icon")
                         if self.element(icon).is_displayed()]
                self.assertEqual(shown, [f"{offers.lower()}-icon"])

    def test_at_a_phones_size_with_a_cover_the_transport_fits_in_one_row_in_view(self):
        self.play_track(LONG_TRACK)
        self.open("/")
        self.wait_for_text("album", f"{COVER_ALBUM[0]} ({COVER_ALBUM[1]})")
        self.shown_cover_colour()
        buttons = self.browser.execute_script("""
            return [...document.querySelectorAll('.transport button, .volume button')]
                .map((button) => {
                    const box = button.getBoundingClientRect(), style = getComputedStyle(button);
                    return {id: button.id, top: box.top, bottom: box.bottom, width: box.width,
                            height: box.height, minHeight: parseFloat(style.minHeight),
                            overflows: button.scrollWidth > button.clientWidth,
                            transport: button.parentElement.classList.contains('transport')};
                });
        """)
        transport = [button for button in buttons if button["transport"]]
        self.assertEqual(len(transport), 6, buttons)
        for button in buttons:
            with self.subTest(button=button["id"]):
                # A label on one line keeps the button at its least height.
                self.assertLessEqual(button["height"], button["minHeight"] + 0.5, button)
                self.assertFalse(button["overflows"], button)
                self.assertGreaterEqual(button["width"], 48, button)
        self.assertEqual({button["top"] for button in transport}, {transport[0]["top"]},
                         "the transport is not one row")
        self.assertLessEqual(transport[0]["bottom"], PHONE[1], "the transport is below the fold")
        self.assertEqual(self.browser.execute_script("return window.scrollY"), 0)

    def test_without_a_player_the_remote_says_so_and_starts_one(self):
        self.open_live_remote()
        type(self).sim.stop()
        self.rig.wait_for_no_player()
        self.addCleanup(self.bring_back_the_test_player)
        self.wait_for_text("state", "No player")
        self.assertFalse(self.element("next").is_enabled())
        self.tap(self.element("launch"))
        started = wait_until(lambda: self.rig.state("SIM_STATE_PLAY_STATE") is not None)
        self.assertTrue(started, "Start player started no player")
        WebDriverWait(self.browser, 10, poll_frequency=0.05).until(
            lambda _: self.text_of("state") != "No player" and self.element("next").is_enabled(),
            "the remote does not show the player that it started")
        self.assertFalse(self.element("launch").is_displayed())

    def bring_back_the_test_player(self):
        if self.rig.state("SIM_STATE_PLAY_STATE") is not None:
            self.web.command("close")  # the one that Start player started, unknown to the rig
            self.rig.wait_for_no_player()
        type(self).sim = self.rig.start_sim("--playlist", self.playlist)

    def test_behind_a_token_the_pages_work_from_the_address_with_their_parameters(self):
        token = secrets.token_hex(16)
        with open(os.path.join(self.rig.work, "browser-token"), "w", encoding="ascii") as file:
            file.write(token)
        # A second server, which needs the token; it reads the file from its working folder.
        web = self.rig.start_web("--token-file", "browser-token", token=token)
        self.addCleanup(web.stop)
        self.addCleanup(self.browser.delete_all_cookies)
        self.emulate(OVERLAY_VIEW, phone=False)
        self.browser.get(f"http://{web.authority}/overlay?token={token}&font=48")
        self.wait_for_text("now-playing", overlay_text(1))
        self.assertEqual(self.computed("overlay", "fontSize"), "48px")
        self.assertNotIn(token, self.browser.current_url)

        self.emulate(PHONE, phone=True)
        self.browser.get(f"http://{web.authority}/")
        self.wait_for_text("title", title_of(1))
        self.tap(self.element("next"))
        self.assert_sim_reaches_track(2)

    # The overlay.

    def test_the_overlay_shows_a_new_title_within_a_second(self):
        self.open("/overlay", OVERLAY_VIEW, phone=False)
        self.wait_for_text("now-playing", overlay_text(1))
        for command, value, track in (("next", None, 2), ("play", 3, 3), ("previous", None, 2)):
            with self.subTest(command=command, value=value):
                answer = self.web.command(command, value)
                returned = time.monotonic()
                self.assertEqual(answer.status, 200, answer)
                self.wait_for_text("now-playing", overlay_text(track), seconds=1)
                shown_after = (time.monotonic() - returned) * 1000
                print(f"\n  overlay: {command} shown {shown_after:.0f} ms after the command "
                      "returned", file=sys.stderr)

    def test_the_overlay_takes_checked_parameters(self):
        white, default_track = "rgb(255, 255, 255)", "rgba(255, 255, 255, 0.3)"
        # query, font size, text colour, width, bar colour, bar background
        cases = [
            ("", "32px", white, "", white, default_track),
            ("?font=48&color=ffcc00&width=800", "48px", "rgb(255, 204, 0)", "800px", white,
             default_track),
            ("?font=9999&width=5&color=%23abc", "200px", "rgb(170, 187, 204)", "100px", white,
             default_track),
            ("?font=abc&width=-5&color=red;background:url(x)", "32px", white, "", white,
             default_track),
            ("?bar=lime&track=navy&color=1234567", "32px", white, "", "rgb(0, 255, 0)",
             "rgb(0, 0, 128)"),
        ]
        for query, font, colour, width, bar, track in cases:
            with self.subTest(query=query):
                self.open(f"/overlay{query}", OVERLAY_VIEW, phone=False)
                self.wait_for_text("now-playing", overlay_text(1))
                shown = {name: self.computed(element_id, prop) for name, element_id, prop in (
                    ("font", "overlay", "fontSize"), ("colour", "overlay", "color"),
                    ("bar", "fill", "backgroundColor"), ("track", "bar", "backgroundColor"))}
                # The width set, not the one laid out: padding in em may widen a narrow box;
                # none by default, so that the overlay fills its browser source.
                shown["width"] = self.browser.execute_script(
                    "return document.getElementById('overlay').style.width")
                self.assertEqual(shown, {"font": font, "colour": colour, "width": width,
                                         "bar": bar, "track": track})
        for element in ("html", "body"):
            background = self.browser.execute_script(
                "return getComputedStyle(document.querySelector(arguments[0])).backgroundColor",
                element)
            self.assertEqual(background, "rgba(0, 0, 0, 0)", element)

    def test_the_overlay_hides_while_stopped_only_when_asked(self):
        for query, hides in (("?hide=stopped", True), ("", False)):
            with self.subTest(query=query):
                self.play_track(1)
                self.open(f"/overlay{query}", OVERLAY_VIEW, phone=False)
                self.wait_for_text("now-playing", overlay_text(1))
                self.assertEqual(self.computed("overlay", "visibility"), "visible")
                self.assertEqual(self.web.command("stop").status, 200)
                expected = "hidden" if hides else "visible"
                shown = wait_until(lambda: self.computed("overlay", "visibility") == expected,
                                   seconds=5)
                self.assertTrue(shown, f"the overlay is not {expected} while stopped")

    def test_keys_work_the_player_except_in_fields_and_lists(self):
        self.open_live_remote()
        state = lambda name: lambda: self.rig.state(name)  # noqa: E731
        track, volume, playing = (state("SIM_STATE_TRACK_NUMBER"), state("SIM_STATE_VOLUME"),
                                  state("SIM_STATE_PLAY_STATE"))
        # Each key, pressed with nothing focused, and the simulator's state that must move.
        for key, read, moved in (
                (Keys.ARROW_RIGHT, track, lambda before, now: now == before + 1),
                (Keys.ARROW_DOWN, volume, lambda before, now: now < before),
                (Keys.ARROW_UP, volume, lambda before, now: now > before),
                (Keys.SPACE, playing, lambda before, now: now != before),
                (Keys.SPACE, playing, lambda before, now: now != before)):
            with self.subTest(key=repr(key)):
                before = read()
                self.browser.execute_script("document.activeElement.blur()")
                self.browser.switch_to.active_element.send_keys(key)
                self.assertTrue(wait_until(lambda: moved(before, read()), 10),
                                f"the key left the simulator at {read()} (before {before})")
        self.assert_sim_reaches_track(2)
        # In the list of tracks and in a field, the keys are theirs.
        for field in ("volume", "tracks"):
            with self.subTest(focus=field):
                target = self.element(field)
                if field == "tracks":
                    target = target.find_element(By.TAG_NAME, "button")
                self.browser.execute_script("arguments[0].focus()", target)
                self.browser.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
                time.sleep(1)
                self.assertEqual(self.sim_track(), 2)
        self.browser.execute_script("document.activeElement.blur()")
        self.browser.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
        self.assert_sim_reaches_track(1)

    def test_the_home_screen_manifest_and_its_icons(self):
        self.open("/")
        self.wait_for_text("title", title_of(1))
        manifest = self.browser.execute_script("""
            const link = document.querySelector('link[rel=manifest]');
            const answer = await fetch(link.href);
            return {status: answer.status, type: answer.headers.get('content-type'),
                    body: await answer.text(),
                    touch: document.querySelector('link[rel=apple-touch-icon]').href};
        """)
        self.assertEqual(manifest["status"], 200)
        self.assertEqual(manifest["type"], "application/manifest+json")
        fields = json.loads(manifest["body"])
        self.assertEqual((fields["name"], fields["short_name"], fields["start_url"],
                          fields["display"]), ("Quavera remote", "Quavera", "/", "standalone"))
        self.assertTrue(fields["theme_color"] and fields["background_color"])
        icons = [(icon["src"], icon["sizes"]) for icon in fields["icons"]]
        self.assertEqual(sorted(size for _, size in icons), ["192x192", "512x512"])
        for source, size in icons + [(urllib.parse.urlsplit(manifest["touch"]).path, "180x180")]:
            with self.subTest(icon=source):
                shown = self.browser.execute_script("""
                    const image = new Image();
                    image.src = arguments[0];
                    await image.decode();
                    return `${image.naturalWidth}x${image.naturalHeight}`;
                """, source)
                self.assertEqual(shown, size)

    # Pairing: a second server that listens on every address, with a key; the browser on this
    # computer reaches it through the loopback address only.

    def start_paired_server(self):
        key = secrets.token_hex(16)
        with open(os.path.join(self.rig.work, "pair-token"), "w", encoding="ascii") as file:
            file.write(key)
        port = webrig.free_port("0.0.0.0")
        web = self.rig.start_web("--token-file", "pair-token", listen=f"0.0.0.0:{port}",
                                 token=key)
        self.addCleanup(web.stop)
        self.addCleanup(self.browser.delete_all_cookies)
        return web, key

    def decoded_code(self):
        picture = os.path.join(self.rig.work, "pair-code.png")
        self.assertTrue(wait_until(lambda: self.browser.execute_script(
            "return document.getElementById('code').complete"), seconds=5))
        self.assertTrue(self.element("code").screenshot(picture))
        read = subprocess.run(["zbarimg", "--raw", "-q", picture], capture_output=True,
                              text=True, timeout=30)
        self.assertEqual(read.returncode, 0, f"zbarimg read no code: {read.stderr}")
        return read.stdout.strip()

    def test_the_pairing_code_holds_the_network_address_and_opens_the_remote(self):
        web, key = self.start_paired_server()
        self.emulate((800, 900), phone=False)
        self.browser.get(f"http://{web.authority}/pair?token={key}")
        self.assertNotIn(key, self.browser.current_url)
        address = wait_until(lambda: self.text_of("address").startswith("http://") and
                             self.text_of("address"), seconds=10)
        self.assertTrue(address, f"the page shows {self.text_of('address')!r}")
        self.assertEqual(self.decoded_code(), address)
        shown = urllib.parse.urlsplit(address)
        self.assertFalse(ipaddress.ip_address(shown.hostname).is_loopback, address)
        self.assertEqual(shown.port, web.port)
        self.assertEqual(urllib.parse.parse_qs(shown.query), {"token": [key]})

        # The code's path and key, through the loopback address, as a phone would open them.
        self.browser.delete_all_cookies()
        self.emulate(PHONE, phone=True)
        self.browser.get(f"http://{web.authority}{shown.path}?{shown.query}")
        self.wait_for_text("title", title_of(1))
        self.tap(self.element("next"))
        self.assert_sim_reaches_track(2)

        # New key, from the page's button: a new code, and the old key refused at once.
        self.emulate((800, 900), phone=False)
        self.browser.get(f"http://{web.authority}/pair")
        self.assertTrue(wait_until(lambda: self.text_of("address") == address, seconds=10))
        self.element("new-key").click()
        renewed = wait_until(lambda: self.text_of("address") not in (address, "…") and
                             self.text_of("address"), seconds=10)
        self.assertTrue(renewed, f"the page still shows {self.text_of('address')!r}")
        self.assertEqual(self.decoded_code(), renewed)
        self.assertEqual(web.request("GET", "/api/status").status, 401)
        new_key = urllib.parse.parse_qs(urllib.parse.urlsplit(renewed).query)["token"][0]
        self.assertEqual(web.request("GET", "/api/status", token=new_key).status, 200)

    def test_a_new_key_ends_the_old_one_at_once_and_an_open_remote_says_so(self):
        web, old_key = self.start_paired_server()
        self.emulate(PHONE, phone=True)
        self.browser.get(f"http://{web.authority}/?token={old_key}")
        self.wait_for_text("title", title_of(1))

        answer = web.request("POST", "/api/new-key", {})
        self.assertEqual(answer.status, 200, answer)
        new_key = answer.json()["key"]
        self.assertNotEqual(new_key, old_key)
        self.assertEqual(web.request("GET", "/api/status").status, 401)
        self.assertEqual(web.request("GET", "/api/status", token=new_key).status, 200)
        self.assertIn(f"token={new_key}", answer.headers["set-cookie"])
        with open(os.path.join(self.rig.work, "pair-token"), encoding="ascii") as file:
            self.assertEqual(file.read().strip(), new_key, "the new key is kept for a restart")

        said = wait_until(lambda: "changed on the computer" in self.text_of("message"), 15)
        self.assertTrue(said, f"the open remote says {self.text_of('message')!r}")
        self.browser.get(f"http://{web.authority}/?token={old_key}")
        heading = self.browser.find_element(By.TAG_NAME, "h1").text
        self.assertEqual(heading, "Pair this phone again")
        time.sleep(2)
        self.assertTrue(self.browser.current_url.endswith(f"/?token={old_key}"),
                        "the page moved on by itself")

    def test_a_server_on_the_network_prints_the_keyed_addresses_for_this_computer(self):
        web, key = self.start_paired_server()
        printed = dict(re.findall(r"quavera-web: on this computer, (the [a-z ]+): (\S+)",
                                  web.stdout()))
        self.assertEqual(set(printed), {"the pairing page", "the overlay"}, web.stdout())
        for address in printed.values():
            shown = urllib.parse.urlsplit(address)
            self.assertEqual((shown.hostname, shown.port), ("127.0.0.1", web.port), address)
            self.assertEqual(urllib.parse.parse_qs(shown.query), {"token": [key]}, address)
        # Each as streaming software would open it: with no cookie from before.
        self.emulate((800, 900), phone=False)
        self.browser.get(printed["the pairing page"])
        self.assertTrue(wait_until(lambda: self.text_of("address").startswith("http://"), 10),
                        f"the pairing page shows {self.text_of('address')!r}")
        self.browser.delete_all_cookies()
        self.emulate(OVERLAY_VIEW, phone=False)
        self.browser.get(printed["the overlay"])
        self.wait_for_text("now-playing", overlay_text(1))

    # The overlay on track changes only.

    def test_the_overlay_on_change_shows_for_its_seconds_and_again_on_the_next(self):
        self.open("/overlay?show=change&seconds=2", OVERLAY_VIEW, phone=False)
        self.wait_for_text("now-playing", overlay_text(1))
        opacity = lambda: float(self.computed("overlay", "opacity"))  # noqa: E731
        self.assertTrue(wait_until(lambda: opacity() == 0, seconds=5), "it did not fade out")
        for command, track in (("next", 2), ("next", 3)):
            with self.subTest(track=track):
                self.assertEqual(self.web.command(command).status, 200)
                self.assertTrue(wait_until(lambda: opacity() == 1, seconds=1),
                                "not shown within 1 s of the change")
                self.assertEqual(self.text_of("now-playing"), overlay_text(track))
                time.sleep(3)
                self.assertEqual(opacity(), 0, "still shown 3 s after the change")

    def test_the_overlay_on_change_does_not_fade_for_reduced_motion(self):
        # Read once the fade has begun: while shown, the overlay has no transition either way.
        self.addCleanup(self.browser.execute_cdp_cmd, "Emulation.setEmulatedMedia",
                        {"features": []})
        for reduced, duration in ((False, "0.6s"), (True, "0s")):
            with self.subTest(reduced_motion=reduced):
                features = [{"name": "prefers-reduced-motion", "value": "reduce"}] if reduced \
                    else []
                self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
                self.open("/overlay?show=change&seconds=2", OVERLAY_VIEW, phone=False)
                self.wait_for_text("now-playing", overlay_text(1))
                fading = wait_until(lambda: "shown" not in self.browser.execute_script(
                    "return document.getElementById('overlay').className"), seconds=5)
                self.assertTrue(fading, "the overlay was not hidden after its seconds")
                self.assertEqual(self.computed("overlay", "transitionDuration"), duration)

    def shown_cover_colour(self):
        """The cover's colour as painted, once the page shows the loaded picture."""
        loaded = lambda _: self.browser.execute_script(
            "const c = document.getElementById('cover');"
            "return !c.hidden && c.complete && c.naturalWidth > 0")
        WebDriverWait(self.browser, 10, poll_frequency=0.1).until(loaded, "no cover shown")
        return mean_colour(self.element("cover").screenshot_as_png)

    def test_the_remote_and_the_overlay_show_the_cover(self):
        self.play_track(COVER_TRACK)
        self.open("/")
        self.wait_for_text("album", f"{COVER_ALBUM[0]} ({COVER_ALBUM[1]})")
        colour = self.shown_cover_colour()
        background = tuple(int(v) for v in re.findall(
            r"\d+", self.browser.execute_script(
                "return getComputedStyle(document.body).backgroundColor"))[:3])
        self.assertLessEqual(colour_distance(colour, COVER_COLOUR), 24, colour)
        self.assertGreater(colour_distance(colour, background), 60, background)

        self.browser.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride",
                                     {"color": DARK_GREY})
        self.addCleanup(self.browser.execute_cdp_cmd,
                        "Emulation.setDefaultBackgroundColorOverride", {})
        for side in ("left", "right"):
            with self.subTest(cover=side):
                self.open(f"/overlay?cover={side}", OVERLAY_VIEW, phone=False)
                colour = self.shown_cover_colour()
                self.assertLessEqual(colour_distance(colour, COVER_COLOUR), 24, colour)
                self.assertGreater(colour_distance(colour, (48, 48, 48)), 60)
                cover_x = self.element("cover").rect["x"]
                text_x = self.element("now-playing").rect["x"]
                self.assertEqual(cover_x < text_x, side == "left")
        self.open("/overlay", OVERLAY_VIEW, phone=False)
        self.wait_for_text("now-playing", "The Covers \u2013 Crimson")
        self.assertFalse(self.element("cover").is_displayed(), "a cover without cover=")

    # The overlay's lines: each shown line either fits its box and the view whole, or scrolls
    # over exactly its overflow, from its first letter to its last.
    LINES_AS_SHOWN = """
        const inView = (r) => r.left >= -1 && r.top >= -1 && r.right <= innerWidth + 1 &&
                              r.bottom <= innerHeight + 1;
        const lines = [...document.querySelectorAll('.line')].filter((line) => !line.hidden);
        return lines.map((line) => {
            const text = line.querySelector('.text'), box = line.getBoundingClientRect();
            const running = text.getAnimations().filter((a) => a.playState === 'running');
            const shown = {id: text.id, text: text.textContent, boxInView: inView(box),
                           scrolls: running.length > 0};
            if (running.length === 0) {
                const r = text.getBoundingClientRect();
                shown.whole = r.left >= box.left - 1 && r.right <= box.right + 1 && inView(r);
                return shown;
            }
            // Both ends of the first pass, read at its rests.
            const pass = running[0];
            pass.pause();
            pass.currentTime = 0;
            shown.startGap = text.getBoundingClientRect().left - box.left;
            pass.currentTime = 0.95 * pass.effect.getComputedTiming().duration;
            shown.endGap = box.right - text.getBoundingClientRect().right;
            pass.currentTime = 0;
            pass.play();
            return shown;
        });
    """

    def reduce_motion(self, reduced):
        features = [{"name": "prefers-reduced-motion", "value": "reduce"}] if reduced else []
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})

    def assert_moves(self, element_id):
        left = lambda: self.element(element_id).rect["x"]  # noqa: E731
        start = left()
        self.assertTrue(wait_until(lambda: left() != start, seconds=10),
                        f"#{element_id} does not move")

    def test_the_overlay_shows_whole_lines_or_scrolls_them(self):
        self.addCleanup(self.reduce_motion, False)
        medium = f"{MEDIUM_TITLE[1]} \u2013 {MEDIUM_TITLE[0]}"
        long = f"{MEDIUM_TITLE[1]} \u2013 {LONG_TITLE}"
        album = f"{COVER_ALBUM[0]} ({COVER_ALBUM[1]})"
        # query, view, track, reduced motion, the lines that must scroll (the others: whole)
        cases = [
            ("?font=40", WIDE_SOURCE, MEDIUM_TRACK, False, set()),
            ("?font=40&cover=left", WIDE_SOURCE, MEDIUM_TRACK, False, set()),
            ("?font=40&cover=left&album=show", WIDE_SOURCE, MEDIUM_TRACK, False, set()),
            ("?font=40", WIDE_SOURCE, LONG_TRACK, False, {"now-playing"}),
            ("?font=40&cover=left", WIDE_SOURCE, LONG_TRACK, False, {"now-playing"}),
            ("?font=40&cover=left", WIDE_SOURCE, LONG_TRACK, True, set()),
            ("?font=40&cover=left&long=wrap", WIDE_SOURCE, LONG_TRACK, False, set()),
            ("", NEW_SOURCE, LONG_TRACK, False, {"now-playing"}),
            ("", NEW_SOURCE, LONG_TRACK, True, set()),
            ("?long=wrap", NEW_SOURCE, LONG_TRACK, False, set()),
            ("", OVERLAY_VIEW, LONG_TRACK, False, {"now-playing"}),
        ]
        for query, view, track, reduced, scrolling in cases:
            with self.subTest(query=query, view=view, track=track, reduced_motion=reduced):
                self.play_track(track)
                self.reduce_motion(reduced)
                self.open(f"/overlay{query}", view, phone=False)
                self.wait_for_text("now-playing", medium if track == MEDIUM_TRACK else long)
                if "album=show" in query:
                    self.wait_for_text("album", album)
                if "cover=" in query:
                    self.shown_cover_colour()  # the cover's place is taken before measuring
                lines = self.browser.execute_script(self.LINES_AS_SHOWN)
                self.assertEqual(len(lines), 2 if "album=show" in query else 1, lines)
                for line in lines:
                    self.assertTrue(line["boxInView"], line)
                    self.assertEqual(line["scrolls"], line["id"] in scrolling, line)
                    if line["scrolls"]:
                        self.assertLessEqual(abs(line["startGap"]), 1, line)
                        self.assertLessEqual(abs(line["endGap"]), 2, line)
                        self.assert_moves(line["id"])
                    else:
                        self.assertTrue(line["whole"], line)
                if reduced:
                    self.assertEqual(self.browser.execute_script(
                        "return document.getAnimations().length"), 0)
                if "width=" not in query:
                    self.assertEqual(self.element("overlay").rect["width"], view[0])

    def test_a_new_long_title_scrolls_from_its_first_letter(self):
        self.play_track(LONG_TRACK)
        self.open("/overlay?font=40", WIDE_SOURCE, phone=False)
        self.wait_for_text("now-playing", f"{MEDIUM_TITLE[1]} \u2013 {LONG_TITLE}")
        seconds_in = lambda: self.browser.execute_script(  # noqa: E731
            "const pass = document.getElementById('now-playing').getAnimations()[0];"
            "return pass ? pass.currentTime / 1000 : null")
        self.assertTrue(wait_until(lambda: (seconds_in() or 0) > 3, seconds=10),
                        f"the first title's pass is at {seconds_in()} s")
        self.play_track(OTHER_LONG_TRACK)
        self.wait_for_text("now-playing", f"{MEDIUM_TITLE[1]} \u2013 {OTHER_LONG_TITLE}")
        self.assertLess(seconds_in(), 2, "the new title went on from the old one's place")

    def test_the_overlay_shows_the_album_only_when_asked(self):
        self.play_track(COVER_TRACK)
        for query, shown in (("?album=show", f"{COVER_ALBUM[0]} ({COVER_ALBUM[1]})"),
                             ("", None), ("?album=yes", None)):
            with self.subTest(query=query):
                self.open(f"/overlay{query}", OVERLAY_VIEW, phone=False)
                self.wait_for_text("now-playing", "The Covers \u2013 Crimson")
                album = self.element("album")
                if shown is None:
                    time.sleep(0.5)  # a status event that might still show it
                    self.assertFalse(album.is_displayed())
                else:
                    self.wait_for_text("album", shown)
                    self.assertTrue(album.is_displayed())
        self.play_track(1)
        self.open("/overlay?album=show", OVERLAY_VIEW, phone=False)
        self.wait_for_text("now-playing", overlay_text(1))
        self.assertFalse(self.element("album").is_displayed(), "an album for a file without tags")

    # Pictures for the README.

    def test_screenshots_of_both_pages(self):
        folder = os.path.join(self.rig.build, "web-screenshots")
        os.makedirs(folder, exist_ok=True)
        self.assertEqual(self.web.command("seek", 75).status, 200)
        self.open_live_remote()
        self.wait_for_text("state", "Playing")
        remote = os.path.join(folder, "web-remote.png")
        self.assertTrue(self.browser.save_screenshot(remote))
        self.assertEqual(png_size(remote), PHONE)

        self.open("/overlay", OVERLAY_VIEW, phone=False)
        self.wait_for_text("now-playing", overlay_text(1))
        # The page is transparent; this colour shows only where it paints nothing.
        self.browser.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride",
                                     {"color": DARK_GREY})
        overlay = os.path.join(folder, "web-overlay.png")
        try:
            self.assertTrue(self.browser.save_screenshot(overlay))
        finally:
            self.browser.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride", {})
        self.assertEqual(png_size(overlay), OVERLAY_VIEW)
        print(f"screenshots: {remote} {overlay}")


if __name__ == "__main__":
    webrig.run_suite()
