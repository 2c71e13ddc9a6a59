#!/usr/bin/env python3
"""The one way the tests start Wine: a prefix, an X display and a wineserver.

Three kinds of test run use it:
- CTest runs the 64-bit Windows test programs through cmake/run-under-wine.sh:
  no display, a prefix made once and reused, whose graphics driver is the null
  one, since without a display Wine would wait seconds for a desktop at every
  start.
- The GUI tests (tests/ui/gui_harness.py) start a session of their own: a
  private Xvfb display and a prefix with a virtual desktop, reused while its
  settings and Wine's version stay the same.
- The 32-bit stage runs everything through cmake/run-under-wine32.sh under
  qemu, where every Wine process start costs 15-20 s and making a prefix about
  4 minutes: the run's first test starts a session with a fresh prefix and a
  display, every program runs in it, and the last test stops it.

A session keeps its wineserver alive between programs (each start is then
fast) and has its own display, which every program of the session gets:
Wine's desktop belongs to the first program that needs one and keeps that
program's display. What a session left running is written to session.json in
its folder, so that later processes find it.

  wine_session.py 64|32 start [--session-dir D] [--prefix P] [--settings S]
  wine_session.py 64|32 stop  [--session-dir D] [--prefix P]
  wine_session.py 64|32 run   [--session-dir D] [--prefix P] [--settings S] -- PROGRAM ARGS...
"""

import argparse
import fcntl
import json
import os
import pathlib
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PROJECT = pathlib.Path(__file__).resolve().parent.parent
SCREEN = (1024, 768)
SESSION_FILE = "session.json"
# Records the settings and Wine version a prefix was made with.
PREFIX_STAMP = "ostrelle-prefix"
# Raised whenever what a prefix is made with changes, so that old prefixes
# are made anew.
PREFIX_VERSION = "4"


class Flavour:
    """Which Wine runs the programs, with the environment it needs."""

    def __init__(self, name, wine, wineserver, environment, default_prefix,
                 default_session_dir, default_settings, fresh_sessions, version,
                 setup_hint="", system_files=()):
        self.name = name
        self.wine = wine
        # Says which Wine this is, for the prefix's stamp, without starting it.
        self.version = version
        self.wineserver = wineserver
        self.environment = environment
        self.default_prefix = default_prefix
        self.default_session_dir = default_session_dir
        self.default_settings = default_settings
        # Prefixes of this flavour are made anew for every session.
        self.fresh_sessions = fresh_sessions
        # What to do when this Wine is not there.
        self.setup_hint = setup_hint
        # (source, name in system32): what wineboot leaves out.
        self.system_files = system_files

    def check_installed(self):
        if not os.access(self.wine, os.X_OK):
            raise SessionError(f"no Wine at {self.wine}{self.setup_hint}")


class SessionError(Exception):
    """A session that cannot be started or used; the message says why."""


def wine64_flavour():
    cache = pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache"))
    prefix = pathlib.Path(os.environ.get("OSTRELLE_WINEPREFIX", cache / "ostrelle" / "wineprefix"))
    wine = os.environ.get("OSTRELLE_WINE64", "/usr/lib/wine/wine64")
    return Flavour(
        "64",
        wine=wine,
        wineserver=os.environ.get("OSTRELLE_WINESERVER", "/usr/lib/wine/wineserver"),
        environment={"WINEDEBUG": os.environ.get("WINEDEBUG", "-all"),
                     "WINEDLLOVERRIDES": os.environ.get("WINEDLLOVERRIDES", "mscoree,mshtml=")},
        default_prefix=prefix,
        default_session_dir=prefix.with_name(prefix.name + "-session"),
        default_settings="headless",
        fresh_sessions=False,
        version=lambda env: subprocess.run([wine, "--version"], capture_output=True, text=True,
                                           env=env, check=False).stdout.strip())


def wine32_flavour():
    root = pathlib.Path(os.environ.get("OSTRELLE_WINE32", PROJECT / "build" / "wine32"))
    # The host's 64-bit wineserver serves a 32-bit prefix and runs natively.
    wineserver = os.environ.get("OSTRELLE_WINESERVER", "/usr/lib/wine/wineserver64")
    return Flavour(
        "32",
        wine=str(root / "bin" / "wine"),
        wineserver=wineserver,
        # Wine's own services crash under the emulator (the programs do not);
        # a crash would start winedbg, which hangs there, and fill the output.
        environment={"WINEARCH": "win32", "WINESERVER": wineserver, "WINEDEBUG": "-all",
                     "WINEDLLOVERRIDES": "winedbg.exe=d;mscoree,mshtml="},
        default_prefix=pathlib.Path(os.environ.get("OSTRELLE_WINE32_PREFIX", root / "prefix")),
        default_session_dir=root / "session",
        default_settings="display",
        fresh_sessions=True,
        # Asked for its version, this Wine would make a prefix in the emulator
        # first, for minutes; its set-up's stamp names the versions it holds.
        version=lambda env: read_text_or_nothing(root / "complete"),
        setup_hint=": run scripts/install_wine32.sh",
        # user32.dll needs zlib1.dll, which is not one of Wine's own DLLs:
        # wineboot does not put it in system32, and without it no window opens.
        system_files=((root / "root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll",
                       "zlib1.dll"),))


def read_text_or_nothing(path):
    try:
        return pathlib.Path(path).read_text()
    except OSError:
        return ""


FLAVOURS = {"64": wine64_flavour, "32": wine32_flavour}

# What a prefix is made with besides wineboot's defaults: registry values
# (key, name, value), and whether the caption buttons' font is installed.
# The button's face is not free to install; the test desktop draws it with a
# free look-alike instead, so that pictures and tests show a face of that kind.
SETTINGS = {
    "headless": {"registry": [(r"HKCU\Software\Wine\Drivers", "Graphics", "null")],
                 "caption_font": False},
    "display": {"registry": [], "caption_font": False},
    # A virtual desktop as large as the screen, so that Wine draws the title
    # bars and owns the keyboard focus itself.
    "test-desktop": {
        "registry": [(r"HKCU\Software\Wine\Explorer", "Desktop", "Default"),
                     (r"HKCU\Software\Wine\Explorer\Desktops", "Default",
                      f"{SCREEN[0]}x{SCREEN[1]}"),
                     (r"HKCU\Software\Wine\Fonts\Replacements", "Comic Sans MS", "Comic Neue")],
        "caption_font": True},
}
# The caption buttons' font, from Debian's fonts-wine.
MARLETT = pathlib.Path("/usr/share/wine/fonts/marlett.ttf")


class Display:
    """A private Xvfb display: started here, or one a session left running."""

    def __init__(self, name, process=None, pid=None):
        self.name = name
        self.process = process  # when this object started it and owns it
        self.pid = pid if pid is not None else process.pid
        self.env = dict(os.environ, DISPLAY=name)

    @classmethod
    def start(cls, log_dir, detached=False):
        """`detached`: in a session of its own, so that it outlives this
        process and holds none of its output open."""
        log = open(pathlib.Path(log_dir) / "xvfb.log", "w")
        # Xvfb picks a free display number itself and tells it once it
        # listens: choosing one here could race another test run's server.
        number_read, number_write = os.pipe()
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(number_write), "-screen", "0",
             f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            pass_fds=(number_write,), start_new_session=detached)
        log.close()
        os.close(number_write)
        number = b""
        deadline = time.monotonic() + 30
        try:
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([number_read], [], [], remaining)[0]:
                    break
                told = os.read(number_read, 16)
                if not told:  # Xvfb ended
                    break
                number += told
        finally:
            os.close(number_read)
        if not number.strip().isdigit():
            process.kill()
            raise SessionError(f"Xvfb did not start; see {log_dir}/xvfb.log")
        return cls(f":{int(number)}", process=process)

    def alive(self):
        try:
            os.kill(self.pid, 0)
            return True
        except OSError:
            return False

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            self.process.wait(10)
        elif self.alive():
            os.kill(self.pid, signal.SIGTERM)


class Wine:
    """One prefix of one flavour, on a display or on none."""

    def __init__(self, flavour, prefix, display=None, settings=None):
        self.flavour = flavour
        self.wine = flavour.wine
        self.wineserver = flavour.wineserver
        self.prefix = pathlib.Path(prefix)
        self.settings = settings or flavour.default_settings
        self.display = display
        base = display.env if display is not None else os.environ
        self.env = dict(base, WINEPREFIX=str(self.prefix), **flavour.environment)

    def prepare(self, fresh=False, keep_server=False):
        """Makes the prefix, unless one made with today's settings and Wine is
        there (and `fresh` is not asked). With `keep_server` its server is
        left running for the programs that follow. Several test processes may
        ask at once: one makes it, the others wait."""
        self.prefix.parent.mkdir(parents=True, exist_ok=True)
        with open(self.prefix.parent / (self.prefix.name + ".lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            stamp = self.prefix / PREFIX_STAMP
            wanted = f"{PREFIX_VERSION} {self.settings} {self.flavour.version(self.env)}"
            if fresh or not (stamp.exists() and stamp.read_text() == wanted):
                self.create(keep_server)
                stamp.write_text(wanted)
            elif keep_server:
                self.keep_server()

    def create(self, keep_server):
        self.stop()
        if self.prefix.exists():
            shutil.rmtree(self.prefix)
        self.prefix.mkdir(parents=True)
        if keep_server:
            # Started before wineboot, so that the services wineboot starts
            # stay up too: under the emulator each costs a slow start.
            self.keep_server()
        self.run_quietly([self.wine, "wineboot", "--init"])
        # The registry files are written only when the server saves them, so
        # what tells that wineboot did its work is the system folder it fills.
        system32 = self.prefix / "drive_c" / "windows" / "system32"
        if not (system32 / "kernel32.dll").exists():
            raise SessionError(f"wineboot made no prefix in {self.prefix}")
        for source, name in self.flavour.system_files:
            shutil.copy(source, system32 / name)
        settings = SETTINGS[self.settings]
        for key, name, value in settings["registry"]:
            self.reg_add(key, name, value)
        if settings["caption_font"]:
            self.install_caption_font()
        if settings["registry"] or not keep_server:
            # The desktop and services that wineboot started run with the old
            # settings; the next program starts them with the new ones.
            self.stop()
            if keep_server:
                self.keep_server()

    def install_caption_font(self):
        """Wine draws the title bar buttons with Marlett, which Debian's
        fonts-wine holds but this Wine does not load from there: the prefix
        gets a copy, registered as an installed font."""
        if not MARLETT.exists():
            return
        fonts = self.prefix / "drive_c" / "windows" / "Fonts"
        fonts.mkdir(parents=True, exist_ok=True)
        shutil.copy(MARLETT, fonts / MARLETT.name)
        self.reg_add(r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts",
                     "Marlett (TrueType)", MARLETT.name)

    def run_quietly(self, args):
        subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=900)

    def reg_add(self, key, name, value):
        self.run_quietly([self.wine, "reg", "add", key, "/v", name, "/d", value, "/f"])

    def reg_delete(self, key):
        self.run_quietly([self.wine, "reg", "delete", key, "/f"])

    def keep_server(self):
        """A persistent server keeps each later start of a program fast."""
        self.run_quietly([self.wineserver, "-p"])

    def start(self, program, cwd, *arguments, **kwargs):
        """Starts a program in the prefix. Unless told otherwise, Wine's own
        messages go to wine.log beside the prefix: the desktop and services
        that the first program starts outlive it and would hold its output
        open."""
        with open(self.prefix.parent / "wine.log", "a") as log:
            kwargs.setdefault("stdin", subprocess.DEVNULL)
            kwargs.setdefault("stdout", subprocess.DEVNULL)
            kwargs.setdefault("stderr", log)
            return subprocess.Popen([self.wine, str(program), *map(str, arguments)], cwd=cwd,
                                    env=self.env, **kwargs)

    def stop(self):
        for option in ("-k", "-w"):
            subprocess.run([self.wineserver, option], env=self.env, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Session:
    """A display, a prefix and its kept server, shared by the processes of a
    test run through the session file in `session_dir`."""

    def __init__(self, flavour, session_dir=None, prefix=None, settings=None):
        self.flavour = flavour
        self.dir = pathlib.Path(session_dir or flavour.default_session_dir).resolve()
        self.prefix = pathlib.Path(prefix or flavour.default_prefix).resolve()
        self.settings = settings or flavour.default_settings

    def display(self):
        """The display a running session left, or None."""
        try:
            told = json.loads((self.dir / SESSION_FILE).read_text())
        except (OSError, ValueError):
            return None
        display = Display(told["display"], pid=told["xvfb"])
        return display if display.alive() else None

    def wine(self, display=None):
        return Wine(self.flavour, self.prefix, display or self.display(), self.settings)

    def start(self):
        """Starts the display, makes the prefix where it is not ready and keeps
        its server running; returns the Wine of the session."""
        self.flavour.check_installed()
        self.stop()
        self.dir.mkdir(parents=True, exist_ok=True)
        display = Display.start(self.dir, detached=True)
        try:
            wine = self.wine(display)
            wine.prepare(self.flavour.fresh_sessions, keep_server=True)
        except BaseException:
            display.stop()
            raise
        (self.dir / SESSION_FILE).write_text(json.dumps({"display": display.name,
                                                         "xvfb": display.pid}))
        return wine

    def stop(self):
        display = self.display()
        Wine(self.flavour, self.prefix).stop()
        if display is not None:
            display.stop()
        (self.dir / SESSION_FILE).unlink(missing_ok=True)

    def run(self, program, arguments):
        """Runs a program in the session, or, where none is running, in the
        prefix alone (made first where it is not ready); returns its exit
        code as a shell gives it."""
        self.flavour.check_installed()
        display = self.display()
        wine = self.wine(display)
        command = [wine.wine, str(program), *map(str, arguments)]
        if display is None:
            wine.prepare()
            os.execve(wine.wine, command, wine.env)
        # Wine starts its services from whichever program needs them first,
        # and they inherit that program's standard output and error. They
        # may outlive it (under the emulator they crash and are started again
        # in the middle of a test), and one that holds CTest's pipe keeps the
        # test from ever ending. So the program writes to files, passed on
        # once it has ended.
        with tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as errors:
            status = subprocess.run(command, env=wine.env, stdout=output, stderr=errors,
                                    check=False).returncode
            for saved, stream in ((output, sys.stdout), (errors, sys.stderr)):
                saved.seek(0)
                stream.flush()
                shutil.copyfileobj(saved, stream.buffer)
                stream.flush()
        return status if status >= 0 else 128 - status


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("flavour", choices=sorted(FLAVOURS))
    parser.add_argument("action", choices=("start", "stop", "run"))
    parser.add_argument("--session-dir", help="where the session's file and logs are")
    parser.add_argument("--prefix", help="the Wine prefix")
    parser.add_argument("--settings", choices=sorted(SETTINGS),
                        help="what the prefix is made with (default: the flavour's)")
    # Everything after "--" is the program's: its arguments may look like ours.
    arguments = sys.argv[1:]
    split = arguments.index("--") if "--" in arguments else len(arguments)
    args = parser.parse_args(arguments[:split])
    program = arguments[split + 1:]
    session = Session(FLAVOURS[args.flavour](), args.session_dir, args.prefix, args.settings)
    try:
        if args.action == "start":
            session.start()
            print(f"Wine {args.flavour}-bit prefix ready in {session.prefix}, "
                  f"display {session.display().name}")
        elif args.action == "stop":
            session.stop()
        else:
            if not program:
                parser.error("run needs a program")
            return session.run(program[0], program[1:])
    except SessionError as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
