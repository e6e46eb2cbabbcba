#!/usr/bin/python3
"""Pictures of the web front's pages in headless Chromium, from a web front already serving a
playing player (the demo's):

    scripts/page-pictures.py BASE_ADDRESS OUT_DIR

Writes OUT_DIR/web-remote.png (the remote at a phone's size, 390x844, once the playing title,
its album and its cover show) and OUT_DIR/web-overlay.png (the overlay with its cover over a
dark grey, 640x120). Exits 77 when Chromium or its driver is not installed, 1 when a page does
not show what is playing within 20 s.
"""

import os
import shutil
import sys
import tempfile

CHROMIUM = shutil.which("chromium")
CHROMEDRIVER = shutil.which("chromedriver")
SKIPPED = 77
WAIT_SECONDS = 20
PHONE = (390, 844)
OVERLAY_VIEW = (640, 120)
# The overlay is transparent; streaming software shows it over a scene, here a dark grey.
DARK_GREY = {"r": 48, "g": 48, "b": 48, "a": 1}
# Headless and off the network: only the loopback address resolves.
CHROMIUM_FLAGS = [
    "--headless=new",
    "--no-sandbox",  # run as root in CI
    "--disable-gpu",
    "--disable-dev-shm-usage",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-extensions",
    "--disable-sync",
    "--no-first-run",
    "--no-default-browser-check",
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
]


def start_browser(profile):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in CHROMIUM_FLAGS + [f"--user-data-dir={profile}"]:
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def show(browser, address, size, phone):
    width, height = size
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": phone})
    browser.get(address)


def wait_until_shown(browser, element_ids, what):
    """Waits until every element is displayed and holds text or a picture."""
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait

    def ready(_):
        for element_id in element_ids:
            element = browser.find_element(By.ID, element_id)
            if not element.is_displayed():
                return False
            if element.tag_name != "img" and not element.get_property("textContent").strip():
                return False
        return True

    try:
        WebDriverWait(browser, WAIT_SECONDS, poll_frequency=0.1).until(ready)
    except TimeoutException:
        sys.exit(f"page-pictures: {what} did not show {', '.join(element_ids)} "
                 f"within {WAIT_SECONDS} s")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    base, out = sys.argv[1].rstrip("/"), sys.argv[2]
    if CHROMIUM is None or CHROMEDRIVER is None:
        print("page-pictures: no chromium or chromedriver here; no pictures of the pages")
        return SKIPPED
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as profile:
        browser = start_browser(profile)
        try:
            show(browser, f"{base}/", PHONE, phone=True)
            wait_until_shown(browser, ["title", "artist", "album", "cover"], "the remote")
            browser.save_screenshot(os.path.join(out, "web-remote.png"))

            show(browser, f"{base}/overlay?cover=left&album=show", OVERLAY_VIEW, phone=False)
            wait_until_shown(browser, ["now-playing", "cover"], "the overlay")
            browser.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride",
                                    {"color": DARK_GREY})
            browser.save_screenshot(os.path.join(out, "web-overlay.png"))
        finally:
            browser.quit()
    print(f"page-pictures: {out}/web-remote.png {out}/web-overlay.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
