#!/usr/bin/python3
"""quavera-web from the Linux side, beside the simulated player under Wine:
  - GET /api/status: requests per second and median latency of a few keep-alive clients;
  - one command through the API against quavera-ctl doing the same (a new process each time,
    as a script would run it);
  - how long a new client waits right behind a burst of 1000 connections that stay idle;
  - the server's processor time with idle event clients against the panel's over the same time,
    read from /proc (Wine's GetProcessTimes does not report another process's time).
    web-bench.py BUILD_DIR SOURCE_DIR [CPU_SECONDS]      (default 60)
Needs a DISPLAY (make bench gives one).
"""

import http.client
import os
import statistics
import sys
import threading
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import webrig  # noqa: E402

STATUS_CLIENTS = 4
STATUS_SECONDS = 5
COMMAND_RUNS = 20
EVENT_CLIENTS = 50
BURST_CONNECTIONS = 1000
BURST_RUNS = 3
SETTLE_SECONDS = 5
PANEL_TITLE = "Quavera Control"
HERTZ = os.sysconf("SC_CLK_TCK")


def status_load(web):
    """(requests per second, median latency in ms) of STATUS_CLIENTS keep-alive clients."""
    latencies = []
    lock = threading.Lock()
    end = time.monotonic() + STATUS_SECONDS

    def client():
        connection = http.client.HTTPConnection(web.host, web.port, timeout=10)
        mine = []
        while time.monotonic() < end:
            started = time.monotonic()
            connection.request("GET", "/api/status")
            answer = connection.getresponse()
            answer.read()
            if answer.status != 200:
                raise webrig.RigError(f"GET /api/status answered {answer.status}")
            mine.append(time.monotonic() - started)
        connection.close()
        with lock:
            latencies.extend(mine)

    threads = [threading.Thread(target=client) for _ in range(STATUS_CLIENTS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return len(latencies) / STATUS_SECONDS, 1000 * statistics.median(latencies)


def median_ms(run):
    times = []
    for i in range(COMMAND_RUNS):
        started = time.monotonic()
        run(i)
        times.append(time.monotonic() - started)
    return 1000 * statistics.median(times)


def command_times(rig, web):
    def through_api(i):
        if web.command("volume", 30 + i % 2).status != 200:
            raise webrig.RigError("the API refused the volume command")

    def through_ctl(i):
        if rig.ctl("volume", str(30 + i % 2))[0] != 0:
            raise webrig.RigError("quavera-ctl failed")

    return median_ms(through_api), median_ms(through_ctl)


def wait_behind_burst(web):
    """Seconds until GET /api/status is answered when sent right behind BURST_CONNECTIONS new
    connections that send nothing (the worst of BURST_RUNS)."""
    worst = 0.0
    for _ in range(BURST_RUNS):
        idle = [web.connect(timeout=10) for _ in range(BURST_CONNECTIONS)]
        started = time.monotonic()
        if web.request("GET", "/api/status").status != 200:
            raise webrig.RigError("GET /api/status failed behind the burst")
        worst = max(worst, time.monotonic() - started)
        for connection in idle:
            connection.close()
        time.sleep(1)
    return worst


def ticks_of(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime and stime, the 14th and 15th fields


def run_seconds_of(pid):
    """Processor time of pid's threads so far: the scheduler's own count (nanoseconds) where the
    kernel shows it, else the clock ticks. A share of half a percent over a minute is some thirty
    ticks, too coarse to compare two such shares. Threads that ended are not counted, which the
    steady programs measured here do not mind."""
    total, seen = 0.0, False
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/sched") as sched:
                for line in sched:
                    if line.startswith("se.sum_exec_runtime"):
                        total += float(line.split(":")[1]) / 1000
                        seen = True
        except OSError:
            pass
    return total if seen else ticks_of(pid) / HERTZ


def core_share(pid, seconds):
    """Percent of one core that process pid took over the next seconds."""
    time.sleep(SETTLE_SECONDS)
    before = run_seconds_of(pid)
    time.sleep(seconds)
    return 100 * (run_seconds_of(pid) - before) / seconds


def server_cpu(web, seconds):
    streams = [web.events() for _ in range(EVENT_CLIENTS)]
    try:
        if not all(stream.next(5) for stream in streams):
            raise webrig.RigError("an event client got no first event")
        return core_share(web.pid, seconds)
    finally:
        for stream in streams:
            stream.close()


def panel_cpu(rig, seconds):
    panel = rig.start("QuaveraControl.exe")
    if rig.helper("qc-window.exe", "wait", PANEL_TITLE, "30000")[0] != 0:
        raise webrig.RigError("the panel did not show its window")
    share = core_share(panel.pid, seconds)
    panel.stop()
    return share


def main():
    cpu_seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    rig = webrig.Rig(sys.argv[1], sys.argv[2])
    webrig.allow_open_files(BURST_CONNECTIONS)
    try:
        rig.start_sim()
        web = rig.start_web()
        rate, latency = status_load(web)
        print(f"GET /api/status, {STATUS_CLIENTS} keep-alive clients for {STATUS_SECONDS} s")
        print(f"  requests per second:   {rate:.0f} (no goal)")
        print(f"  median latency:        {latency:.2f} ms (no goal)")
        api, ctl = command_times(rig, web)
        print(f"one command (volume), median of {COMMAND_RUNS}")
        print(f"  through the API:       {api:.1f} ms (no goal)")
        print(f"  through quavera-ctl:   {ctl:.1f} ms (no goal; a new process each time)")
        burst = wait_behind_burst(web)
        print(f"a new client right behind {BURST_CONNECTIONS} idle connections, worst of "
              f"{BURST_RUNS}")
        print(f"  answered after:        {burst * 1000:.0f} ms (goal <= 1000 ms)")
        server = server_cpu(web, cpu_seconds)
        web.stop()
        panel = panel_cpu(rig, cpu_seconds)
        print(f"processor time beside the simulator ({cpu_seconds} s each, share of one core)")
        print(f"  quavera-web, {EVENT_CLIENTS} idle event clients: {server:.2f} % (no goal)")
        print(f"  panel:                 {panel:.2f} % (no goal)")
    finally:
        rig.close()


if __name__ == "__main__":
    main()
