#!/usr/bin/python3
"""The listening history's page in headless Chromium, at a phone's width (390 px) and a
desktop's (1280 px): today, this week and all; the most played of 7 and 30 days and of all time;
the search and the next page; the keyboard. The history is made by the test where the tray
keeps it, with listens placed around this machine's local midnight and Monday, as the page
counts days and weeks. Screenshots land in <build dir>/web-screenshots/.

    /usr/bin/python3 history_page_test.py <build dir> <source dir>

Exits 77 (CTest's skip) only when Chromium is not installed.
"""

import os
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import PHONE, png_size, start_browser  # noqa: E402
from history_test import HistoryFile  # noqa: E402
import webrig  # noqa: E402

from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

DESKTOP = (1280, 900)
DAY = 86400
PAGE = 50


def local_midnight():
    now = time.localtime()
    return int(time.mktime((now.tm_year, now.tm_mon, now.tm_mday, 0, 0, 0, 0, 0, -1)))


def fixture_listens():
    """Today three by Now Band; yesterday two; ten days ago two by Month Band; forty days ago
    55 by Old Band (more than a page)."""
    today = local_midnight()

    def listens(start, artist, titles, album="Daybreak"):
        return [{"listened_at": start + 60 * i, "artist": artist, "title": title,
                 "album": album} for i, title in enumerate(titles)]

    return (listens(today + 60, "Now Band", ["Morning 1", "Morning 2", "Morning 3"])
            + listens(today - DAY + 60, "Now Band", ["Evening"])
            + listens(today - DAY + 600, "Other Band", ["Late"], "Night")
            + listens(today - 10 * DAY, "Month Band", ["Ten Days", "Ten Days"], "Month")
            + listens(today - 40 * DAY, "Old Band", [f"Old {i}" for i in range(55)], "Old"))


def week_start():
    today = local_midnight()
    return today - ((time.localtime(today).tm_wday) * DAY)


class HistoryPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rig = webrig.current_rig()
        cls.addClassCleanup(cls.rig.stop_all)
        cls.history = HistoryFile(cls.rig).__enter__()
        cls.addClassCleanup(cls.history.__exit__)
        cls.listens = fixture_listens()
        cls.history.fill(cls.listens)
        cls.web = cls.rig.start_web()
        cls.browser = start_browser(cls.rig.work)
        cls.addClassCleanup(cls.browser.quit)

    def open(self, size, phone):
        width, height = size
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": phone})
        self.browser.get_log("browser")  # what earlier pages left
        self.browser.get(f"http://{self.web.authority}/history")
        self.wait_for_count(self.expected_count(local_midnight(), "today"))

    def element(self, element_id):
        return self.browser.find_element(By.ID, element_id)

    def text_of(self, element_id):
        return self.element(element_id).get_property("textContent")

    def wait_for(self, condition, what, seconds=10):
        try:
            WebDriverWait(self.browser, seconds, poll_frequency=0.05).until(lambda _: condition())
        except TimeoutException:
            self.fail(f"{what} did not come within {seconds} s")

    def wait_for_count(self, text):
        self.wait_for(lambda: self.text_of("listens-count") == text,
                      f"{text!r} (the page shows {self.text_of('listens-count')!r})")

    def expected_count(self, since, words, holding=None):
        total = sum(1 for listen in self.listens if listen["listened_at"] >= since and
                    (holding is None or holding.lower() in listen["title"].lower()))
        counted = "1 listen" if total == 1 else f"{total} listens"
        return counted + (f" holding \u201c{holding}\u201d" if holding else "") + f" {words}"

    # Read in one step by the page itself: a list the page replaces meanwhile leaves no stale
    # element behind.
    def shown_titles(self):
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#listens li strong')].map((t) => t.innerText)")

    def first_of(self, list_id):
        return self.browser.execute_script(
            "const first = document.querySelector(`#${arguments[0]} li`);"
            "return first ? first.innerText : ''", list_id)

    def wait_for_first(self, list_id, text):
        self.wait_for(lambda: self.first_of(list_id).startswith(text),
                      f"{text!r} first in #{list_id} (it shows {self.first_of(list_id)!r})")

    def choose(self, radio_id):
        self.browser.find_element(By.CSS_SELECTOR, f"label[for='{radio_id}']").click()

    def severe_console_entries(self):
        return [entry["message"] for entry in self.browser.get_log("browser")
                if entry["level"] == "SEVERE"]

    def test_today_this_week_and_all_at_both_widths(self):
        for size, phone in ((PHONE, True), (DESKTOP, False)):
            with self.subTest(width=size[0]):
                self.open(size, phone)
                self.assertEqual(self.shown_titles(), ["Morning 3", "Morning 2", "Morning 1"])
                self.choose("listens-week")
                self.wait_for_count(self.expected_count(week_start(), "this week"))
                self.choose("listens-all")
                self.wait_for_count(self.expected_count(0, "in all"))
                self.assertEqual(len(self.shown_titles()), PAGE)
                self.assertEqual(self.severe_console_entries(), [])

    def test_the_most_played_of_7_and_30_days_and_all_time(self):
        self.open(PHONE, True)
        self.wait_for_first("top-artists", "Now Band")
        self.assertTrue(self.first_of("top-artists").endswith("4 plays"), self.first_of("top-artists"))
        self.wait_for_first("top-tracks", "Morning")
        self.choose("top-30")
        artists = lambda: self.text_of("top-artists")  # noqa: E731
        self.wait_for(lambda: "Month Band" in artists(), "Month Band among the 30 days' artists")
        self.assertNotIn("Old Band", artists())
        self.wait_for_first("top-albums", "Daybreak")
        self.choose("top-all")
        self.wait_for_first("top-artists", "Old Band")
        self.wait_for_first("top-albums", "Old")

    def test_a_search_and_the_next_page(self):
        self.open(PHONE, True)
        self.choose("listens-all")
        self.wait_for_count(self.expected_count(0, "in all"))
        more = self.element("more")
        self.assertTrue(more.is_displayed())
        more.click()
        self.wait_for(lambda: len(self.shown_titles()) == len(self.listens), "the second page")
        self.assertFalse(more.is_displayed())
        self.assertEqual(self.shown_titles()[-1], "Old 0")
        field = self.element("search-text")
        field.send_keys("evening", Keys.ENTER)
        self.wait_for_count(self.expected_count(0, "in all", "evening"))
        self.assertEqual(self.shown_titles(), ["Evening"])
        field.clear()
        field.send_keys("nothing like it", Keys.ENTER)
        self.wait_for_count(self.expected_count(0, "in all", "nothing like it"))
        self.assertEqual(self.shown_titles(), [])

    def test_the_keyboard_reaches_and_changes_every_choice(self):
        self.open(PHONE, True)
        self.element("listens-today").send_keys(Keys.ARROW_RIGHT)
        self.wait_for_count(self.expected_count(week_start(), "this week"))
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"),
                         "listens-week")
        self.element("top-7").send_keys(Keys.ARROW_LEFT)  # wraps round to the last
        self.wait_for_first("top-artists", "Old Band")
        # Tab goes on through the page in its order from the link: the checked period, the
        # search field and its button, then the checked period of the most played.
        self.browser.execute_script("document.querySelector('.history-head a').focus()")
        order = []
        for _ in range(4):
            ActionChains(self.browser).send_keys(Keys.TAB).perform()
            focused = self.browser.switch_to.active_element
            order.append(focused.get_attribute("id") or focused.tag_name)
        self.assertEqual(order, ["listens-week", "search-text", "button", "top-all"])

    def test_the_layout_fits_a_phone_and_uses_a_wide_screen(self):
        self.open(PHONE, True)
        width = self.browser.execute_script("return document.documentElement.scrollWidth")
        self.assertLessEqual(width, PHONE[0], "the page scrolls sideways on a phone")
        for element_id in ("listens-week", "search-text", "more"):
            with self.subTest(element=element_id):
                target = (self.browser.find_element(By.CSS_SELECTOR,
                                                    f"label[for='{element_id}']")
                          if element_id.startswith("listens-") else self.element(element_id))
                if target.is_displayed():
                    self.assertGreaterEqual(target.size["height"], 44, "a small touch target")
        self.open(DESKTOP, False)
        panels = self.browser.find_elements(By.CLASS_NAME, "history-panel")
        self.assertEqual(len(panels), 2)
        self.assertEqual(panels[0].location["y"], panels[1].location["y"],
                         "the listens and the most played are not side by side")
        self.assertLess(panels[0].location["x"] + panels[0].size["width"],
                        panels[1].location["x"] + 1)

    def test_screenshots_at_both_widths(self):
        folder = os.path.join(self.rig.build, "web-screenshots")
        os.makedirs(folder, exist_ok=True)
        for size, phone, name in ((PHONE, True, "web-history-390.png"),
                                  (DESKTOP, False, "web-history-1280.png")):
            with self.subTest(width=size[0]):
                self.open(size, phone)
                self.wait_for_first("top-artists", "Now Band")
                picture = os.path.join(folder, name)
                self.assertTrue(self.browser.save_screenshot(picture))
                self.assertEqual(png_size(picture), size)
                print(f"screenshot: {picture}", file=sys.stderr)


if __name__ == "__main__":
    webrig.run_suite()
