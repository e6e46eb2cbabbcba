#!/usr/bin/python3
"""The pages audited as a browser sees them: Lighthouse's accessibility and best-practices scores
on the remote, the pairing page, the overlay and the listening history, and axe-core's WCAG 2.2
A and AA rules on the remote in each state of the player and on the history at a phone's and a
desktop's width. Both come pinned from npm (tests/web/audit), installed once
into the build tree; the browser is Debian's headless Chromium, reaching only the loopback
address.

    /usr/bin/python3 audit_test.py <build dir> <source dir>

Exits 77 (CTest's skip) only when Chromium is not installed.
"""

import json
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (CHROMIUM, CHROMIUM_FLAGS, PHONE, start_browser,  # noqa: E402
                          write_playlist)
from history_page_test import DESKTOP, fixture_listens  # noqa: E402
from history_test import HistoryFile  # noqa: E402
import webrig  # noqa: E402
from webrig import wait_until  # noqa: E402

AUDIT_PACKAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "audit")
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"]
NPM_SECONDS = 900
LIGHTHOUSE_SECONDS = 180


def installed_audits(build):
    """The audit packages in <build>/web-audit, installed from the committed lock file when it
    changed since the last install."""
    folder = os.path.join(build, "web-audit")
    lock = os.path.join(AUDIT_PACKAGES, "package-lock.json")
    stamp = os.path.join(folder, "installed-lock.json")
    with open(lock, "rb") as file:
        wanted = file.read()
    if os.path.exists(stamp):
        with open(stamp, "rb") as file:
            if file.read() == wanted:
                return folder
    os.makedirs(folder, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        shutil.copy(os.path.join(AUDIT_PACKAGES, name), folder)
    subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund",
                    "--loglevel=error"], cwd=folder, check=True, timeout=NPM_SECONDS)
    with open(stamp, "wb") as file:
        file.write(wanted)
    return folder


class AuditTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rig = webrig.current_rig()
        cls.addClassCleanup(cls.rig.stop_all)
        cls.audits = installed_audits(cls.rig.build)
        cls.playlist = write_playlist(cls.rig.work)
        # Listening beyond this machine, so that the pairing page is there; reached through
        # the loopback address only.
        cls.key = "0123456789abcdef0123456789abcdef"
        with open(os.path.join(cls.rig.work, "audit-token"), "w", encoding="ascii") as file:
            file.write(cls.key)
        port = webrig.free_port("0.0.0.0")
        cls.web = cls.rig.start_web("--token-file", "audit-token", listen=f"0.0.0.0:{port}",
                                    token=cls.key)
        # The history's page audited with listens on it.
        cls.history = HistoryFile(cls.rig).__enter__()
        cls.addClassCleanup(cls.history.__exit__)
        cls.history.fill(fixture_listens())

    def setUp(self):
        # Each audit starts with a player on track 1: the overlay paints nothing without one.
        if self.rig.state("SIM_STATE_PLAY_STATE") is None:
            self.rig.start_sim("--playlist", self.playlist)
            # A player that has just appeared may miss the first command's time bound while it
            # starts up; the server's own reading shows when it answers.
            seen = wait_until(lambda: self.web.status()["state"] is not None, seconds=10)
            self.assertTrue(seen, "the server does not see the new player")
        self.assert_answered(self.web.command("play", 1))

    @staticmethod
    def assert_answered(answer):
        if answer.status != 200:
            raise AssertionError(f"the server answered {answer!r}")

    def lighthouse(self, path):
        report = os.path.join(self.rig.work, f"lighthouse{path.replace('/', '-')}.json")
        # Lighthouse splits its Chromium flags on spaces, except inside double quotes.
        flags = [f'{f.split("=", 1)[0]}="{f.split("=", 1)[1]}"' if " " in f else f
                 for f in CHROMIUM_FLAGS if not f.startswith("--window-size")]
        run = subprocess.run([
            "node", os.path.join(self.audits, "node_modules", "lighthouse", "cli", "index.js"),
            f"http://{self.web.authority}{path}",
            "--only-categories=accessibility,best-practices", "--output=json",
            f"--output-path={report}", "--quiet", f"--chrome-flags={' '.join(flags)}",
            "--extra-headers", json.dumps({"Authorization": f"Bearer {self.key}"}),
        ], capture_output=True, text=True, timeout=LIGHTHOUSE_SECONDS,
            env=dict(os.environ, CHROME_PATH=CHROMIUM))
        self.assertEqual(run.returncode, 0, f"lighthouse {path} failed: {run.stderr[-2000:]}")
        with open(report, encoding="utf-8") as file:
            return json.load(file)

    def failed_audits(self, result, category):
        return [(audit["id"], result["audits"][audit["id"]]["title"])
                for audit in result["categories"][category]["auditRefs"]
                if audit["weight"] > 0 and result["audits"][audit["id"]]["score"] not in (1, None)]

    def test_lighthouse_scores_accessibility_and_best_practices_100(self):
        # The overlay's background is transparent on purpose (the streaming program shows what
        # lies behind it), so contrast cannot be judged against what it will be seen on.
        excused = {"/overlay": {"color-contrast"}}
        for path in ("/", "/pair", "/overlay", "/history"):
            with self.subTest(path=path):
                result = self.lighthouse(path)
                for category in ("accessibility", "best-practices"):
                    failed = [(name, title) for name, title in self.failed_audits(result, category)
                              if name not in excused.get(path, set())]
                    score = result["categories"][category]["score"]
                    note = "" if category == "best-practices" or path not in excused else \
                        f" (excused: {', '.join(sorted(excused[path]))})"
                    print(f"\n  lighthouse {path} {category}: {score * 100:.0f}{note}",
                          file=sys.stderr)
                    self.assertEqual(failed, [], f"{path} {category}")

    def axe_violations(self, browser):
        with open(os.path.join(self.audits, "node_modules", "axe-core", "axe.min.js"),
                  encoding="utf-8") as file:
            browser.execute_script(file.read())
        result = browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})"
            ".then((r) => done(r.violations.map((v) => [v.id, v.nodes.map((n) => n.target)])))"
            ".catch((e) => done([['axe failed', String(e)]]));", AXE_TAGS)
        return result

    def test_axe_finds_no_wcag_violation_on_the_remote_in_any_player_state(self):
        browser = start_browser(self.rig.work)
        self.addCleanup(browser.quit)
        browser.set_script_timeout(60)
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": PHONE[0], "height": PHONE[1], "deviceScaleFactor": 1, "mobile": True})
        browser.get(f"http://{self.web.authority}/?token={self.key}")
        state = lambda: browser.find_element("id", "state").get_property(  # noqa: E731
            "textContent")
        for command, value, shown in (("play", 1, "Playing"), ("play-pause", None, "Paused"),
                                      ("stop", None, "Stopped"), ("close", None, "No player")):
            with self.subTest(state=shown):
                self.assert_answered(self.web.command(command, value))
                self.assertTrue(wait_until(lambda: state() == shown, seconds=10),
                                f"the remote shows {state()!r}, not {shown!r}")
                self.assertEqual(self.axe_violations(browser), [])

    def test_axe_finds_no_wcag_violation_on_the_history_at_both_widths(self):
        browser = start_browser(self.rig.work)
        self.addCleanup(browser.quit)
        browser.set_script_timeout(60)
        browser.get(f"http://{self.web.authority}/history?token={self.key}")
        for (width, height), phone in ((PHONE, True), (DESKTOP, False)):
            with self.subTest(width=width):
                browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1, "mobile": phone})
                browser.refresh()
                shown = lambda: browser.find_element(  # noqa: E731
                    "id", "top-artists").get_property("textContent")
                self.assertTrue(wait_until(lambda: "plays" in shown(), seconds=10))
                self.assertEqual(self.axe_violations(browser), [])


if __name__ == "__main__":
    webrig.run_suite()
