#!/bin/sh
# Runs every test: installs what is missing, builds the presets and runs the
# tests natively, in the 64-bit Windows build under Wine and in the 32-bit
# Windows build, the program we ship, under 32-bit Wine in qemu.
set -e
cd "$(dirname "$0")/.."

sh scripts/install_dependencies.sh test

# One Wine prefix for the 64-bit tests, made once and reused.
export OSTRELLE_WINEPREFIX="${OSTRELLE_WINEPREFIX:-$PWD/build/wineprefix}"

jobs="$(nproc 2>/dev/null || echo 2)"
# The Windows programs as shipped, then the test programs that run them.
for preset in native win32 win64 win32-tests win64-tests; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

echo "== release: the 32-bit Windows ZIP"
cmake --build --preset win32 --target package >/dev/null
python3 tests/packaging/check_release_zip.py build/win32/Ostrelle-*-win32.zip
echo "== release: what the 32-bit programs import, against the oldest Windows they are for"
python3 tests/packaging/check_windows_imports.py --allowlist tests/packaging/windows_imports.txt \
  build/win32/ui/Ostrelle.exe=98,NT4.0 build/win32/cli/ostrelle-cli.exe=NT4.0

echo "== tests: native"
ctest --preset native
echo "== tests: win64 under Wine"
ctest --preset win64
echo "== tests: win32 under 32-bit Wine in qemu"
win32_start="$(date +%s)"
sh scripts/install_wine32.sh
ctest --preset win32
echo "32-bit Wine set-up and tests: $(($(date +%s) - win32_start)) s"
sh scripts/hardening.sh
echo "All tests passed."
