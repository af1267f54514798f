#!/usr/bin/env bash
# The test command: installs what is missing, then builds and tests in three
# lanes side by side on the two cores:
#   builds:  the native build, then the sanitizer build and the tests under
#            AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz
#            targets: their corpora replayed and 30 s of fuzzing each
#   windows: the plug-in build, a Wine prefix (made while it builds), the
#            plug-in under Wine in the replacement host, the release built
#            twice from two folders and compared; then, once the sanitizer
#            build is there, a chaos soak of 2,000 fares under it
#   native:  once the native build is there, its tests and the native demo,
#            and beside them a fare played by key presses in the play window
#            under Xvfb (it plays in real time and leaves a core half idle)
# Prints a line as each stage starts and ends and, at the end, the time of
# every stage. Each stage's output is in build/test-logs/<stage>.log; a
# stage that fails prints its log and fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly soak_seed=1
readonly soak_fares=2000
readonly logs=build/test-logs

started=$SECONDS
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.time "$logs"/*.running "$logs"/*.status "$logs"/*.done

# Runs one stage: its output goes to its log; its time is kept for the
# summary. A failed stage prints its log.
stage() {
  local name=$1 file
  shift
  file=$logs/$(tr ' :' '--' <<<"$name" | tr -s '-')
  echo "== $name"
  echo "$name" >"$file.running"
  local since=$SECONDS status=0
  "$@" >"$file.log" 2>&1 || status=$?
  rm -f "$file.running"
  printf '%s\t%d\n' "$name" $((SECONDS - since)) >"$file.time"
  if [ "$status" -ne 0 ]; then
    echo "== FAILED: $name (exit $status, $((SECONDS - since)) s); its output:"
    cat "$file.log"
    return "$status"
  fi
  echo "   $name: done in $((SECONDS - since)) s$(summary_of "$file.log")"
}

# The line a stage's log ends on that says how it went, if it has one.
summary_of() {
  local line
  line=$(grep -E '^(100% tests passed|[0-9]+% tests passed|[0-9]+ passed, [0-9]+ failed)' "$1" | tail -n 1 || true)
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

build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j2; }

stage "set-up" bash tools/setup.sh
stage "set-up from nothing" bash tests/setup/binfmt_from_nothing.sh .

# Sanitized programs run while building too (the test lists are read from
# the test programs). LeakSanitizer stops a program's threads with a kind of
# clone() that qemu's user-mode emulator refuses, and then waits for ever:
# where 32-bit programs run through qemu (see tools/setup.sh), leaks go
# unchecked.
export UBSAN_OPTIONS=print_stacktrace=1
if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; then
  export ASAN_OPTIONS=detect_leaks=0
fi

# The builds one after the other, each telling the other lanes when it is
# there (build_ok), then the tests under the sanitizers.
build_lane() {
  build_and_tell native && build_and_tell asan && stage "tests: sanitizers" ctest --preset asan -j2 &&
    stage "fuzz: replay and 30 s each" fuzz_where_it_runs
}

# clang's 32-bit libFuzzer, where it builds and runs a program here.
fuzz_where_it_runs() {
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
  if ! clang++ -m32 -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" >"$probe/log" 2>&1 ||
    ! "$probe/p" -runs=1 >>"$probe/log" 2>&1; then
    echo "fuzz: clang's 32-bit libFuzzer does not run on this machine ($(tail -n 1 "$probe/log")); nothing fuzzed"
    rm -rf "$probe"
    return 0
  fi
  rm -rf "$probe"
  bash tools/fuzz.sh --time 30
}

build_and_tell() {
  local name=$1 built=0
  [ "$name" = asan ] && name=sanitizers
  stage "build: $name" build "$1" || built=$?
  echo "$built" >"$logs/$1-build.status"
  return "$built"
}

# True once the build lane has built `preset`; false when that build failed
# or never came.
build_ok() {
  until [ -f "$logs/$1-build.status" ]; do
    [ -f "$logs/build-lane.done" ] && return 1
    sleep 2
  done
  [ "$(cat "$logs/$1-build.status")" = 0 ]
}

# The Wine prefix needs nothing built: it is made while the plug-in builds.
# The soak waits for the sanitizer build.
windows_lane() {
  local wine64 wineserver prefix failed=0
  wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  stage "Wine prefix" bash tests/windows/prepare_wine_prefix.sh "$wine64" "$wineserver" "$PWD/build/plugin/wine-prefix" &
  prefix=$!
  if stage "build: plug-in" build plugin; then
    wait "$prefix" && stage "tests: Wine" ctest --preset plugin -j2 || failed=1
  else
    wait "$prefix"
    failed=1
  fi
  stage "release: reproducible" bash tests/release/reproducible.sh . || failed=1
  build_ok asan || return 1
  stage "soak: sanitizers" build/asan/dist/voruvoz-sim soak --seed "$soak_seed" --fares "$soak_fares" \
    --require-every-fault || failed=1
  return "$failed"
}

# Everything that runs the native build, beside the sanitizer build. The
# play window's fare takes its time in real time, whatever else runs.
native_lane() {
  local play failed=0
  build_ok native || return 1
  stage "play: headless" bash tests/play/check_play.sh . &
  play=$!
  stage "tests: native" ctest --preset native -j2 || failed=1
  stage "demo: native" bash tests/demo/check_native_demo.sh . || failed=1
  wait "$play" || failed=1
  return "$failed"
}

watch_lanes &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true' EXIT
status=0
(build_lane && code=0 || code=$?; touch "$logs/build-lane.done"; exit "$code") &
builds=$!
windows_lane &
windows=$!
native_lane &
natives=$!
wait "$builds" || status=1
wait "$windows" || status=1
wait "$natives" || status=1
kill "$watcher" 2>/dev/null || true
[ -t 1 ] && printf '\r\033[K'

echo
echo "== stage times (the three lanes run side by side)"
for lane_stage in "set-up" "set-up from nothing" "build: native" "build: sanitizers" "tests: sanitizers" \
  "fuzz: replay and 30 s each" \
  "Wine prefix" "build: plug-in" "tests: Wine" "release: reproducible" "soak: sanitizers" "tests: native" "demo: native" "play: headless"; do
  file=$logs/$(tr ' :' '--' <<<"$lane_stage" | tr -s '-').time
  if [ -f "$file" ]; then
    printf '   %-24s %5d s\n' "$lane_stage" "$(cut -f2 "$file")"
  else
    printf '   %-24s   not run\n' "$lane_stage"
  fi
done
printf '   %-24s %5d s (%d min %02d s)\n' "total" $((SECONDS - started)) $(((SECONDS - started) / 60)) \
  $(((SECONDS - started) % 60))
if [ "$status" -ne 0 ]; then
  echo "the tests FAILED (see above)"
  exit 1
fi
echo "every test passed"
