#!/usr/bin/env bash
# The test command: installs what the builds need, then builds and tests in
# three lanes side by side on the two cores, each starting with its own
# build, while what the tests run installs beside them:
#   sanitizers: the sanitizer build, the tests under AddressSanitizer and
#            UndefinedBehaviorSanitizer, the fuzz targets' corpora replayed
#            under them and, beside those, a chaos soak of 400 fares
#   windows: the plug-in build, a Wine prefix (made while it builds), the
#            plug-in under Wine in the replacement host, a chaos soak of 300
#            fares through it in each supported build, the release built in
#            two folders and compared
#   native:  the native build, its tests and the native demo, and beside
#            them a fare played by key presses in the play window under Xvfb
#            (it plays in real time and leaves a core half idle)
# Every stage runs under a time limit of its own (the table below); a stage
# past it is ended with everything it started, named, and fails the command.
# Prints a line as each stage starts and ends and, at the end, the time of
# every stage. Each stage's output is in build/test-logs/<stage>.log; a
# stage that fails prints its log (or, past its limit, the log's end) and
# fails the command.
#
#   bash tools/test.sh [--fuzz S]
#     --fuzz S   after the replay, fuzz each target for S seconds with
#                libFuzzer (tools/fuzz.sh); a finding fails the command.
#                Without it no fresh fuzzing runs: the answer depends on the
#                change alone.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/within.sh

fuzz_seconds=0
fail_usage() { echo "test: $* (usage: bash tools/test.sh [--fuzz S])" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --fuzz)
      [ $# -ge 2 ] && [[ $2 =~ ^[0-9]{1,6}$ ]] || fail_usage "--fuzz needs a whole number of seconds"
      fuzz_seconds=$2; shift 2 ;;
    --help|-h) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) fail_usage "unknown option '$1'" ;;
  esac
done

# The soak: each fare is played in game time, a minute or two of it (9.6 h
# for 400 fares at 20 frames a second); 400 fares at the lowest frame rate
# fire every fault kind and fit beside the sanitizer tests.
readonly soak_seed=1 soak_fares=400 soak_fps=20
# The shipped DLL's soak under Wine, in each supported build: about a minute
# a build where Wine's 32-bit side runs through qemu.
readonly dll_soak_fares=300
readonly logs=build/test-logs

# The stages in the order the summary lists them, each with the most seconds
# it may take: about three times its time on a fresh machine whose 32-bit
# programs all run through qemu (docs/building-and-testing.md has a run's
# figures), so that only a stage that hangs meets it.
readonly stage_limits=(
  "set-up" 1800
  "set-up from nothing" 120
  "set-up: the rest" 1800
  "build: sanitizers" 1800
  "tests: sanitizers" 900
  "fuzz: replay" 900
  "fuzz: fresh" $((fuzz_seconds * 3 + 900))
  "build: plug-in" 1200
  "Wine prefix" 600
  "tests: Wine" 900
  "soak: voruvoz.dll" 900
  "release: reproducible" 900
  "soak: sanitizers" 900
  "build: native" 1200
  "tests: native" 600
  "demo: native" 900
  "play: headless" 900
)
limit_of() {
  local i
  for ((i = 0; i < ${#stage_limits[@]}; i += 2)); do
    [ "${stage_limits[i]}" = "$1" ] && { echo "${stage_limits[i + 1]}"; return 0; }
  done
  echo "test: the stage '$1' has no limit in stage_limits" >&2
  return 1
}

# Sets cpu_now to the processor time (user and system, in whole seconds)
# this shell's finished children have used. `times` must run in this shell
# itself (a subshell's children are its own), so the caller's shell, not a
# command substitution, calls this; $1 is a file to pass the figures through.
children_cpu() {
  local user sys
  times >"$1"
  { read -r _ _; read -r user sys; } <"$1"
  rm -f "$1"
  cpu_now=$(awk -v u="$user" -v s="$sys" 'function sec(t) { split(t, p, "m"); return p[1] * 60 + p[2] }
    BEGIN { printf "%d", sec(u) + sec(s) }')
}

started=$SECONDS
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.time "$logs"/*.running "$logs"/*.status
within_record=$logs/sessions
rm -rf "$within_record" && mkdir -p "$within_record"

# Runs one stage within its limit: its output goes to its log; its time is
# kept for the summary. A failed stage prints its log; one that ran past its
# limit is named with the end of its log.
stage() {
  local name=$1 file limit cpu
  shift
  limit=$(limit_of "$name") || return 1
  file=$logs/$(tr ' :' '--' <<<"$name" | tr -s '-')
  echo "== $name"
  echo "$name" >"$file.running"
  local since=$SECONDS status=0 cpu_now
  children_cpu "$file.cpu"
  cpu=$cpu_now
  within "$limit" "$@" >"$file.log" 2>&1 || status=$?
  children_cpu "$file.cpu"
  cpu=$((cpu_now - cpu))
  rm -f "$file.running"
  printf '%s\t%d\t%d\n' "$name" $((SECONDS - since)) "$cpu" >"$file.time"
  if [ "$status" -eq 124 ] && [ $((SECONDS - since)) -ge "$limit" ]; then
    echo "== FAILED: \`$name\` passed its limit of $limit s and was ended; the end of its output ($file.log):"
    tail -n 40 "$file.log"
    return "$status"
  fi
  if [ "$status" -ne 0 ]; then
    echo "== FAILED: $name (exit $status, $((SECONDS - since)) s); its output:"
    cat "$file.log"
    return "$status"
  fi
  echo "   $name: done in $((SECONDS - since)) s, $cpu s of processor time$(summary_of "$file.log")"
}

# The line a stage's log ends on that says how it went, if it has one.
summary_of() {
  local line
  line=$(grep -E '^(100% tests passed|[0-9]+% tests passed|[0-9]+ passed, [0-9]+ failed|fuzz: |soak: )' "$1" | tail -n 1 || true)
  [ -n "$line" ] && printf ' (%s)' "$line"
}

# While the lanes run: a live line on a terminal, a line a minute in a log.
watch_lanes() {
  local every=60 line
  [ -t 1 ] && every=2
  while sleep "$every"; do
    line=$(cat "$logs"/*.running 2>/dev/null | paste -sd ',' | sed 's/,/, /g')
    [ -n "$line" ] || continue
    if [ -t 1 ]; then
      printf '\r\033[K   running: %s (%d min %02d s in)' "$line" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
    else
      printf '   still running after %d min %02d s: %s\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)) "$line"
    fi
  done
}

# What the builds need first; what the tests run (Wine, ffmpeg, Xvfb,
# valgrind...) installs while they build, and the stages that run it wait
# for it (rest_ok).
stage "set-up" bash tools/setup.sh --building
stage "set-up from nothing" bash proofs/tests/setup/binfmt_from_nothing.sh .
(stage "set-up: the rest" bash tools/setup.sh && code=0 || code=$?; echo "$code" >"$logs/rest.status") &
rest_ok() {
  until [ -f "$logs/rest.status" ]; do sleep 2; done
  [ "$(cat "$logs/rest.status")" = 0 ]
}

# Sanitized programs run while building too (the test lists are read from
# the test programs). Where 32-bit programs run through qemu (see
# tools/setup.sh): LeakSanitizer stops a program's threads with a kind of
# clone() that qemu's user-mode emulator refuses, and then waits for ever, so
# leaks go unchecked; and qemu maps a program's memory downward from
# 0x40000000, into the range AddressSanitizer keeps for its shadow
# (docs/fuzzing.md), so the freed memory it holds back to catch a use after
# free is kept to 32 MB (256 by default), which keeps a long test's heap
# clear of it.
export UBSAN_OPTIONS=print_stacktrace=1
if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; then
  export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=32
fi

build() { stage "$1" bash -c 'cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j2' _ "$2"; }

# The three builds start together, one in each lane, and share the two
# cores (each stage runs in a session of its own, and the kernel's scheduler
# gives each session its share): the sanitizer build, the longest, does not
# wait for another. The soak runs beside the sanitizer tests.
sanitizer_lane() {
  local soak failed=0
  build "build: sanitizers" asan || return 1
  stage "soak: sanitizers" build/asan/dist/voruvoz-sim soak --seed "$soak_seed" --fares "$soak_fares" \
    --fps "$soak_fps" --require-every-fault &
  soak=$!
  stage "tests: sanitizers" ctest --preset asan -j2 || failed=1
  stage "fuzz: replay" ctest --preset fuzz-replay -j2 || failed=1
  wait "$soak" || failed=1
  [ "$failed" -eq 0 ] || return 1
  [ "$fuzz_seconds" -eq 0 ] || stage "fuzz: fresh" bash tools/fuzz.sh --time "$fuzz_seconds"
}

# The Wine prefix needs nothing built: it is made while the plug-in builds.
windows_lane() {
  local wine64 wineserver prefix failed=0
  # The plug-in build's configuration looks for Wine.
  rest_ok || return 1
  wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  stage "Wine prefix" bash proofs/tests/windows/prepare_wine_prefix.sh "$wine64" "$wineserver" "$PWD/build/plugin/wine-prefix" &
  prefix=$!
  if build "build: plug-in" plugin; then
    if wait "$prefix"; then
      stage "tests: Wine" ctest --preset plugin -j2 || failed=1
      stage "soak: voruvoz.dll" bash proofs/tests/windows/dll_soaks.sh "$dll_soak_fares" || failed=1
    else
      failed=1
    fi
  else
    wait "$prefix"
    failed=1
  fi
  stage "release: reproducible" bash proofs/tests/release/reproducible.sh . || failed=1
  return "$failed"
}

# Everything that runs the native build, beside the sanitizer build. The
# play window's fare takes its time in real time, whatever else runs.
native_lane() {
  local play failed=0
  build "build: native" native && rest_ok || return 1
  stage "play: headless" bash proofs/tests/play/check_play.sh . &
  play=$!
  stage "tests: native" ctest --preset native -j2 || failed=1
  stage "demo: native" bash proofs/tests/demo/check_native_demo.sh . || failed=1
  wait "$play" || failed=1
  return "$failed"
}

# Interrupted, the command ends its lanes and every stage running (within
# keeps their sessions in $within_record).
watch_lanes &
watcher=$!
lanes=()
end_lanes() {
  local session
  trap - INT TERM
  kill "${lanes[@]}" "$watcher" 2>/dev/null || true
  for session in "$within_record"/*; do
    [ -e "$session" ] && end_session "${session##*/}" &
  done
  wait
  echo
  echo "the tests were interrupted"
  exit 130
}
trap 'kill "$watcher" 2>/dev/null || true' EXIT
trap end_lanes INT TERM
status=0
sanitizer_lane &
lanes+=($!)
windows_lane &
lanes+=($!)
native_lane &
lanes+=($!)
for lane in "${lanes[@]}"; do
  wait "$lane" || status=1
done
kill "$watcher" 2>/dev/null || true
[ -t 1 ] && printf '\r\033[K'

# The stage times, printed and kept as a Markdown table with the date and
# the kind of machine (build/test-logs/stage-times.md), ready to paste. The
# processor time is what the stage's programs used of the two cores (Wine's
# server, which leaves the stage's processes, is not counted).
kind="a kernel that runs 32-bit programs itself"
grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386 && kind="32-bit programs through qemu-i386"
total=$((SECONDS - started))
children_cpu "$logs/total.cpu"
cpu_total=$cpu_now
{
  echo "Run of $(date -u '+%Y-%m-%d %H:%M UTC'), voruvoz $(sed -n 's/^project(voruvoz VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
    "at $(git rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) cores, $kind:"
  echo
  echo "| stage | seconds | processor seconds |"
  echo "|---|---|---|"
  for ((i = 0; i < ${#stage_limits[@]}; i += 2)); do
    lane_stage=${stage_limits[i]}
    file=$logs/$(tr ' :' '--' <<<"$lane_stage" | tr -s '-').time
    if [ -f "$file" ]; then
      echo "| $lane_stage | $(cut -f2 "$file") | $(cut -f3 "$file") |"
    elif [ "$lane_stage" != "fuzz: fresh" ] || [ "$fuzz_seconds" -gt 0 ]; then
      echo "| $lane_stage | not run | - |"
    fi
  done
  printf '| **total** | **%d** | %d |\n' "$total" "$cpu_total"
  echo
  printf 'In all %d min %02d s.\n' $((total / 60)) $((total % 60))
} >"$logs/stage-times.md"
echo
echo "== stage times (the three lanes run side by side; as a table in $logs/stage-times.md)"
printf '   %-24s %8s %10s\n' "" "seconds" "processor"
grep '^| ' "$logs/stage-times.md" | tail -n +2 | tr -d '*' |
  awk -F' [|] ' '{ sub(/^[|] /, "", $1); sub(/ [|]$/, "", $3); printf "   %-24s %8s %10s\n", $1, $2, $3 }'
printf '   %d min %02d s in all\n' $((total / 60)) $((total % 60))
if [ "$status" -ne 0 ]; then
  echo "the tests FAILED (see above)"
  exit 1
fi
echo "every test passed"
