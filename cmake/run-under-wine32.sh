#!/bin/sh
# Runs a 32-bit Windows program for CTest under the 32-bit Wine that
# scripts/install_wine32.sh sets up in build/wine32, through qemu.
#
#   run-under-wine32.sh PROGRAM.exe ARGS...   run one program
#   run-under-wine32.sh --start               a new prefix, and a wineserver and display kept for the run
#   run-under-wine32.sh --display             print the session's X display
#   run-under-wine32.sh --stop                end that wineserver and display
#
# Under the emulator every Wine process start costs 15-20 s, and making a
# prefix about 4 minutes, so a test run makes one prefix and keeps one
# wineserver alive for all its programs (CTest's start and stop fixture).
# The session has its own Xvfb display, which every program gets: Wine's
# desktop belongs to the first program that needs one and keeps that
# program's display, so all of them must have the same.
set -e
project="$(cd "$(dirname "$0")/.." && pwd)"
wine32="${OSTRELLE_WINE32:-$project/build/wine32}"
export WINEPREFIX="${OSTRELLE_WINE32_PREFIX:-$wine32/prefix}"
export WINEARCH=win32
# The host's 64-bit wineserver serves a 32-bit prefix and runs natively.
export WINESERVER="${OSTRELLE_WINESERVER:-/usr/lib/wine/wineserver64}"
# Wine's own services crash under the emulator (the programs do not); a
# crash would start winedbg, which hangs there, and fill the test output.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
wine="$wine32/bin/wine"

if [ ! -x "$wine" ]; then
  echo "32-bit Wine is not set up in $wine32: run scripts/install_wine32.sh" >&2
  exit 1
fi

session="$wine32/session"
stop_session() {
  "$WINESERVER" -k 2>/dev/null || true
  if [ -f "$session/xvfb.pid" ]; then
    kill "$(cat "$session/xvfb.pid")" 2>/dev/null || true
  fi
  rm -rf "$session"
}
if [ -s "$session/display" ]; then
  export DISPLAY=":$(cat "$session/display")"
fi

case "$1" in
  --start)
    stop_session
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX" "$session"
    # Xvfb picks a free display itself and writes its number once it listens.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$session/display" \
      </dev/null >"$session/xvfb.log" 2>&1 &
    echo $! >"$session/xvfb.pid"
    waited=0
    until [ -s "$session/display" ]; do
      if [ "$waited" -ge 30 ]; then
        echo "Xvfb did not start; see $session/xvfb.log" >&2
        exit 1
      fi
      sleep 1
      waited=$((waited + 1))
    done
    export DISPLAY=":$(cat "$session/display")"
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wineboot made no prefix in $WINEPREFIX" >&2
      exit 1
    fi
    # user32.dll needs zlib1.dll, which is not one of Wine's own DLLs: wineboot
    # does not put it in system32, and without it there no window can open.
    cp "$wine32/root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll" \
      "$WINEPREFIX/drive_c/windows/system32/zlib1.dll"
    echo "32-bit Wine prefix ready in $WINEPREFIX, display $DISPLAY"
    ;;
  --display)
    if [ -z "$DISPLAY" ] || [ ! -s "$session/display" ]; then
      echo "no 32-bit Wine session: run $0 --start" >&2
      exit 1
    fi
    echo "$DISPLAY"
    ;;
  --stop)
    stop_session
    ;;
  *)
    # Wine starts its services from whichever program needs them first, and
    # they inherit that program's standard output and error. Under the
    # emulator they crash and are started again in the middle of a test, and
    # one that holds CTest's pipe keeps the test from ever ending. So the
    # program writes to files, passed on once it has ended.
    # A program that talks over its pipes while it runs (the GUI tests'
    # driver) asks for them as they are.
    if [ -n "$OSTRELLE_WINE32_LIVE_PIPES" ]; then
      exec "$wine" "$@"
    fi
    output="$(mktemp)"
    errors="$(mktemp)"
    status=0
    "$wine" "$@" >"$output" 2>"$errors" || status=$?
    cat "$output"
    cat "$errors" >&2
    rm -f "$output" "$errors"
    exit "$status"
    ;;
esac
