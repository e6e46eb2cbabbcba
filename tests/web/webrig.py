"""What the web suites and the web benchmark share: the Windows programs of a build tree started
under Wine (the simulated player, quavera-web, the console helpers), ended by process group
whatever happens, and the Linux-side clients (http.client, raw sockets, an event-stream reader).

    rig = Rig.from_arguments()           # build tree and source tree from argv or QC_BUILD_DIR
    sim = rig.start_sim()                # quavera-sim.exe --hidden --log <work>/sim-N.log
    web = rig.start_web()                # quavera-web.exe --listen 127.0.0.1:<free port>
    web.request("GET", "/api/status").json()
    rig.state("SIM_STATE_TRACK_NUMBER")  # the simulator's own view, through sim-state.exe
    rig.stop_all()

Numbers (message and state codes) are read from the C headers that define them, never copied.
"""

import http.client
import json
import os
import queue
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import textwrap
import threading
import time

SIM_WINDOW_TITLE = "Quavera Remote Control"
WAIT_SECONDS = 30
HELPER_SECONDS = 60

HEADERS_WITH_NUMBERS = (
    "res/resource.h",
    "src/protocol/QuaveraProtocol.h",
    "src/tools/quavera-sim/SimTestMessages.h",
)


class RigError(Exception):
    pass


def wait_until(predicate, seconds=WAIT_SECONDS, step=0.05):
    """Calls predicate until it returns something true; returns that, or None after seconds."""
    end = time.monotonic() + seconds
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= end:
            return None
        time.sleep(step)


def free_port(address="127.0.0.1"):
    with socket.socket() as probe:
        probe.bind((address, 0))
        return probe.getsockname()[1]


def allow_open_files(count):
    """Raises this process's limit of open files to count plus room for the rest, as far as
    the hard limit allows (a client holds one per connection)."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = count + 1024
    if soft != resource.RLIM_INFINITY and soft < wanted:
        limit = wanted if hard == resource.RLIM_INFINITY else min(hard, wanted)
        resource.setrlimit(resource.RLIMIT_NOFILE, (limit, hard))


def network_listen():
    """A listen address on every address of this machine, at a free port: the server then asks
    for its key. Tests reach it through 127.0.0.1, or from a PeerHost of their own."""
    return f"0.0.0.0:{free_port('0.0.0.0')}"


class PeerHost:
    """Another host on a network of the test's own: a network namespace joined to this one by a
    veth pair, so that a request can come from an address that is not this computer's without
    any traffic on the machine's own network. Needs root and iproute2."""

    def __init__(self):
        self.name = f"qc-peer-{os.getpid()}"
        self.here, self.there = "10.254.77.1", "10.254.77.2"  # this side, the peer's side

    @staticmethod
    def available():
        return hasattr(os, "geteuid") and os.geteuid() == 0 and shutil.which("ip") is not None

    def __enter__(self):
        link = f"qcp{os.getpid() % 100000}"
        for command in (["netns", "add", self.name],
                        ["link", "add", link, "type", "veth", "peer", "name", "eth0", "netns",
                         self.name],
                        ["addr", "add", f"{self.here}/30", "dev", link],
                        ["link", "set", link, "up"],
                        ["-n", self.name, "addr", "add", f"{self.there}/30", "dev", "eth0"],
                        ["-n", self.name, "link", "set", "eth0", "up"]):
            done = subprocess.run(["ip", *command], capture_output=True, text=True, timeout=10)
            if done.returncode != 0:
                self.__exit__()
                raise RigError(f"ip {' '.join(command)}: {done.stderr.strip()}")
        return self

    def __exit__(self, *_):
        # The veth pair goes with the namespace.
        subprocess.run(["ip", "netns", "delete", self.name], capture_output=True, timeout=10)

    def get(self, port, path, token):
        """The status code of GET path from the peer to this side's address."""
        script = textwrap.dedent("""
            import http.client, sys
            connection = http.client.HTTPConnection(sys.argv[1], int(sys.argv[2]), timeout=10)
            key = {"Authorization": "Bearer " + sys.argv[4]}
            connection.request("GET", sys.argv[3], headers=key)
            print(connection.getresponse().status)""")
        done = subprocess.run(["ip", "netns", "exec", self.name, sys.executable, "-c", script,
                               self.here, str(port), path, token],
                              capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise RigError(f"the peer's request failed: {done.stderr.strip()}")
        return int(done.stdout)


def read_header_numbers(source_dir):
    numbers = {}
    pattern = re.compile(r"^\s*#define\s+(\w+)\s+(-?(?:0x[0-9A-Fa-f]+|\d+))\s*(?://.*)?$")
    for relative in HEADERS_WITH_NUMBERS:
        with open(os.path.join(source_dir, relative), encoding="utf-8") as header:
            for line in header:
                match = pattern.match(line)
                if match:
                    numbers[match.group(1)] = int(match.group(2), 0)
    return numbers


class Response:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers  # lower-case names
        self.body = body

    def json(self):
        return json.loads(self.body.decode("utf-8"))

    def header(self, name):
        return self.headers.get(name.lower())

    def __repr__(self):
        return f"<Response {self.status} {self.body[:200]!r}>"


class Process:
    """A program started in its own process group, so that ending the group ends Wine's
    process of it too (wine-run.sh execs wine, which becomes the Windows process)."""

    def __init__(self, name, popen, stdout_path, stderr_path):
        self.name = name
        self.popen = popen
        self.pid = popen.pid
        self.stdout_path = stdout_path
        self.stderr_path = stderr_path

    def running(self):
        return self.popen.poll() is None

    def stdout(self):
        return _read_text(self.stdout_path)

    def stderr(self):
        return _read_text(self.stderr_path)

    def wait_exit(self, seconds):
        try:
            return self.popen.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.popen.poll() is None:
            _signal_group(self.pid, signal.SIGTERM)
            if self.wait_exit(5) is None:
                _signal_group(self.pid, signal.SIGKILL)
                self.wait_exit(5)


def _signal_group(pid, sig):
    try:
        os.killpg(pid, sig)
    except ProcessLookupError:
        pass


def _file_text(stream):
    stream.seek(0)
    return stream.read().decode("utf-8", "replace").replace("\r", "")


def _read_text(path):
    with open(path, "rb") as stream:
        return stream.read().decode("utf-8", "replace").replace("\r", "")


class Sim(Process):
    """The simulated player; its log names every query and command it received."""

    def __init__(self, process, log_path):
        super().__init__(process.name, process.popen, process.stdout_path, process.stderr_path)
        self.log_path = log_path

    def log_lines(self):
        """The log's lines without their time stamps, as (milliseconds, text)."""
        lines = []
        for line in _read_text(self.log_path).splitlines():
            stamp, _, text = line.partition(" ")
            if stamp.isdigit():
                lines.append((int(stamp), text))
        return lines

    def count(self, prefix):
        """How many log lines start with prefix (e.g. "query PQ_SEND_FILENAME ")."""
        return sum(1 for _, text in self.log_lines() if text.startswith(prefix))

    def status_reads(self):
        """Status reads so far: each reads the file name once, and nothing else does."""
        return self.count("query PQ_SEND_FILENAME ")

    def has_logged(self, text):
        return any(line == text for _, line in self.log_lines())


class Web(Process):
    """quavera-web, listening on host:port; requests name that address in Host by default."""

    def __init__(self, process, host, port, token=None):
        super().__init__(process.name, process.popen, process.stdout_path, process.stderr_path)
        self.host = host
        self.port = port
        self.token = token

    @property
    def authority(self):
        return f"{self.host}:{self.port}"

    def connect(self, timeout=10):
        return socket.create_connection((self.host, self.port), timeout=timeout)

    def request(self, method, path, body=None, headers=None, timeout=10, token=None):
        """One request on a new connection. A dict or list body goes as JSON."""
        headers = dict(headers or {})
        token = token if token is not None else self.token
        if token and "Authorization" not in headers:
            headers["Authorization"] = f"Bearer {token}"
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
            headers.setdefault("Content-Type", "application/json")
        connection = http.client.HTTPConnection(self.host, self.port, timeout=timeout)
        try:
            connection.putrequest(method, path, skip_host="Host" in headers,
                                  skip_accept_encoding=True)
            for name, value in headers.items():
                connection.putheader(name, value)
            if body is not None:
                connection.putheader("Content-Length", str(len(body)))
            connection.endheaders(body)
            answer = connection.getresponse()
            return Response(answer.status, {k.lower(): v for k, v in answer.getheaders()},
                            answer.read())
        finally:
            connection.close()

    def command(self, command, value=None, **options):
        body = {"command": command}
        if value is not None:
            body["value"] = value
        return self.request("POST", "/api/command", body, **options)

    def status(self):
        answer = self.request("GET", "/api/status")
        if answer.status != 200:
            raise RigError(f"GET /api/status answered {answer!r}")
        return answer.json()

    def raw(self, data, timeout=5):
        """Sends bytes as they are and returns all the server sent until it closed or went
        quiet for timeout seconds."""
        with self.connect(timeout) as connection:
            connection.sendall(data)
            return read_until_closed(connection, timeout)

    def events(self, headers=None, token=None):
        return EventStream(self, headers, token if token is not None else self.token)


def read_until_closed(connection, timeout):
    connection.settimeout(timeout)
    received = b""
    try:
        while True:
            chunk = connection.recv(65536)
            if not chunk:
                break
            received += chunk
    except (socket.timeout, ConnectionResetError):
        pass
    return received


def status_line_code(raw_answer):
    """The status code of a raw HTTP answer, or None when there is none."""
    match = re.match(rb"HTTP/1\.[01] (\d{3}) ", raw_answer)
    return int(match.group(1)) if match else None


class EventStream:
    """A client of GET /api/events: a thread reads the stream and queues each event's data
    (parsed JSON) with the monotonic time it arrived."""

    def __init__(self, web, headers=None, token=None):
        self.connection = web.connect()
        lines = [f"GET /api/events HTTP/1.1", f"Host: {web.authority}", "Accept: text/event-stream"]
        if token:
            lines.append(f"Authorization: Bearer {token}")
        lines += [f"{name}: {value}" for name, value in (headers or {}).items()]
        self.connection.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        self.reader = self.connection.makefile("rb")
        self.status, self.headers = self._read_head()
        self.events = queue.Queue()
        self.retry = None
        self.closed = threading.Event()
        threading.Thread(target=self._read_events, daemon=True).start()

    def _read_head(self):
        status_line = self.reader.readline().decode("latin-1")
        if not status_line:
            raise RigError("the event stream closed before its status line")
        status = int(status_line.split()[1])
        headers = {}
        for line in iter(self.reader.readline, b"\r\n"):
            if not line:
                break
            name, _, value = line.decode("latin-1").partition(":")
            headers[name.strip().lower()] = value.strip()
        return status, headers

    def _read_events(self):
        data = []
        chunked = self.headers.get("transfer-encoding", "").lower() == "chunked"
        try:
            for line in self._lines(chunked):
                if line == "":
                    if data:
                        self.events.put((time.monotonic(), json.loads("\n".join(data))))
                        data = []
                elif line.startswith("data:"):
                    data.append(line[5:].lstrip(" "))
                elif line.startswith("retry:"):
                    self.retry = int(line[6:].strip())
        except (OSError, ValueError):
            pass
        self.closed.set()

    def _lines(self, chunked):
        pending = b""
        while True:
            chunk = self._next_chunk(chunked)
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                yield line.rstrip(b"\r").decode("utf-8")

    def _next_chunk(self, chunked):
        if not chunked:
            return self.reader.read1(65536)
        size_line = self.reader.readline()
        if not size_line.strip():
            return b""
        size = int(size_line.split(b";")[0], 16)
        chunk = self.reader.read(size)
        self.reader.readline()
        return chunk

    def next(self, seconds=5):
        """(arrival time, status) of the next event, or None when none comes in time."""
        try:
            return self.events.get(timeout=seconds)
        except queue.Empty:
            return None

    def wait_for(self, predicate, seconds=5):
        """The first (time, status) whose status satisfies predicate, or None."""
        end = time.monotonic() + seconds
        while True:
            event = self.next(max(0.0, end - time.monotonic()))
            if event is None or predicate(event[1]):
                return event

    def drain(self):
        while not self.events.empty():
            self.events.get_nowait()

    def close(self):
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.connection.close()


class Rig:
    def __init__(self, build_dir, source_dir):
        self.build = os.path.abspath(build_dir)
        self.source = os.path.abspath(source_dir)
        self.bin = os.path.join(self.build, "bin")
        self.wine_run = os.path.join(self.source, "scripts", "wine-run.sh")
        self.numbers = read_header_numbers(self.source)
        self.work = tempfile.mkdtemp(prefix="qc-web-")
        self.processes = []
        self.started = 0
        if not os.environ.get("DISPLAY"):
            raise RigError("no DISPLAY: run inside scripts/with-xvfb.sh")
        # The build tree's Wine environment, as the one script that sets it prints it.
        wine_env = subprocess.run([os.path.join(self.source, "scripts", "wine-env.sh"),
                                   self.build], check=True, capture_output=True,
                                  text=True).stdout.splitlines()
        self.env = dict(os.environ, QC_BUILD_DIR=self.build,
                        **dict(line.split("=", 1) for line in wine_env))

    @classmethod
    def from_arguments(cls):
        """Build and source trees from the command line (as CTest passes them), else from
        QC_BUILD_DIR and this file's place; leaves the rest of sys.argv to unittest."""
        here = os.path.dirname(os.path.abspath(__file__))
        source = os.path.dirname(os.path.dirname(here))
        build = os.environ.get("QC_BUILD_DIR", os.path.join(source, "build", "windows"))
        trees = [a for a in sys.argv[1:3] if os.path.isdir(a)]
        if trees:
            build = trees[0]
            source = trees[1] if len(trees) > 1 else source
        sys.argv = [sys.argv[0]] + sys.argv[1 + len(trees):]
        return cls(build, source)

    def number(self, name):
        if isinstance(name, int):
            return name
        if name not in self.numbers:
            raise RigError(f"no #define for {name}")
        return self.numbers[name]

    def program(self, name):
        return os.path.join(self.bin, name)

    def start(self, exe, *arguments, env=None, cwd=None):
        """Starts bin/exe under Wine in its own process group; ended by stop_all."""
        self.started += 1
        base = os.path.join(self.work, f"{exe}-{self.started}")
        with open(base + ".out", "wb") as out, open(base + ".err", "wb") as err:
            popen = subprocess.Popen([self.wine_run, self.program(exe), *arguments],
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                     env=dict(self.env, **(env or {})), cwd=cwd or self.work,
                                     start_new_session=True)
        process = Process(exe, popen, base + ".out", base + ".err")
        self.processes.append(process)
        return process

    def helper(self, exe, *arguments, seconds=HELPER_SECONDS, env=None, stdin_text=""):
        """Runs a console program to its end: (exit code, stdout, stderr) without CRs. The
        output goes through files, not pipes: a wineserver that this run happens to start
        keeps the pipes open long after the program ended. stdin_text is its standard input."""
        with tempfile.TemporaryFile(dir=self.work) as out, \
                tempfile.TemporaryFile(dir=self.work) as err, \
                tempfile.TemporaryFile(dir=self.work) as given:
            given.write(stdin_text.encode())
            given.seek(0)
            popen = subprocess.Popen([self.wine_run, self.program(exe), *arguments],
                                     stdin=given, stdout=out, stderr=err,
                                     env=dict(self.env, **(env or {})), cwd=self.work,
                                     start_new_session=True)
            try:
                code = popen.wait(timeout=seconds)
            except subprocess.TimeoutExpired:
                _signal_group(popen.pid, signal.SIGKILL)
                popen.wait()
                raise RigError(f"{exe} {' '.join(arguments)} did not end within {seconds} s")
            return code, _file_text(out), _file_text(err)

    def start_sim(self, *arguments, wait=True):
        log = os.path.join(self.work, f"sim-{self.started + 1}.log")
        sim = Sim(self.start("quavera-sim.exe", "--hidden", "--log", log, *arguments), log)
        self.processes[-1] = sim
        if wait:
            self.wait_for_sim(sim)
        return sim

    def wait_for_sim(self, sim):
        code, _, _ = self.helper("qc-window.exe", "wait", SIM_WINDOW_TITLE,
                                 str(WAIT_SECONDS * 1000))
        if code != 0 or not sim.running():
            raise RigError(f"the simulator did not show its window: {sim.stderr()}")

    def wait_for_no_player(self):
        """Waits until no player window answers (one that just ended may linger a moment)."""
        if not wait_until(lambda: self.state("SIM_STATE_PLAY_STATE") is None, seconds=10):
            raise RigError("a player window is still there")

    def start_web(self, *arguments, host="127.0.0.1", listen=None, token=None, env=None,
                  wait=True):
        """Starts quavera-web listening on listen (default host:<free port>)."""
        port = free_port(host if listen is None else "0.0.0.0")
        listen = listen or f"{host}:{port}"
        web = Web(self.start("quavera-web.exe", "--listen", listen, *arguments, env=env), host,
                  int(listen.rsplit(":", 1)[1]), token)
        self.processes[-1] = web
        if wait:
            self.wait_for_web(web)
        return web

    def wait_for_web(self, web):
        def listening():
            if not web.running():
                raise RigError(f"quavera-web ended (exit {web.popen.returncode}): {web.stderr()}")
            return "quavera-web: open http://" in web.stdout()

        if not wait_until(listening):
            raise RigError(f"quavera-web did not say where it listens: {web.stderr()}")
        if not wait_until(lambda: _answers(web)):
            raise RigError("quavera-web does not answer")

    def state(self, field):
        """The simulator's state field (a SIM_STATE_ name or number), or None without one."""
        code, out, _ = self.helper("sim-state.exe", str(self.number(field)))
        return int(out.strip()) if code == 0 else None

    def ctl(self, *arguments, seconds=HELPER_SECONDS):
        return self.helper("quavera-ctl.exe", *arguments, seconds=seconds)

    def stop_all(self):
        """Ends every program started here so far, latest first."""
        for process in reversed(self.processes):
            process.stop()
        self.processes = []

    def close(self):
        self.stop_all()
        shutil.rmtree(self.work, ignore_errors=True)


_current_rig = None


def current_rig():
    """The rig of the suite that run_suite runs."""
    return _current_rig


def run_suite():
    """Runs the unittest suite of __main__ with a rig from the command line, ending every
    program it started however the run ends (a CTest timeout sends SIGTERM)."""
    import unittest

    global _current_rig
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    _current_rig = Rig.from_arguments()
    try:
        unittest.main(module="__main__", verbosity=2)
    finally:
        _current_rig.close()


def _answers(web):
    try:
        with web.connect(2) as connection:
            connection.sendall(f"GET / HTTP/1.1\r\nHost: {web.authority}\r\n"
                               f"Connection: close\r\n\r\n".encode())
            return status_line_code(read_until_closed(connection, 2)) is not None
    except OSError:
        return False
