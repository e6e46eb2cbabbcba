#!/usr/bin/python3
"""The README as a newcomer meets it: its first screen, and the commands of its "Trying it"
section run as written, read from the README itself so that the two cannot drift apart.

    readme_test.py BUILD_DIR SOURCE_DIR

The commands run from the source folder in the X server and Wine environment they are given
(make test's); `build/windows/` in a command stands for BUILD_DIR. A line ending in `&` starts a
program that stays: the next line runs once it is up (its window or its address, from READY),
and it must still run after the last line. Every other line must end with exit code 0.
"""

import os
import re
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SECTION = "## Trying it against the simulated player"
FIRST_SCREEN_LINES = 40
README_BUILD_DIR = "build/windows/"
WAIT_SECONDS = 60
COMMAND_SECONDS = 120
WEB_ADDRESS = ("127.0.0.1", 8975)
# How a program started in the background shows that it is up.
READY = {
    "quavera-sim.exe": ("window", "Quavera Simulator"),
    "QuaveraControl.exe": ("window", "Quavera Control"),
    "quavera-tray.exe": ("window", "QuaveraTray"),
    "quavera-web.exe": ("address", WEB_ADDRESS),
}


def section_commands(readme, heading):
    """The lines of the ```sh blocks between heading and the next heading of its level, with
    their comments taken off."""
    start = readme.index(heading + "\n")
    following = readme.find("\n## ", start + len(heading))
    text = readme[start:following if following != -1 else len(readme)]
    commands = []
    for block in re.findall(r"^```sh\n(.*?)^```", text, flags=re.S | re.M):
        for line in block.splitlines():
            words = shlex.split(line, comments=True)
            if words:
                commands.append(words)
    return commands


def answers(address):
    try:
        with socket.create_connection(address, timeout=1):
            return True
    except OSError:
        return False


def wait_until(predicate, seconds):
    end = time.monotonic() + seconds
    while not predicate():
        if time.monotonic() >= end:
            return False
        time.sleep(0.2)
    return True


class ReadmeTest(unittest.TestCase):
    build = source = None

    @classmethod
    def setUpClass(cls):
        with open(os.path.join(cls.source, "README.md"), encoding="utf-8") as readme:
            cls.readme = readme.read()

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="readme-test-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.background = []
        self.addCleanup(self.end_background)

    def end_background(self):
        for process, _ in self.background:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for process, _ in self.background:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()

    def as_run_here(self, words):
        """The command with the README's build tree replaced by the one under test."""
        here = os.path.join(self.build, "")
        return [here + word[len(README_BUILD_DIR):] if word.startswith(README_BUILD_DIR) else word
                for word in words]

    def output_of(self, log):
        with open(log, encoding="utf-8", errors="replace") as text:
            return text.read()

    def run_logged(self, words, log, seconds):
        """Runs words to its end with its output in log. Not through a pipe: a Wine program can
        be the one that starts the prefix's services, which keep its output open after it."""
        with open(log, "w") as output:
            return subprocess.run(words, cwd=self.source, stdout=output, stderr=subprocess.STDOUT,
                                  timeout=seconds).returncode

    def helper(self, *arguments):
        return self.run_logged([os.path.join(self.source, "scripts", "wine-run.sh"),
                                os.path.join(self.build, "bin", "qc-window.exe"), *arguments],
                               os.path.join(self.work, "qc-window.log"), WAIT_SECONDS + 30)

    def wait_until_up(self, program, process, log):
        self.assertIn(program, READY, f"{program} is started in the background in the README: "
                                      "say in READY how to tell that it is up")
        kind, what = READY[program]
        if kind == "window":
            up = self.helper("wait", what, str(WAIT_SECONDS * 1000)) == 0
        else:
            up = wait_until(lambda: answers(what) or process.poll() is not None, WAIT_SECONDS) \
                and process.poll() is None
        self.assertTrue(up, f"{program} did not come up ({kind} {what}); it said:\n"
                            f"{self.output_of(log)}")

    def start(self, words, number):
        log = os.path.join(self.work, f"line-{number}.log")
        with open(log, "w") as output:
            process = subprocess.Popen(self.as_run_here(words), cwd=self.source, stdout=output,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        self.background.append((process, log))
        program = next((os.path.basename(word) for word in words if word.endswith(".exe")), None)
        self.assertIsNotNone(program, f"{shlex.join(words)}: no program in it")
        self.wait_until_up(program, process, log)

    def run_to_end(self, words, number):
        log = os.path.join(self.work, f"line-{number}.log")
        returncode = self.run_logged(self.as_run_here(words), log, COMMAND_SECONDS)
        self.assertEqual(returncode, 0, f"{shlex.join(words)} failed:\n{self.output_of(log)}")

    def test_the_first_screen_says_what_it_is_shows_a_picture_and_both_commands(self):
        first = "\n".join(self.readme.splitlines()[:FIRST_SCREEN_LINES])
        self.assertRegex(first, r"QuaveraControl is ")
        self.assertRegex(first, r"!\[[^]]+\]\(docs/[^)]+\.png\)")
        commands = re.findall(r"^```sh\n(.*?)^```", first, flags=re.S | re.M)
        self.assertTrue(commands, "no command block in the first screen")
        words = [shlex.split(line, comments=True) for line in commands[0].splitlines()]
        self.assertIn(["make", "run"], words)
        self.assertIn(["make", "test"], words)

    def test_each_command_of_trying_it_works_as_written(self):
        commands = section_commands(self.readme, SECTION)
        self.assertTrue(commands, f"no command under {SECTION!r}")
        self.assertFalse(answers(WEB_ADDRESS), f"something already answers on {WEB_ADDRESS}, "
                                               "where the README's web front will listen")
        # In order, stopping at the first failure: each line needs what the earlier ones started.
        for number, words in enumerate(commands, 1):
            if words[-1] == "&":
                self.start(words[:-1], number)
            else:
                self.run_to_end(words, number)
        for process, log in self.background:
            self.assertIsNone(process.poll(), f"{shlex.join(process.args)} ended early "
                                              f"({process.returncode}):\n{self.output_of(log)}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ReadmeTest.build, ReadmeTest.source = (os.path.abspath(path) for path in sys.argv[1:])
    del sys.argv[1:]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # a CTest timeout ends the programs
    unittest.main(verbosity=2)
