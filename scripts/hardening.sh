#!/bin/sh
# Hardening checks, run by scripts/test.sh: the tests under AddressSanitizer
# and UndefinedBehaviorSanitizer (leaks included), the tests under
# ThreadSanitizer, each libFuzzer target for a short while, and valgrind's
# memcheck on ostrelle-cli with the census lists.
#
#   OSTRELLE_FUZZ_SECONDS   seconds per fuzz target (default 25)
#
# The census lists are where the memcheck build's OSTRELLE_CENSUS_DIR says
# (cmake --preset memcheck -DOSTRELLE_CENSUS_DIR=... to move them).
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
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for target in number_from_text name_list_loader cli_arguments; do
  # New inputs go to a corpus under build/, seeded from the committed one,
  # so that the repository keeps only the hand-made seeds.
  corpus="build/fuzz/corpus/$target"
  artifacts="build/fuzz/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  log="build/fuzz/$target.log"
  if ! "build/fuzz/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" \
      "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target failed; the input is in $artifacts (full log: $log)"
    exit 1
  fi
  echo "fuzz_$target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions, no failure"
done

echo "== hardening: valgrind memcheck of ostrelle-cli"
cmake --preset memcheck >/dev/null
census="$(sed -n 's/^OSTRELLE_CENSUS_DIR:[A-Z]*=//p' build/memcheck/CMakeCache.txt)"
if [ ! -f "$census/dist.all.last" ] || [ ! -f "$census/dist.male.first" ]; then
  echo "SKIPPED: the census lists are not in '$census'"
else
  cmake --build --preset memcheck -j "$jobs" --target ostrelle-cli
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  mkdir "$scratch/lists" "$scratch/empty"
  ln -s "$census/dist.all.last" "$scratch/lists/LASTNAMES.TXT"
  ln -s "$census/dist.male.first" "$scratch/lists/FIRSTNAMES.TXT"
  # Exit code 99 means valgrind found an error or a leak; every other code is
  # the tool's own, checked against what each run must give.
  memcheck() {
    expected="$1"
    shift
    status=0
    valgrind --quiet --error-exitcode=99 --leak-check=full \
      --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
      build/memcheck/cli/ostrelle-cli "$@" 2>"$scratch/valgrind.log" || status=$?
    if [ "$status" -ne "$expected" ]; then
      cat "$scratch/valgrind.log"
      echo "valgrind: ostrelle-cli $* gave exit code $status, expected $expected (99: memcheck found errors)"
      exit 1
    fi
  }
  memcheck 0 --count 32767 --seed 1 --lists "$scratch/lists" --output "$scratch/names.txt"
  # Long enough to be drawn in blocks on two threads, and for --unique to
  # number the names instead of keeping their spellings and to draw and
  # write them on threads of their own.
  export OSTRELLE_THREADS=2
  memcheck 0 --count 300000 --seed 1 --lists "$scratch/lists" --output "$scratch/names.txt"
  memcheck 0 --unique --count 140000 --seed 1 --lists "$scratch/lists" --output "$scratch/names.txt"
  unset OSTRELLE_THREADS
  memcheck 0 --unique --count 100000 --seed 1 --lists "$scratch/lists" --output "$scratch/names.txt"
  memcheck 1 --lists "$scratch/empty" --output "$scratch/unwritten.txt"
  memcheck 3 --count 32767 --lists "$scratch/lists" --output /dev/full
  echo "valgrind memcheck: no error and no leak, on full, threaded and --unique runs and on two failures"
fi
echo "Hardening checks passed."
