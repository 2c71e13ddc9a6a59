#!/bin/sh
# Runs one libFuzzer target for a while, as its CTest test (fuzz/CMakeLists.txt):
#   run_fuzzer.sh FUZZER SECONDS SEEDS BUILD_DIR NAME
# New inputs go to BUILD_DIR/corpus/NAME, seeded from the committed SEEDS, so
# that the repository keeps only the hand-made seeds; a failing input is
# written to BUILD_DIR/artifacts/NAME/ and named.
set -e
fuzzer="$1" seconds="$2" seeds="$3" build="$4" name="$5"
corpus="$build/corpus/$name"
artifacts="$build/artifacts/$name/"
log="$build/$name.log"
mkdir -p "$corpus" "$artifacts"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "$seeds" >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz_$name failed; the input is in $artifacts (full log: $log)"
  exit 1
fi
echo "fuzz_$name: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions in $seconds s, no failure"
