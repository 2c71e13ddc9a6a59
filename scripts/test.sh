#!/bin/sh
# Runs every test: installs what is missing, then runs the workflows of
# CMakePresets.json in the order their trees need each other: natively, the
# Windows programs as shipped (with the release ZIP), the 64-bit Windows
# build's tests under Wine, and the 32-bit Windows build's, the program we
# ship, under 32-bit Wine in qemu, with the release checks.
set -e
cd "$(dirname "$0")/.."

sh scripts/install_dependencies.sh test

# One Wine prefix for the 64-bit tests, made once and reused.
export OSTRELLE_WINEPREFIX="${OSTRELLE_WINEPREFIX:-$PWD/build/wineprefix}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"

# The test trees run the programs of the shipped trees (win32, win64), and
# the 32-bit stage compares its output with the native and win64 builds'.
for workflow in native win32 win64 win64-tests; do
  echo "== workflow: $workflow"
  cmake --workflow --preset "$workflow"
done
echo "== workflow: win32-tests, under 32-bit Wine in qemu"
win32_start="$(date +%s)"
sh scripts/install_wine32.sh
# A test that fails there runs once more (the preset's until-pass); one that
# passes only then is named as a flake after CTest's output and recorded in
# build/win32-tests/flakes.txt, never passed over in silence.
mkdir -p build/win32-tests
win32_status="$(mktemp)"
{ code=0; cmake --workflow --preset win32-tests 2>&1 || code=$?; echo "$code" >"$win32_status"; } |
  python3 tools/ctest_flakes.py --record build/win32-tests/flakes.txt
status="$(cat "$win32_status")"
rm -f "$win32_status"
[ "$status" -eq 0 ] || exit "$status"
echo "32-bit Wine set-up, build and tests: $(($(date +%s) - win32_start)) s"
sh scripts/hardening.sh
echo "All tests passed."
