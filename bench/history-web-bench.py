#!/usr/bin/python3
"""The listening history through quavera-web's API, with 100 000 listens over 90 days in the
history where the tray keeps it (what was there is put aside and brought back): the newest 50,
the top artists of 30 days (each goal: a median under 20 ms), and beside them the three top lists
of 30 days and of all time and a search, each the median of 20 requests over one keep-alive
connection, as the page makes them.
    history-web-bench.py BUILD_DIR SOURCE_DIR
Needs a DISPLAY (make bench gives one).
"""

import http.client
import os
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import webrig  # noqa: E402
from history_test import HistoryFile, windows_path  # noqa: E402

RUNS = 20
WARM_UP = 3
GOAL_MS = 20
DAY = 86400
FILL_SECONDS = 600


def fill(rig, history):
    os.makedirs(history.folder, exist_ok=True)
    done = subprocess.run([rig.wine_run, os.path.join(rig.build, "bench", "history_fill.exe"),
                           windows_path(history.path)], env=rig.env, capture_output=True,
                          text=True, timeout=FILL_SECONDS)
    if done.returncode != 0:
        raise webrig.RigError(f"history_fill failed: {done.stderr}")


def median_ms(connection, path):
    times = []
    for run in range(WARM_UP + RUNS):
        started = time.monotonic()
        connection.request("GET", path)
        answer = connection.getresponse()
        answer.read()
        if answer.status != 200:
            raise webrig.RigError(f"GET {path} answered {answer.status}")
        if run >= WARM_UP:
            times.append(time.monotonic() - started)
    return 1000 * statistics.median(times)


def main():
    rig = webrig.Rig(sys.argv[1], sys.argv[2])
    history = HistoryFile(rig).__enter__()
    try:
        fill(rig, history)
        web = rig.start_web()
        month = int(time.time()) - 30 * DAY
        cases = (
            ("the newest 50", "/api/history?limit=50", GOAL_MS),
            ("the top artists of 30 days", f"/api/history/top?of=artists&since={month}", GOAL_MS),
            ("the three top lists of 30 days", f"/api/history/top?since={month}", None),
            ("the three top lists of all time", "/api/history/top", None),
            ("a search, the first 50", "/api/history?search=Artist+42&limit=50", None),
        )
        connection = http.client.HTTPConnection(web.host, web.port, timeout=30)
        print(f"the history through GET, 100000 listens, median of {RUNS} on one connection")
        for what, path, goal in cases:
            figure = median_ms(connection, path)
            note = f"goal < {goal} ms" if goal else "no goal"
            print(f"  {what + ':':34} {figure:7.2f} ms ({note})")
        connection.close()
    finally:
        rig.close()
        history.__exit__()


if __name__ == "__main__":
    main()
