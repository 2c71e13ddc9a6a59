#!/bin/sh
# Runs a 32-bit Windows program for CTest under the 32-bit Wine that
# scripts/install_wine32.sh sets up in build/wine32, through qemu.
#
#   run-under-wine32.sh PROGRAM.exe ARGS...   run one program
#   run-under-wine32.sh --start               a new prefix, and a wineserver kept for the run
#   run-under-wine32.sh --stop                end that wineserver
#
# Under the emulator every Wine process start costs 15-20 s, and making a
# prefix about 4 minutes, so a test run makes one prefix and keeps one
# wineserver alive for all its programs (CTest's start and stop fixture).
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

case "$1" in
  --start)
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wineboot made no prefix in $WINEPREFIX" >&2
      exit 1
    fi
    echo "32-bit Wine prefix ready in $WINEPREFIX"
    ;;
  --stop)
    "$WINESERVER" -k 2>/dev/null || true
    ;;
  *)
    exec "$wine" "$@"
    ;;
esac
