#!/bin/sh
# Runs every test: installs what is missing, builds the three presets and runs
# the tests natively and, in the 64-bit Windows build, under Wine. The 32-bit
# Windows build is compiled and linked only: this machine cannot run it.
set -e
cd "$(dirname "$0")/.."

sh scripts/install_dependencies.sh

# One Wine prefix for the tests, made once and reused.
export OSTRELLE_WINEPREFIX="${OSTRELLE_WINEPREFIX:-$PWD/build/wineprefix}"

jobs="$(nproc 2>/dev/null || echo 2)"
for preset in native win32 win64; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

echo "== release: the 32-bit Windows ZIP"
cmake --build --preset win32 --target package >/dev/null
python3 tests/packaging/check_release_zip.py build/win32/Ostrelle-*-win32.zip

echo "== tests: native"
ctest --preset native
echo "== tests: win64 under Wine"
ctest --preset win64
sh scripts/hardening.sh
echo "All tests passed."
