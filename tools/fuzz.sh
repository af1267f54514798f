#!/usr/bin/env bash
# Fuzzing, a job of its own beside the test command: builds the fuzz targets
# (proofs/fuzz/) with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (the fuzz preset, in build/fuzz), replays each
# target's corpus (proofs/fuzz/corpus/<target>: the seeds and every input that once
# found something), then fuzzes each for a while. Prints executions per
# second, the coverage reached (edges, features) and the corpus size; on a
# finding, the input that reproduces it and the one command that replays it.
# Every run has a limit of time and memory, so it ends by itself; a run that
# ends in the sanitizer's own failure is reported as that, not as a finding.
# Exit status 0 when nothing was found, 1 on a finding or a replay that
# failed, 3 when nothing was found but a run ended in the sanitizer's own
# failure or had to be ended. The test command replays the corpora itself
# (under the sanitizer build) and fuzzes only when asked (--fuzz S).
#
#   bash tools/fuzz.sh [--list] [--target NAME] [--time S]
#     --list       the targets, one a line
#     --target     only this one (default: every target)
#     --time S     seconds of fuzzing per target after the replay (default
#                  60; 0 only replays)
#
# New inputs that add coverage go to build/fuzz/work/<target>, not to the
# repository; a finding goes to build/fuzz/findings/<target>. Keep a finding
# as a regression input by copying it into proofs/fuzz/corpus/<target> once fixed.
# The hostile host's seeds recorded-day-* are a fare played on the simulated
# host; when the job's commands change, record them again with
# build/fuzz/dist/record-hostile-day proofs/fuzz/corpus/hostile-host.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly targets=(hostile-host chaotic-world executable-reader)
# Inputs: the hostile host plays frames for as long as its input lasts.
max_len() { case "$1" in hostile-host) echo 1048576 ;; chaotic-world) echo 2432 ;; *) echo 16384 ;; esac; }

fail_usage() { echo "fuzz: $* (usage: bash tools/fuzz.sh [--list] [--target NAME] [--time S])" >&2; exit 2; }
chosen=("${targets[@]}")
seconds=60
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
    --help|-h) sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) fail_usage "unknown option '$1'" ;;
  esac
done

bash tools/setup.sh
. tools/within.sh

# Where 32-bit programs run through qemu (tools/setup.sh), LeakSanitizer
# hangs (see tools/test.sh) and an input runs about ten times slower: the
# whole recorded fare alone takes seconds natively.
under_qemu=0
grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386 && under_qemu=1
leaks=$((1 - under_qemu))
timeout=$((under_qemu ? 300 : 20))
# Memory: libFuzzer ends a run whose resident memory passes rss_limit_mb, or
# one allocation larger than malloc_limit_mb, as a finding ("out-of-memory").
# A 32-bit process has 4 GB of address space; AddressSanitizer takes an
# eighth of it for its shadow and keeps up to quarantine_size_mb of freed
# memory out of use to catch a use after free. Both are kept well inside the
# space that qemu gives a 32-bit guest (see the notes in docs/fuzzing.md).
readonly rss_limit_mb=1536 malloc_limit_mb=512 quarantine_mb=64 round_seconds=60
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=$leaks:quarantine_size_mb=$quarantine_mb
export UBSAN_OPTIONS=print_stacktrace=1

# clang's 32-bit libFuzzer must build and run a program here first.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! within 300 clang++ -m32 -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" >"$probe/log" 2>&1 ||
  ! within 120 "$probe/p" -runs=1 >>"$probe/log" 2>&1; then
  echo "fuzz: clang's 32-bit libFuzzer does not build or run a program on this machine ($(tail -n 1 "$probe/log")); nothing fuzzed"
  exit 0
fi

cmake --preset fuzz >/dev/null
within 1800 cmake --build --preset fuzz -j2 >"$probe/build.log" 2>&1 || {
  cat "$probe/build.log"
  echo "fuzz: the fuzz build failed (above)"
  exit 1
}

# How a run that did not end well ended: a finding in our code, or the
# sanitizer's or libFuzzer's own trouble (which says nothing of our code).
own_failure() {
  grep -m1 -E 'CHECK failed:|AddressSanitizer: (nested bug|internal|out of memory)|Sanitizer CHECK|DEADLYSIGNAL.*libFuzzer' "$1"
}

found=0
troubled=0
for target in "${chosen[@]}"; do
  program=build/fuzz/dist/fuzz-$target
  corpus=proofs/fuzz/corpus/$target
  work=build/fuzz/work/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/$target.log
  mkdir -p "$work" "$findings"
  echo "== $target"
  # The replay: every kept input once, as they are.
  status=0
  within 900 "$program" -runs=0 -detect_leaks=$leaks -rss_limit_mb=$rss_limit_mb "$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    if [ "$status" -eq 124 ]; then
      echo "   the replay of $corpus did not end within 900 s; the end of its output:"
    else
      echo "   the replay of $corpus failed:"
    fi
    tail -n 30 "$log" | sed 's/^/   /'
    echo "   replay it with: $program $corpus/<the input named above>"
    found=1
    continue
  fi
  echo "   replayed $(find "$corpus" -type f | wc -l) inputs of $corpus"
  [ "$seconds" -gt 0 ] || continue
  # Under qemu a fuzzer's heap grows into AddressSanitizer's shadow within a
  # few minutes (docs/fuzzing.md), so there it fuzzes in rounds of at most
  # round_seconds, each a fresh process that goes on from the corpus the
  # rounds before it grew. libFuzzer stops by itself after max_total_time;
  # the limit around it is for a run that cannot (a sanitizer spinning after
  # its own failure).
  status=0 executions=0 left=$seconds
  : >"$log"
  while [ "$left" -gt 0 ] && [ "$status" -eq 0 ]; do
    round=$left
    [ "$under_qemu" -eq 0 ] || [ "$round" -le "$round_seconds" ] || round=$round_seconds
    within $((round + 2 * timeout + 120)) "$program" -max_total_time="$round" -max_len="$(max_len "$target")" \
      -timeout=$timeout -rss_limit_mb=$rss_limit_mb -malloc_limit_mb=$malloc_limit_mb -detect_leaks=$leaks \
      -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$corpus" >"$log.round" 2>&1 ||
      status=$?
    cat "$log.round" >>"$log"
    ran=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log.round" | tail -n 1)
    [ -n "$ran" ] || ran=$(grep -E '^#[0-9]+' "$log.round" | tail -n 1 | sed -n 's/^#\([0-9]*\).*/\1/p')
    executions=$((executions + ${ran:-0}))
    left=$((left - round))
  done
  rm -f "$log.round"
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  [ -n "$done_line" ] || done_line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  per_second=$((executions / seconds))
  edges=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  echo "   ${seconds} s$([ "$under_qemu" -eq 0 ] || [ "$seconds" -le "$round_seconds" ] || echo " in rounds of $round_seconds s"): $executions executions, $per_second a second; coverage: ${edges:-?} edges, ${features:-?} features; corpus: $(find "$work" "$corpus" -type f | wc -l) inputs"
  [ "$status" -ne 0 ] || continue
  if [ "$status" -eq 124 ]; then
    echo "   the fuzzer did not stop by itself and was ended$(own_failure "$log" | sed 's/^/ after: /'); nothing is known of our code from this run (log: $log)"
    troubled=1
    continue
  fi
  if reason=$(own_failure "$log"); then
    echo "   the sanitizer failed on its own, not in our code: $reason (log: $log)"
    troubled=1
    continue
  fi
  found=1
  reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  echo "   FOUND: $(grep -m1 -E 'ERROR: |runtime error|broke a promise|fuzz-[a-z-]*: ' "$log" || tail -n 1 "$log")"
  echo "   the input: ${reproducer:-see $log}"
  echo "   replay it with: $program ${reproducer:-<the input>}"
done
if [ "$found" -ne 0 ]; then
  echo "fuzz: a target found something (above)"
  exit 1
fi
if [ "$troubled" -ne 0 ]; then
  echo "fuzz: nothing found, but a run did not end well (above)"
  exit 3
fi
echo "fuzz: nothing found"
