#!/bin/sh
# Runs a 32-bit Windows program for CTest under the 32-bit Wine that
# scripts/install_wine32.sh sets up in build/wine32, through qemu, in the
# session the test run started (wine_session.py 32 start).
exec python3 "$(dirname "$0")/wine_session.py" 32 run -- "$@"
