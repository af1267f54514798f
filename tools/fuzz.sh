#!/usr/bin/env bash
# The fuzz targets (fuzz/): builds them with clang's libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (the fuzz preset, in
# build/fuzz), replays each target's corpus (fuzz/corpus/<target>: the seeds
# and every input that once found something), then fuzzes each for a while.
# Prints executions per second, the coverage reached (edges, features) and
# the corpus size; on a finding, the input that reproduces it and the one
# command that replays it. Exit status 0 when nothing was found.
#
#   bash tools/fuzz.sh [--list] [--target NAME] [--time S]
#     --list       the targets, one a line
#     --target     only this one (default: every target)
#     --time S     seconds of fuzzing per target after the replay (default 30;
#                  0 only replays)
#
# New inputs that add coverage go to build/fuzz/work/<target>, not to the
# repository; a finding goes to build/fuzz/findings/<target>. Keep a finding
# as a regression input by copying it into fuzz/corpus/<target> once fixed.
# The hostile host's seeds recorded-day-* are a fare played on the simulated
# host; when the job's commands change, record them again with
# build/fuzz/dist/record-hostile-day fuzz/corpus/hostile-host.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly targets=(hostile-host chaotic-world executable-reader)
# Inputs: the hostile host plays frames for as long as its input lasts.
max_len() { case "$1" in hostile-host) echo 1048576 ;; chaotic-world) echo 2432 ;; *) echo 16384 ;; esac; }

fail_usage() { echo "fuzz: $* (usage: bash tools/fuzz.sh [--list] [--target NAME] [--time S])" >&2; exit 2; }
chosen=("${targets[@]}")
seconds=30
while [ $# -gt 0 ]; do
  case "$1" in
    --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
    --target)
      [ $# -ge 2 ] || fail_usage "--target needs a name"
      printf '%s\n' "${targets[@]}" | grep -qx -- "$2" || fail_usage "no target '$2' (see --list)"
      chosen=("$2"); shift 2 ;;
    --time)
      [ $# -ge 2 ] && [[ $2 =~ ^[0-9]{1,6}$ ]] || fail_usage "--time needs a whole number of seconds"
      seconds=$2; shift 2 ;;
    --help|-h) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) fail_usage "unknown option '$1'" ;;
  esac
done

bash tools/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 >/dev/null
# Where 32-bit programs run through qemu, LeakSanitizer hangs (see tools/test.sh),
# and an input runs ten times slower: the whole recorded fare alone takes
# seconds natively.
leaks=1
timeout=20
if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; then
  leaks=0
  timeout=300
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=$leaks UBSAN_OPTIONS=print_stacktrace=1

found=0
for target in "${chosen[@]}"; do
  program=build/fuzz/dist/fuzz-$target
  corpus=fuzz/corpus/$target
  work=build/fuzz/work/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/$target.log
  mkdir -p "$work" "$findings"
  echo "== $target"
  # The replay: every kept input once, as they are.
  if ! "$program" -runs=0 -detect_leaks=$leaks "$corpus" >"$log" 2>&1; then
    echo "   the replay of $corpus failed:"
    tail -n 30 "$log" | sed 's/^/   /'
    echo "   replay it with: $program $corpus/<the input named above>"
    found=1
    continue
  fi
  echo "   replayed $(find "$corpus" -type f | wc -l) inputs of $corpus"
  [ "$seconds" -gt 0 ] || continue
  status=0
  "$program" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=$timeout -detect_leaks=$leaks \
    -use_value_profile=1 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$corpus" >"$log" 2>&1 || status=$?
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  [ -n "$done_line" ] || done_line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  edges=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  echo "   ${seconds} s: ${executions:-?} executions, ${per_second:-?} a second; coverage: ${edges:-?} edges, ${features:-?} features; corpus: $(find "$work" "$corpus" -type f | wc -l) inputs"
  if [ "$status" -ne 0 ]; then
    found=1
    reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    echo "   FOUND: $(grep -m1 -E 'ERROR: |runtime error|broke a promise|fuzz-[a-z-]*: ' "$log" || tail -n 1 "$log")"
    echo "   the input: ${reproducer:-see $log}"
    echo "   replay it with: $program ${reproducer:-<the input>}"
  fi
done
if [ "$found" -ne 0 ]; then
  echo "fuzz: a target found something (above)"
  exit 1
fi
echo "fuzz: nothing found"
