#!/usr/bin/env python3
"""cmake/wine_session.py, the one way the tests start Wine, with a stand-in
Wine and wineserver that log what they are asked: which prefix is made and
when it is reused, what goes into it, what a program run in a session or
alone gets (its arguments, display, environment) and what it passes back
(its output and exit code). The display is a real Xvfb.

Usage: wine_session_test.py
"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SESSION_TOOL = pathlib.Path(__file__).resolve().parents[2] / "cmake" / "wine_session.py"

# Logs each call; wineboot makes what a prefix needs; any other program
# writes to both outputs and ends as FAKE_STATUS or FAKE_SIGNAL say.
FAKE_WINE = r"""#!/bin/sh
echo "wine|$WINEPREFIX|$DISPLAY|$WINEARCH|$WINESERVER|$WINEDEBUG|$*" >>"$FAKE_LOG"
case "$1" in
  --version) echo "wine-${FAKE_VERSION:-1}" ;;
  wineboot) mkdir -p "$WINEPREFIX/drive_c/windows/system32" &&
            touch "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ;;
  reg) ;;
  *)
    echo "out:$*"
    echo "err:$*" >&2
    if [ -n "$FAKE_SIGNAL" ]; then kill -"$FAKE_SIGNAL" $$; fi
    exit "${FAKE_STATUS:-0}"
    ;;
esac
"""
FAKE_SERVER = """#!/bin/sh
echo "server|$WINEPREFIX|$*" >>"$FAKE_LOG"
"""


def executable(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    path.chmod(0o755)


def kill_if_running(pid):
    try:
        os.kill(pid, 9)
    except OSError:
        pass


class WineSessionTest(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="wine-session-test-"))
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.log = self.dir / "calls.log"
        executable(self.dir / "wine64", FAKE_WINE)
        executable(self.dir / "wineserver", FAKE_SERVER)
        # The 32-bit Wine as scripts/install_wine32.sh leaves it.
        self.wine32 = self.dir / "wine32"
        executable(self.wine32 / "bin" / "wine", FAKE_WINE)
        zlib = self.wine32 / "root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"
        zlib.parent.mkdir(parents=True)
        zlib.write_bytes(b"zlib for user32")
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("OSTRELLE_WINE", "WINE", "FAKE_"))}
        self.env.update(FAKE_LOG=str(self.log), OSTRELLE_WINE64=str(self.dir / "wine64"),
                        OSTRELLE_WINESERVER=str(self.dir / "wineserver"),
                        OSTRELLE_WINEPREFIX=str(self.dir / "prefix64"),
                        OSTRELLE_WINE32=str(self.wine32))

    def tool(self, *arguments, **extra_env):
        return subprocess.run([sys.executable, str(SESSION_TOOL), *arguments],
                              env=dict(self.env, **extra_env), capture_output=True, text=True,
                              timeout=120)

    def calls(self):
        """The logged calls since the last look, as lists of fields."""
        lines = self.log.read_text().splitlines() if self.log.exists() else []
        self.log.unlink(missing_ok=True)
        return [line.split("|") for line in lines]

    @staticmethod
    def commands(calls):
        return [call[-1] for call in calls]

    def test_a_run_alone_makes_a_headless_prefix_once_and_again_for_another_wine(self):
        prefix = self.dir / "prefix64"
        first = self.tool("64", "run", "--", "tests.exe", "--gtest_filter=A.*", "two words")
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(first.stdout, "out:tests.exe --gtest_filter=A.* two words\n")
        self.assertEqual(first.stderr, "err:tests.exe --gtest_filter=A.* two words\n")
        calls = self.calls()
        commands = self.commands(calls)
        self.assertIn("wineboot --init", commands)
        self.assertIn(r"reg add HKCU\Software\Wine\Drivers /v Graphics /d null /f", commands)
        self.assertLess(commands.index("wineboot --init"),
                        commands.index("tests.exe --gtest_filter=A.* two words"))
        program_call = calls[-1]
        self.assertEqual(program_call[1], str(prefix))
        self.assertEqual(program_call[5], "-all", "Wine's own messages are off")

        again = self.tool("64", "run", "--", "tests.exe")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertNotIn("wineboot --init", self.commands(self.calls()),
                         "a prefix with today's settings is reused")

        (prefix / "left-by-the-old-wine").touch()
        newer = self.tool("64", "run", "--", "tests.exe", FAKE_VERSION="2")
        self.assertEqual(newer.returncode, 0, newer.stderr)
        self.assertIn("wineboot --init", self.commands(self.calls()))
        self.assertFalse((prefix / "left-by-the-old-wine").exists(), "made anew")

    def test_each_kind_of_prefix_gets_its_own_settings(self):
        graphics_off = r"reg add HKCU\Software\Wine\Drivers /v Graphics /d null /f"
        desktop = r"reg add HKCU\Software\Wine\Explorer /v Desktop /d Default /f"
        cases = [("headless", {graphics_off}, {desktop}),
                 # What scripts/run.sh shows the program on: it must draw.
                 ("display", set(), {graphics_off, desktop}),
                 ("test-desktop", {desktop}, {graphics_off})]
        for settings, wanted, unwanted in cases:
            with self.subTest(settings=settings):
                prefix = self.dir / f"prefix-{settings}"
                result = self.tool("64", "run", "--prefix", str(prefix), "--settings", settings,
                                   "--", "tests.exe")
                self.assertEqual(result.returncode, 0, result.stderr)
                calls = self.calls()
                commands = set(self.commands(calls))
                self.assertEqual(wanted - commands, set())
                self.assertEqual(unwanted & commands, set())
                self.assertEqual(calls[-1][1], str(prefix), "the program runs in that prefix")
                self.assertIn(settings, (prefix / "ostrelle-prefix").read_text())

    def test_a_run_alone_gives_back_the_programs_exit_code(self):
        cases = [({"FAKE_STATUS": "3"}, 3), ({"FAKE_SIGNAL": "KILL"}, -9)]
        for env, expected in cases:
            with self.subTest(env=env):
                # Alone, the program takes the tool's place, so its end is the tool's.
                self.assertEqual(self.tool("64", "run", "--", "tests.exe", **env).returncode,
                                 expected)

    def test_a_32_bit_session_makes_a_fresh_prefix_with_a_display_and_kept_server(self):
        if shutil.which("Xvfb") is None:
            self.skipTest("Xvfb is not installed")
        prefix = self.wine32 / "prefix"
        session_file = self.wine32 / "session" / "session.json"
        self.addCleanup(self.tool, "32", "stop")
        for attempt in ("first", "second"):
            with self.subTest(start=attempt):
                started = self.tool("32", "start")
                self.assertEqual(started.returncode, 0, started.stderr)
                calls = self.calls()
                commands = self.commands(calls)
                # The server is kept before wineboot, so that the services
                # wineboot starts stay up for the programs.
                self.assertIn("-p", commands)
                # Asked anything, even its version, the emulated Wine first
                # spends minutes making a prefix.
                self.assertNotIn("--version", commands)
                self.assertLess(commands.index("-p"), commands.index("wineboot --init"))
                self.assertFalse((prefix / "planted").exists(), "every session's prefix is new")
                self.assertEqual(
                    (prefix / "drive_c/windows/system32/zlib1.dll").read_bytes(),
                    b"zlib for user32")
                told = json.loads(session_file.read_text())
                display = told["display"]
                self.addCleanup(kill_if_running, told["xvfb"])
                boot = calls[commands.index("wineboot --init")]
                self.assertEqual(boot[1:5], [str(prefix), display, "win32",
                                             str(self.dir / "wineserver")])
                (prefix / "planted").touch()

        ran = self.tool("32", "run", "--", "tests.exe", "-x", FAKE_STATUS="4")
        self.assertEqual((ran.returncode, ran.stdout, ran.stderr),
                         (4, "out:tests.exe -x\n", "err:tests.exe -x\n"))
        self.assertEqual(self.calls()[-1][2], display, "the program is on the session's display")
        killed = self.tool("32", "run", "--", "tests.exe", FAKE_SIGNAL="KILL")
        self.assertEqual(killed.returncode, 128 + 9, "as a shell gives a killed program's end")

        xvfb = json.loads(session_file.read_text())["xvfb"]
        stopped = self.tool("32", "stop")
        self.assertEqual(stopped.returncode, 0, stopped.stderr)
        self.assertIn(["server", str(prefix), "-k"], self.calls())
        self.assertFalse(session_file.exists())
        with self.assertRaises(OSError, msg="the display is ended"):
            for _ in range(100):
                os.kill(xvfb, 0)
                subprocess.run(["sleep", "0.1"], check=True)

    def test_a_missing_32_bit_wine_says_how_to_set_it_up(self):
        shutil.rmtree(self.wine32)
        for action in ("start", "run"):
            with self.subTest(action=action):
                result = self.tool("32", action, "--", "tests.exe")
                self.assertEqual(result.returncode, 1)
                self.assertIn("run scripts/install_wine32.sh", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
