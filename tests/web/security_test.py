#!/usr/bin/python3
"""quavera-web as a network service under attack, from the Linux side: the token, Host, Origin
and Content-Type checks, the bounds on sizes, connections and time, and a start refused when no
token can be kept. Each case is a row of a table; after each the server must still answer.
    security_test.py BUILD_DIR SOURCE_DIR [unittest options]
The process runs as root, for whom no permission bit stops a read or a write: the token fixtures
that must fail use paths under a regular file, directories where a file is expected and files
with malformed contents instead.
"""

import contextlib
import copy
import json
import os
import re
import shutil
import socket
import sys
import threading
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webrig  # noqa: E402

NEXT = b'{"command":"next"}'
IDLE_CONNECTIONS = 1000
REQUEST_TIME_S = 5
CUT_OFF_MARGIN_S = 2
ANSWER_BOUND_S = 1.0
MAX_EVENT_CLIENTS = 256
# An event client that takes nothing for this long is dropped (EventHub.cpp).
EVENT_WRITE_BOUND_S = 10
MAX_CONNECTIONS = 64
WRITE_TIME_S = 10


def rig():
    return webrig.current_rig()


def windows_path(path):
    """The Wine name of a Linux path (drive Z: is the Linux root)."""
    return "Z:" + path.replace("/", "\\")


def make_file(path, contents=b""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(contents)
    return path


def roaming_folder():
    return rig().roaming_folder()


class AppDataFixture:
    """Puts something unusable where the default token lives, keeping what was there aside."""

    def __init__(self, make_unusable):
        self.make_unusable = make_unusable
        self.folder = os.path.join(roaming_folder(), "QuaveraControl")
        self.kept = self.folder + ".kept-by-web-tests"

    def __enter__(self):
        if os.path.lexists(self.folder):
            os.rename(self.folder, self.kept)
        self.make_unusable(self.folder)
        return self

    def __exit__(self, *_):
        if os.path.isdir(self.folder) and not os.path.islink(self.folder):
            shutil.rmtree(self.folder)
        elif os.path.lexists(self.folder):
            os.remove(self.folder)
        if os.path.lexists(self.kept):
            os.rename(self.kept, self.folder)


# Where the token cannot be stored or read. Each row: the case, what to do in the application-
# data folder (or None), the --token-file to give (from a folder made for the row; or None).
def token_folder_is_a_file(folder):
    make_file(folder, b"not a folder")


def token_is_a_folder(folder):
    os.makedirs(os.path.join(folder, "web-token"))


def token_is_malformed(folder):
    make_file(os.path.join(folder, "web-token"), b"this is not a token at all......")


TOKEN_31 = b"0123456789abcdef0123456789abcde"  # one hexadecimal digit short of a token
TOKEN_REFUSALS = (
    ("the default folder cannot be created (a file has its name)", token_folder_is_a_file, None),
    ("the default token is a folder", token_is_a_folder, None),
    ("the default token is malformed", token_is_malformed, None),
    ("--token-file under a regular file", None, ("plain-file/web-token", {"plain-file": b"x"})),
    ("--token-file names a folder", None, ("a-folder", {"a-folder/inside": b""})),
    ("--token-file is empty", None, ("empty", {"empty": b""})),
    ("--token-file is one character short", None, ("short", {"short": TOKEN_31})),
    ("--token-file is not hexadecimal", None, ("not-hex", {"not-hex": TOKEN_31 + b"g"})),
    ("--token-file has more than a token", None,
     ("long", {"long": TOKEN_31 + b"f0123456789abcdef"})),
)


class RefusedStartTest(unittest.TestCase):
    def test_a_token_that_cannot_be_kept_stops_the_start(self):
        for case, make_unusable, token_file in TOKEN_REFUSALS:
            with self.subTest(case=case):
                arguments = []
                folder = os.path.join(rig().work, re.sub(r"\W+", "-", case))
                if token_file:
                    name, files = token_file
                    for relative, contents in files.items():
                        make_file(os.path.join(folder, relative), contents)
                    arguments = ["--token-file", windows_path(os.path.join(folder, name))]
                with AppDataFixture(make_unusable) if make_unusable else contextlib.nullcontext():
                    web = rig().start_web(*arguments, listen=webrig.network_listen(),
                                          wait=False)
                    webrig.wait_until(lambda: not web.running() or "open http" in web.stdout())
                    code = web.wait_exit(1)
                    web.stop()
                self.assertEqual(code, 2, f"exit code {code}; output: {web.stdout()}")
                message = [line for line in web.stderr().splitlines() if line.strip()]
                self.assertEqual(len(message), 1, web.stderr())
                self.assertIn("token", message[0].lower())
                self.assertNotIn("quavera-web: open", web.stdout())

    def test_a_missing_token_file_is_created_with_a_new_token(self):
        path = os.path.join(rig().work, "new-token-folder", "web-token")
        os.makedirs(os.path.dirname(path))
        web = rig().start_web("--token-file", windows_path(path),
                              listen=webrig.network_listen())
        self.addCleanup(web.stop)
        with open(path, "rb") as file:
            token = file.read().decode()
        self.assertRegex(token, r"^[0-9a-f]{32}\s*$")
        self.assertIn(f"?token={token.strip()}", web.stdout())
        web.token = token.strip()
        self.assertEqual(web.request("GET", "/api/status").status, 200)


class ServerTestCase(unittest.TestCase):
    """A simulator and quavera-web per class; every case must leave the server answering and
    must not reach the player unless it says so."""

    token = None

    @classmethod
    def setUpClass(cls):
        cls.addClassCleanup(rig().stop_all)
        cls.sim = rig().start_sim()
        cls.web = cls.start_web()

    @classmethod
    def start_web(cls):
        return rig().start_web()

    def tearDown(self):
        self.assertTrue(self.web.running(), "the server ended")
        self.assertEqual(rig().state("SIM_STATE_UNKNOWN_COUNT"), 0,
                         "the player got a message that is not the protocol's")
        self.assertEqual(self.web.request("GET", "/api/status").status, 200,
                         "the server no longer answers")

    def commands(self):
        return rig().state("SIM_STATE_COMMAND_COUNT")

    def track_list_reads(self):
        return self.sim.count("query PQ_SEND_TRACKLIST ")


class TokenTest(ServerTestCase):
    @classmethod
    def start_web(cls):
        cls.token_path = os.path.join(rig().work, "token-test", "web-token")
        make_file(cls.token_path, b"00112233445566778899aabbccddeeff")
        web = rig().start_web("--token-file", windows_path(cls.token_path),
                              listen=webrig.network_listen())
        web.token = "00112233445566778899aabbccddeeff"
        return web

    def wrong_credentials(self):
        right = self.web.token
        near = right[:-1] + ("0" if right[-1] != "0" else "1")
        return (
            ("no token", {}),
            ("a wrong bearer token", {"Authorization": "Bearer " + "f" * 32}),
            ("the token but its last character", {"Authorization": "Bearer " + near}),
            ("the token as a prefix", {"Authorization": "Bearer " + right[:16]}),
            ("the token and more", {"Authorization": "Bearer " + right + "0"}),
            ("the token without Bearer", {"Authorization": right}),
            ("the token as Basic", {"Authorization": "Basic " + right}),
            ("a wrong cookie", {"Cookie": "token=" + "f" * 32}),
        )

    def test_a_missing_or_wrong_token_gets_401_and_reaches_nothing(self):
        requests = (("POST", "/api/command", NEXT), ("GET", "/api/tracks", None),
                    ("GET", "/api/status", None), ("GET", "/", None), ("GET", "/overlay", None),
                    ("GET", "/api/history", None), ("GET", "/api/history/top", None),
                    ("GET", "/api/events", None))
        commands, lists = self.commands(), self.track_list_reads()
        for credential, headers in self.wrong_credentials():
            for method, path, body in requests:
                with self.subTest(credential=credential, method=method, path=path):
                    answer = self.web.request(method, path, body,
                                              dict(headers, **{"Content-Type": "application/json"}),
                                              token="")
                    self.assertEqual(answer.status, 401, answer)
        self.assertEqual(self.commands(), commands)
        self.assertEqual(self.track_list_reads(), lists)

    def test_a_token_only_in_a_chunked_body_s_trailer_gets_401(self):
        commands = self.commands()
        answer = self.web.raw(chunked_command(self.web.authority, "Content-Type: application/json",
                                              trailer=f"Authorization: Bearer {self.web.token}"),
                              timeout=3)
        self.assertEqual(webrig.status_line_code(answer), 401, answer[:200])
        self.assertEqual(self.commands(), commands)

    def test_our_cookie_counts_after_another_page_s_cookie_of_the_same_name(self):
        other = "quavera_token=" + "f" * 32
        commands = self.commands()
        for cookie, code in ((f"{other}; quavera_token={self.web.token}", 200),
                             (f"quavera_token={self.web.token}; {other}", 200),
                             (f"{other}; quavera_token=", 401)):
            with self.subTest(cookie=cookie):
                answer = self.web.request("POST", "/api/command", NEXT, {
                    "Cookie": cookie, "Content-Type": "application/json"}, token="")
                self.assertEqual(answer.status, code, answer)
        self.assertEqual(self.commands(), commands + 2)

    def test_a_wrong_token_in_the_address_gets_401(self):
        for path in ("/?token=" + "f" * 32, "/?token=", "/overlay?token=" + self.web.token[:-1]):
            with self.subTest(path=path):
                self.assertEqual(self.web.request("GET", path, token="").status, 401)

    def test_the_right_token_works_as_a_header(self):
        commands = self.commands()
        self.assertEqual(self.web.command("next").status, 200)
        self.assertEqual(self.commands(), commands + 1)

    def test_the_right_token_in_a_page_address_becomes_a_cookie(self):
        json_type = {"Content-Type": "application/json"}
        for path, location in (("/", "/"), ("/overlay", "/overlay"),
                               ("/overlay?size=20&hide=1", "/overlay?size=20&hide=1")):
            with self.subTest(path=path):
                joiner = "&" if "?" in path else "?"
                answer = self.web.request("GET", path + joiner + "token=" + self.web.token,
                                          token="")
                self.assertEqual(answer.status, 303, answer)
                cookie = answer.header("Set-Cookie")
                self.assertIsNotNone(cookie)
                self.assertIn("httponly", cookie.lower())
                cookie_header = {"Cookie": cookie.split(";", 1)[0]}
                self.assertEqual(self.web.request("GET", path, None, cookie_header,
                                                  token="").status, 200)
                commands = self.commands()
                self.assertEqual(self.web.request("POST", "/api/command", NEXT,
                                                  dict(cookie_header, **json_type),
                                                  token="").status, 200)
                self.assertEqual(self.commands(), commands + 1)
                # The page's own parameters (the overlay's look) must survive the redirect.
                self.assertEqual(answer.header("Location"), location)


class PairingPeerTest(ServerTestCase):
    """The pairing page end to end: a server on every address, asked by a host of the test's
    own network (a phone) and by this computer, each with the key."""

    @classmethod
    def setUpClass(cls):
        if not webrig.PeerHost.available():
            raise unittest.SkipTest("a peer host needs root and iproute2")
        cls.peer = cls.enterClassContext(webrig.PeerHost())
        super().setUpClass()

    @classmethod
    def start_web(cls):
        key = "ffeeddccbbaa99887766554433221100"
        path = os.path.join(rig().work, "pairing-peer", "web-token")
        make_file(path, key.encode())
        web = rig().start_web("--token-file", windows_path(path), listen=webrig.network_listen())
        web.token = key
        return web

    def test_the_pairing_page_is_only_for_this_computer(self):
        by_address = copy.copy(self.web)  # the same server, asked at this side's veth address
        by_address.host = self.peer.here
        for who, ask, pairing in (
                ("a peer on the network",
                 lambda path: self.peer.get(self.web.port, path, self.web.token), 404),
                ("this computer by its network address",
                 lambda path: by_address.request("GET", path).status, 200),
                ("this computer by loopback",
                 lambda path: self.web.request("GET", path).status, 200)):
            with self.subTest(who=who):
                self.assertEqual(ask("/api/status"), 200, "not served at all")
                self.assertEqual(ask("/pair"), pairing)
                self.assertEqual(ask(f"/pair?token={self.web.token}"), pairing)


class HostOriginTypeTest(ServerTestCase):
    def refusal_reports(self):
        return len(self.web.stderr().splitlines())

    def assert_reported_once_if_refused(self, reports_before, code):
        """A refused request leaves one line on the server's standard error, others none."""
        expected = reports_before + (code != 200)
        webrig.wait_until(lambda: self.refusal_reports() >= expected, 2)
        self.assertEqual(self.refusal_reports(), expected, self.web.stderr()[-500:])

    def hosts(self):
        port = self.web.port
        return (
            (f"127.0.0.1:{port}", 200),
            (f"localhost:{port}", 200),
            (f"LOCALHOST:{port}", 200),
            (f"{socket.gethostname()}:{port}", 200),
            (f"evil.example:{port}", 421),
            (f"localhost.evil.example:{port}", 421),
            (f"127.0.0.2:{port}", 421),
            (f"127.0.0.1:{port + 1}", 421),
            ("127.0.0.1", 421),
            ("", 421),
        )

    def test_only_this_server_s_names_are_answered(self):
        for host, code in self.hosts():
            for method, path, body in (("GET", "/api/status", None),
                                       ("POST", "/api/command", NEXT)):
                with self.subTest(host=host, path=path):
                    commands, reports = self.commands(), self.refusal_reports()
                    answer = self.web.request(method, path, body,
                                              {"Host": host, "Content-Type": "application/json"})
                    self.assertEqual(answer.status, code, answer)
                    self.assert_reported_once_if_refused(reports, code)
                    if method == "POST":
                        self.assertEqual(self.commands(), commands + (code == 200))

    def test_commands_of_another_type_or_origin_are_refused(self):
        json_type = {"Content-Type": "application/json"}
        port = self.web.port
        cases = (
            ("a form", {"Content-Type": "application/x-www-form-urlencoded"}, b"command=next", 415),
            ("plain text", {"Content-Type": "text/plain"}, NEXT, 415),
            ("a multipart form", {"Content-Type": "multipart/form-data; boundary=x"}, NEXT, 415),
            ("no type", {}, NEXT, 415),
            ("another site", dict(json_type, Origin="http://evil.example"), NEXT, 403),
            ("another port", dict(json_type, Origin=f"http://127.0.0.1:{port + 1}"), NEXT, 403),
            ("another scheme", dict(json_type, Origin=f"https://127.0.0.1:{port}"), NEXT, 403),
            ("a null origin", dict(json_type, Origin="null"), NEXT, 403),
            ("this server", dict(json_type, Origin=f"http://127.0.0.1:{port}"), NEXT, 200),
        )
        for case, headers, body, code in cases:
            with self.subTest(case=case):
                commands, reports = self.commands(), self.refusal_reports()
                answer = self.web.request("POST", "/api/command", body, headers)
                self.assertEqual(answer.status, code, answer)
                self.assert_reported_once_if_refused(reports, code)
                self.assertEqual(self.commands(), commands + (code == 200))

    def test_a_foreign_origin_is_refused_on_every_route_and_no_cors_header_is_sent(self):
        for method, path in (("GET", "/api/status"), ("GET", "/api/tracks"), ("GET", "/"),
                             ("OPTIONS", "/api/command")):
            with self.subTest(method=method, path=path):
                answer = self.web.request(method, path, None, {
                    "Origin": "http://evil.example", "Access-Control-Request-Method": "POST"})
                self.assertIn(answer.status, (403, 405) if method == "OPTIONS" else (403,))
                self.assertEqual([h for h in answer.headers if h.startswith("access-control-")], [])


class SizeTest(ServerTestCase):
    def raw_request(self, head, body=b""):
        return (head.replace("\n", "\r\n").encode() + b"\r\n" + body)

    def test_oversized_requests_are_refused(self):
        authority = self.web.authority
        get_head = f"GET /api/status HTTP/1.1\nHost: {authority}\n"
        json_head = (f"POST /api/command HTTP/1.1\nHost: {authority}\n"
                     "Content-Type: application/json\n")
        padded = NEXT + b" " * (4096 - len(NEXT))
        # The case, the request's head and body, the status, the commands carried out.
        cases = (
            ("a 9 KiB header", get_head + f"X-Filler: {'a' * 9216}\n", b"", 431, 0),
            ("many headers, 9 KiB in all",
             get_head + "".join(f"X-Filler-{i}: {'a' * 90}\n" for i in range(100)), b"", 431, 0),
            ("a 9 KiB path", f"GET /api/status?{'a' * 9216} HTTP/1.1\nHost: {authority}\n", b"",
             431, 0),
            ("a 7 KiB header", get_head + f"X-Filler: {'a' * 7168}\n", b"", 200, 0),
            ("a body of 4 KiB + 1", json_head + "Content-Length: 4097\n", padded + b" ", 413, 0),
            ("a body announced as 1 MB", json_head + "Content-Length: 1000000\n", b"", 413, 0),
            ("a chunked body over 4 KiB", json_head + "Transfer-Encoding: chunked\n",
             b"1001\r\n" + padded + b" \r\n0\r\n\r\n", 413, 0),
            ("a body of exactly 4 KiB", json_head + "Content-Length: 4096\n", padded, 200, 1),
        )
        for case, head, body, code, carried_out in cases:
            with self.subTest(case=case):
                commands = self.commands()
                answer = self.web.raw(self.raw_request(head, body), timeout=3)
                self.assertEqual(webrig.status_line_code(answer), code, answer[:200])
                self.assertEqual(self.commands(), commands + carried_out)

    def test_garbage_is_refused_without_harm(self):
        post = f"POST /api/command HTTP/1.1\r\nHost: {self.web.authority}\r\n"
        for case, data in (("binary", bytes(range(256)) + b"\r\n\r\n"),
                           ("no version", b"GET /\r\n\r\n"),
                           ("a bad length", (post + "Content-Length: -5\r\n\r\n").encode()),
                           ("a bad chunk", (post + "Content-Type: application/json\r\n"
                                            "Transfer-Encoding: chunked\r\n\r\nzz\r\n").encode())):
            with self.subTest(case=case):
                commands = self.commands()
                answer = self.web.raw(data, timeout=3)
                self.assertIn(webrig.status_line_code(answer), (None, 400), answer[:200])
                self.assertEqual(self.commands(), commands)


def chunked_command(authority, *headers, body=b'{"command":"volume","value":81}', trailer=None,
                    host=True):
    """A command whose body comes in one chunk, with a field in its trailer."""
    head = ["POST /api/command HTTP/1.1"] + ([f"Host: {authority}"] if host else [])
    head += list(headers) + ["Transfer-Encoding: chunked"]
    return ("\r\n".join(head) + "\r\n\r\n").encode() + f"{len(body):x}\r\n".encode() + body + \
        b"\r\n0\r\n" + (trailer.encode() + b"\r\n" if trailer else b"") + b"\r\n"


class ProtocolTest(ServerTestCase):
    """Requests whose framing, header fields or body could be read two ways: each must be
    refused, must not reach the player, and the server must read nothing after it as a request
    of its own."""

    def hostile_requests(self):
        authority = self.web.authority
        volume = b'{"command":"volume","value":81}'
        json_head = f"POST /api/command HTTP/1.1\r\nHost: {authority}\r\n" \
                    "Content-Type: application/json\r\n"

        def post(body, head=json_head, framing=None):
            framing = framing or f"Content-Length: {len(body)}\r\n"
            return (head + framing + "\r\n").encode() + body

        # The case, the bytes, the status.
        return (
            ("a gzip coding beside a length",
             post(volume, framing=f"Transfer-Encoding: gzip\r\nContent-Length: {len(volume)}\r\n"),
             400),
            ("an identity coding beside a length",
             post(volume,
                  framing=f"Transfer-Encoding: identity\r\nContent-Length: {len(volume)}\r\n"),
             400),
            ("the type only in the trailer",
             chunked_command(authority, trailer="Content-Type: application/json"), 415),
            ("the Host only in the trailer",
             chunked_command(authority, "Content-Type: application/json", host=False,
                             trailer=f"Host: {authority}"), 421),
            ("two Host fields, ours first",
             post(volume, head=json_head + "Host: evil.example\r\n"), 400),
            ("a NUL after the object", post(volume + b"\0" + b'{"command":"next"}'), 400),
            ("a NUL ending the body", post(volume + b"\0"), 400),
            ("a command named twice", post(b'{"command":"fly","command":"volume","value":81}'),
             400),
            ("a value given twice", post(b'{"command":"volume","value":81,"value":20}'), 400),
        )

    def test_requests_read_two_ways_are_refused_and_nothing_after_them_is_read(self):
        follow_up = f"GET /api/status HTTP/1.1\r\nHost: {self.web.authority}\r\n\r\n".encode()
        for case, data, code in self.hostile_requests():
            with self.subTest(case=case):
                commands = self.commands()
                answer = self.web.raw(data + follow_up, timeout=3)
                self.assertEqual(webrig.status_line_code(answer), code, answer[:300])
                if code == 400 and b"transfer coding" in answer:
                    self.assertEqual(answer.count(b"HTTP/1.1 "), 1, answer)
                self.assertEqual(self.commands(), commands)
                self.assertEqual(self.web.request("GET", "/api/status").status, 200)

    def test_100_continue_comes_only_for_a_request_that_is_taken(self):
        body = b'{"command":"next"}'
        for case, content_type, code in (("taken", "application/json", 200),
                                         ("refused", "text/plain", 415)):
            with self.subTest(case=case), self.web.connect(timeout=3) as connection:
                commands = self.commands()
                connection.sendall((f"POST /api/command HTTP/1.1\r\nHost: {self.web.authority}\r\n"
                                    f"Content-Type: {content_type}\r\n"
                                    f"Content-Length: {len(body)}\r\nExpect: 100-continue\r\n"
                                    "Connection: close\r\n\r\n").encode())
                first = connection.recv(65536)
                if code == 200:
                    self.assertEqual(first, b"HTTP/1.1 100 Continue\r\n\r\n")
                    connection.sendall(body)
                    first = webrig.read_until_closed(connection, 3)
                self.assertEqual(webrig.status_line_code(first), code, first[:200])
                self.assertNotIn(b" 100 Continue", first)
                self.assertEqual(self.commands(), commands + (code == 200))

    def test_a_refusal_is_one_log_line_whatever_the_body_holds(self):
        forged = "x\nquavera-web: refused 200 GET /made-up from 10.0.0.1: forged\x1b[2J"
        before = self.web.stderr()
        answer = self.web.request("POST", "/api/command", {"command": "next", forged: 1})
        self.assertEqual(answer.status, 400)
        webrig.wait_until(lambda: self.web.stderr() != before, 2)
        added = self.web.stderr()[len(before):]
        self.assertEqual(added.count("\n"), 1, repr(added))
        self.assertTrue(added.startswith("quavera-web: refused 400 POST /api/command"), added)
        self.assertNotIn("\x1b", added)
        self.assertIn("\\nquavera-web: refused 200", added)
        self.assertIn("\\x1b[2J", added)


def server_side_of(server_port, client_port):
    """(state, unsent bytes) of the server's side of a loopback connection, from the kernel's
    table (Wine's sockets are this machine's), or None when the server holds none."""
    with open("/proc/net/tcp", encoding="ascii") as table:
        for row in table.readlines()[1:]:
            fields = row.split()
            local, remote = (int(a.split(":")[1], 16) for a in fields[1:3])
            if (local, remote) == (server_port, client_port):
                return fields[3], int(fields[4].split(":")[0], 16)
    return None


def server_sides_of(server_port):
    """The client ports of the connections whose server side the kernel's table still holds."""
    ports = set()
    with open("/proc/net/tcp", encoding="ascii") as table:
        for row in table.readlines()[1:]:
            local, remote = (int(a.split(":")[1], 16) for a in row.split()[1:3])
            if local == server_port:
                ports.add(remote)
    return ports


class ConnectionTest(ServerTestCase):
    def test_idle_connections_do_not_keep_a_new_client_waiting(self):
        webrig.allow_open_files(IDLE_CONNECTIONS)
        idle = []
        self.addCleanup(lambda: [connection.close() for connection in idle])
        for _ in range(IDLE_CONNECTIONS):
            idle.append(self.web.connect(timeout=10))
        idle[-1].sendall(b"GET /api/status HTTP/1.1\r\n")  # one half-sent, the rest silent
        # Once the server has taken them all in, only the bound of them may still be open.
        dropped = set()
        settled = webrig.wait_until(lambda: len(self.closed_by_server(idle, dropped)) >=
                                    IDLE_CONNECTIONS - MAX_CONNECTIONS, 20)
        self.assertTrue(settled, f"only {len(dropped)} of {IDLE_CONNECTIONS} idle closed")
        started = time.monotonic()
        answer = self.web.request("GET", "/api/status", timeout=5)
        took = time.monotonic() - started
        self.assertEqual(answer.status, 200)
        self.assertLessEqual(took, ANSWER_BOUND_S, f"answered after {took * 1000:.0f} ms")

    def test_a_stalled_event_client_that_is_dropped_is_released_at_once(self):
        stalled, server_side = self.stalled_event_client()
        self.assertTrue(self.fill_until_unsent(server_side), f"nothing unsent: {server_side()}")
        # It is the oldest event client: a full set of newer ones drops it.
        streams = []
        self.addCleanup(lambda: [stream.close() for stream in streams])
        for _ in range(MAX_EVENT_CLIENTS):
            streams.append(self.web.events())
        released = webrig.wait_until(lambda: server_side() is None, 10)
        self.assertTrue(released, f"the dropped connection is still held: {server_side()}")
        stalled.settimeout(5)
        with self.assertRaises(ConnectionResetError):
            while stalled.recv(65536):
                pass

    def test_an_event_client_that_stops_reading_is_dropped_after_the_write_bound(self):
        _, server_side = self.stalled_event_client()
        self.assertTrue(self.fill_until_unsent(server_side), f"nothing unsent: {server_side()}")
        # Past what the kernel keeps for it, so that an event waits for the socket.
        for _ in range(12):
            self.send_status_changes()
        released = webrig.wait_until(lambda: server_side() is None, EVENT_WRITE_BOUND_S + 3)
        self.assertTrue(released, f"the stalled client is still held: {server_side()}")

    def stalled_event_client(self):
        """An event client with a small receive buffer that never reads, and a function that
        tells the server's side of its connection (None once it is gone)."""
        stalled = socket.socket()
        self.addCleanup(stalled.close)
        stalled.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        stalled.connect((self.web.host, self.web.port))
        stalled.sendall(f"GET /api/events HTTP/1.1\r\nHost: {self.web.authority}\r\n\r\n".encode())
        return stalled, lambda: server_side_of(self.web.port, stalled.getsockname()[1])

    def fill_until_unsent(self, server_side, batches=10):
        """Sends batches of commands, each changing the status and so sending the event client
        an event it does not read, until the server's side of its connection holds bytes the
        client has no room for."""
        for _ in range(batches):
            self.send_status_changes()
            side = server_side()
            if side is not None and side[1] > 0:
                return True
        return False

    def send_status_changes(self):
        """Twenty commands on one connection, each changing the status."""
        requests = b""
        for index in range(20):
            body = json.dumps({"command": "volume", "value": 10 + index % 2}).encode()
            requests += (f"POST /api/command HTTP/1.1\r\nHost: {self.web.authority}\r\n"
                         "Content-Type: application/json\r\n"
                         f"Connection: {'close' if index == 19 else 'keep-alive'}\r\n"
                         f"Content-Length: {len(body)}\r\n\r\n").encode() + body
        self.web.raw(requests, timeout=5)

    @staticmethod
    def closed_by_server(connections, closed):
        """Adds to the set closed the indexes of connections the server has closed."""
        for index, connection in enumerate(connections):
            if index in closed:
                continue
            connection.setblocking(False)
            try:
                if connection.recv(4096) == b"":
                    closed.add(index)
            except BlockingIOError:
                pass
            except ConnectionResetError:
                closed.add(index)
        return closed

    def test_pipelining_clients_that_never_read_give_their_slots_back(self):
        """Clients that keep sending requests and never read an answer are closed once their
        answers stop moving for the write bound, so a new client is answered again."""
        request = (f"GET /api/status HTTP/1.1\r\nHost: {self.web.authority}\r\n\r\n").encode()
        greedy = []
        self.addCleanup(lambda: [connection.close() for connection in greedy])
        for _ in range(MAX_CONNECTIONS):
            connection = socket.socket()
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            connection.connect((self.web.host, self.web.port))
            connection.setblocking(False)
            greedy.append(connection)
        stop = threading.Event()

        def keep_asking():
            while not stop.is_set():
                for connection in greedy:
                    try:
                        connection.send(request * 8)
                    except OSError:
                        pass  # its buffer is full, or the server let it go
                time.sleep(0.05)

        asker = threading.Thread(target=keep_asking, daemon=True)
        asker.start()
        self.addCleanup(asker.join)
        self.addCleanup(stop.set)  # before the join: cleanups run last first
        # Read off the kernel's table: reading the sockets would take the answers.
        ports = {connection.getsockname()[1] for connection in greedy}
        held = lambda: ports & server_sides_of(self.web.port)
        released = webrig.wait_until(lambda: not held(), WRITE_TIME_S + 20, step=0.5)
        self.assertTrue(released, f"{len(held())} of {MAX_CONNECTIONS} greedy clients still held")
        answer = self.web.request("GET", "/api/status", timeout=5)
        self.assertEqual(answer.status, 200)

    def test_event_clients_beyond_the_bound_drop_the_oldest(self):
        streams = []
        self.addCleanup(lambda: [stream.close() for stream in streams])
        for _ in range(MAX_EVENT_CLIENTS + 1):
            streams.append(self.web.events())
            self.assertIsNotNone(streams[-1].next(5), f"event client {len(streams)} got nothing")
        self.assertTrue(streams[0].closed.wait(5), "the oldest event client is still connected")
        self.assertEqual([s for s in streams[1:] if s.closed.is_set()], [])

    def test_event_clients_that_come_and_go_while_the_status_changes(self):
        """Events go out from the player's side while clients arrive and vanish on the
        network's: twelve hundred abrupt ends in the middle of the changes leave the stream
        working."""
        stop = threading.Event()

        def keep_changing():
            while not stop.is_set():
                self.send_status_changes()

        changer = threading.Thread(target=keep_changing, daemon=True)
        changer.start()
        self.addCleanup(changer.join)
        self.addCleanup(stop.set)
        ask = f"GET /api/events HTTP/1.1\r\nHost: {self.web.authority}\r\n\r\n".encode()
        # Batches of six: the hand-over to a few clients and to a crowd both take turns.
        for round in range(200):
            batch = [self.web.connect(timeout=5) for _ in range(6)]
            for connection in batch:
                connection.sendall(ask)
                self.assertTrue(connection.recv(1), f"round {round}: no head")
            for index, connection in enumerate(batch):
                if index % 2:
                    connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                          b"\x01\x00\x00\x00\x00\x00\x00\x00")
                connection.close()
        stop.set()
        changer.join()
        stream = self.web.events()
        self.addCleanup(stream.close)
        self.assertIsNotNone(stream.next(5), "a new event client got nothing")
        self.assertEqual(self.web.command("volume", 33).status, 200)
        self.assertIsNotNone(stream.wait_for(lambda status: status["volume"] == 33, 5),
                             "the change did not reach the new event client")

    def test_a_slow_request_is_cut_off(self):
        authority = self.web.authority
        cases = (
            ("sends nothing", b"", None),
            ("trickles the headers", f"GET /api/status HTTP/1.1\r\nHost: {authority}\r\n".encode(),
             b"X-Slow: a\r\n"),
            ("stops inside the body", f"POST /api/command HTTP/1.1\r\nHost: {authority}\r\n"
                                      "Content-Type: application/json\r\n"
                                      "Content-Length: 18\r\n\r\n{\"com".encode(), None),
        )
        for case, start, trickle in cases:
            with self.subTest(case=case):
                commands = self.commands()
                took = self.time_until_closed(start, trickle)
                self.assertLessEqual(took, REQUEST_TIME_S + CUT_OFF_MARGIN_S,
                                     f"still open after {took:.1f} s")
                self.assertEqual(self.commands(), commands)

    def time_until_closed(self, start, trickle):
        """Seconds from connecting until the server closes; trickle is sent byte by byte
        every half second, over and over."""
        limit = REQUEST_TIME_S + CUT_OFF_MARGIN_S + 5
        with self.web.connect(timeout=0.5) as connection:
            began = time.monotonic()
            connection.sendall(start)
            position = 0
            while time.monotonic() - began < limit:
                try:
                    if connection.recv(4096) == b"":
                        break
                except socket.timeout:
                    pass
                except ConnectionResetError:
                    break
                if trickle:
                    try:
                        connection.sendall(trickle[position % len(trickle):][:1])
                    except (BrokenPipeError, ConnectionResetError):
                        break
                    position += 1
            return time.monotonic() - began


if __name__ == "__main__":
    webrig.run_suite()
