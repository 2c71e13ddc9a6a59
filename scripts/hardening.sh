#!/bin/sh
# Hardening checks, run by scripts/test.sh: the tests under AddressSanitizer
# and UndefinedBehaviorSanitizer (leaks included), the tests under
# ThreadSanitizer, each libFuzzer target for a short while, and valgrind's
# memcheck on ostrelle-cli with the census lists.
#
#   OSTRELLE_FUZZ_SECONDS   seconds per fuzz target (default 25)
#
# The census lists are where the memcheck build's OSTRELLE_CENSUS_DIR says
# (cmake --preset memcheck -DOSTRELLE_CENSUS_DIR=... to move them); without
# them its one test says so and is skipped.
set -e
cd "$(dirname "$0")/.."

# clang with its libFuzzer and sanitizer runtimes, and valgrind, come with
# the project's other packages.
sh scripts/install_dependencies.sh test

jobs="$(nproc 2>/dev/null || echo 2)"
fuzz_seconds="${OSTRELLE_FUZZ_SECONDS:-25}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

echo "== hardening: tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan

echo "== hardening: tests under ThreadSanitizer"
# ThreadSanitizer's runtime wants its shadow memory where the program's
# mappings are not, which a kernel that places them with more random bits
# than it knows (vm.mmap_rnd_bits above 28) can break: every program then
# stops at "unexpected memory mapping". Without address randomisation the
# mappings are always where the runtime expects them, so the tests run that
# way wherever setarch can turn it off.
tsan_start="$(date +%s)"
without_randomisation=""
if setarch "$(uname -m)" -R true 2>/dev/null; then
  without_randomisation="setarch $(uname -m) -R"
fi
CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}" \
  $without_randomisation cmake --workflow --preset tsan
echo "ThreadSanitizer build and tests: $(($(date +%s) - tsan_start)) s"

echo "== hardening: fuzzing, ${fuzz_seconds} s per target"
# Each target is a test labelled fuzz (fuzz/CMakeLists.txt); a failing input
# is kept in build/fuzz/artifacts/<target>/ and named in the output.
cmake --preset fuzz -DOSTRELLE_FUZZ_SECONDS="$fuzz_seconds" >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz

echo "== hardening: valgrind memcheck of ostrelle-cli"
# The runs are tests labelled memcheck (tests/memcheck/CMakeLists.txt), run
# under valgrind by CTest with the preset's options. A run that exits 0 fails
# on valgrind's exit code for an error or leak; one meant to fail is judged
# by its message, so CTest's count of defects is checked as well.
cmake --preset memcheck >/dev/null
cmake --build --preset memcheck -j "$jobs" --target ostrelle-cli
memcheck_log=build/memcheck/memcheck.log
status=0
ctest --test-dir build/memcheck -T memcheck -L memcheck -j 2 --output-on-failure >"$memcheck_log" 2>&1 || status=$?
cat "$memcheck_log"
if [ "$status" -ne 0 ] || grep -q "Defects: [1-9]" "$memcheck_log"; then
  echo "valgrind memcheck found errors or leaks, or a run gave the wrong result; valgrind's logs: build/memcheck/Testing/Temporary/MemoryChecker.*.log"
  exit 1
fi
echo "valgrind memcheck: no error and no leak, on full, threaded and --unique runs and on two failures"
echo "Hardening checks passed."
