#!/bin/sh
# --unique under a limit on the memory the process may address: a run
# whose team cannot have its memory runs on fewer threads and writes
# exactly the names of the run on one thread; a run that one thread cannot
# have either is refused with exit code 1, a message, nothing on standard
# output, and an existing --output file kept as it was.
#
# Usage: memory_limit_test.sh CLI WORK_FOLDER CENSUS_FOLDER
# The "made" lists are made here, of names of one weight each, so that a
# run of nearly all their full names reaches the clocks in a moment; the
# census rows are skipped where the census lists are absent.
set -u
cli=$1
work=$2
census=$3
rm -rf "$work" && mkdir -p "$work/made" "$work/census" || exit 1
awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "%-15s%6.3f%7.3f%7d\r\n", sprintf("SUR%05dX", i), 0.01, 0.01 * i, i }' \
  >"$work/made/LASTNAMES.TXT"
awk 'BEGIN { for (i = 1; i <= 1000; i++) printf "%-15s%6.3f%7.3f%7d\r\n", sprintf("FIR%04dQ", i), 0.05, 0.05 * i, i }' \
  >"$work/made/FIRSTNAMES.TXT"
have_census=no
if [ -f "$census/dist.all.last" ] && [ -f "$census/dist.male.first" ]; then
  ln -s "$census/dist.all.last" "$work/census/LASTNAMES.TXT"
  ln -s "$census/dist.male.first" "$work/census/FIRSTNAMES.TXT"
  have_census=yes
else
  echo "census lists absent from '$census': the census rows are skipped"
fi
# Thread stacks count against the limit: the size every row assumes.
ulimit -s 8192

failures=0
fail() { echo "$1 lists, $2 names, limit $3 KiB, $4 threads: $5"; failures=$((failures + 1)); }

# The lists, the names, the limit in KiB, the threads, and what the run
# does: "runs" (the names of the run on one thread with no limit) or
# "refused" (nothing written). The code before stopped partway on 15
# threads at every limit of a "runs" row on 15 threads, and on one thread
# at 30000 on the made lists.
while read -r lists count limit threads outcome; do
  [ "$lists" = census ] && [ "$have_census" = no ] && continue
  run="--lists $work/$lists --unique --count $count --seed 1 --quiet"
  if [ "$run" != "${reference_run:-}" ]; then
    reference_run=$run
    OSTRELLE_THREADS=1 "$cli" $run >"$work/one_thread.txt" ||
      { fail "$lists" "$count" none 1 "the run failed"; continue; }
  fi
  printf 'old bytes\n' >"$work/kept.txt"
  (
    ulimit -v "$limit"
    OSTRELLE_THREADS=$threads "$cli" $run >"$work/out.txt" 2>"$work/err.txt"
    echo $? >"$work/code.txt"
    OSTRELLE_THREADS=$threads "$cli" $run --output "$work/kept.txt" 2>"$work/kept_err.txt"
    echo $? >"$work/kept_code.txt"
  )
  code=$(cat "$work/code.txt")
  kept_code=$(cat "$work/kept_code.txt")
  case $outcome in
    runs)
      [ "$code" = 0 ] || fail "$lists" "$count" "$limit" "$threads" "exit code $code, not 0: $(cat "$work/err.txt")"
      cmp -s "$work/out.txt" "$work/one_thread.txt" ||
        fail "$lists" "$count" "$limit" "$threads" "standard output differs from the run on one thread"
      [ "$kept_code" = 0 ] && cmp -s "$work/kept.txt" "$work/one_thread.txt" ||
        fail "$lists" "$count" "$limit" "$threads" "--output differs from the run on one thread (exit code $kept_code)"
      ;;
    refused)
      [ "$code" = 1 ] || fail "$lists" "$count" "$limit" "$threads" "exit code $code, not 1"
      [ -s "$work/out.txt" ] && fail "$lists" "$count" "$limit" "$threads" "$(wc -c <"$work/out.txt") bytes written"
      grep -q '^ostrelle-cli: not enough memory: ' "$work/err.txt" ||
        fail "$lists" "$count" "$limit" "$threads" "no message: $(cat "$work/err.txt")"
      [ "$kept_code" = 1 ] || fail "$lists" "$count" "$limit" "$threads" "--output: exit code $kept_code, not 1"
      [ "$(cat "$work/kept.txt")" = "old bytes" ] ||
        fail "$lists" "$count" "$limit" "$threads" "--output file not kept as it was"
      ;;
  esac
done <<'ROWS'
made 2900000 160000 15 runs
made 2900000 160000 3 runs
made 2900000 160000 1 runs
made 2900000 100000 15 runs
made 2900000 45000 15 runs
made 2900000 45000 1 runs
made 2900000 30000 15 refused
made 2900000 30000 3 refused
made 2900000 30000 1 refused
census 10000000 300000 15 runs
census 10000000 300000 3 runs
ROWS
[ "$failures" = 0 ] && echo "every row as expected"
exit "$failures"
