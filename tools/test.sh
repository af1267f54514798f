#!/usr/bin/env bash
# The test command: installs what is missing, then builds and tests in two
# lanes side by side, one per core:
#   linux:   the native build and its tests; the sanitizer build, the same
#            tests under AddressSanitizer and UndefinedBehaviorSanitizer and a
#            chaos soak of 2,000 fares
#   windows: the plug-in build, a Wine prefix (made while it builds) and the
#            plug-in under Wine in the replacement host; then, once the native
#            build is there, the native demo and a fare played by key presses
#            in the play window under Xvfb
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
rm -f "$logs"/*.log "$logs"/*.time "$logs"/*.running "$logs"/*.status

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

linux_lane() {
  local built=0
  stage "build: native" build native || built=$?
  echo "$built" >"$logs/native-build.status"
  [ "$built" -eq 0 ] &&
    stage "tests: native" ctest --preset native -j2 &&
    stage "build: sanitizers" build asan &&
    stage "tests: sanitizers" ctest --preset asan -j2 &&
    stage "soak: sanitizers" build/asan/dist/voruvoz-sim soak --seed "$soak_seed" --fares "$soak_fares" --require-every-fault
}

# True once the linux lane's native build has succeeded; false when it failed.
native_built() {
  until [ -f "$logs/native-build.status" ]; do sleep 2; done
  [ "$(cat "$logs/native-build.status")" = 0 ]
}

# The Wine prefix needs nothing built: it is made while the plug-in builds.
# The native demo and the play window use the native build, and run here
# while the other lane builds for the sanitizers.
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
  native_built || return 1
  stage "demo: native" bash tests/demo/check_native_demo.sh . || failed=1
  stage "play: headless" bash tests/play/check_play.sh . || failed=1
  return "$failed"
}

watch_lanes &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true' EXIT
status=0
linux_lane &
linux=$!
windows_lane &
windows=$!
wait "$linux" || status=1
wait "$windows" || status=1
kill "$watcher" 2>/dev/null || true
[ -t 1 ] && printf '\r\033[K'

echo
echo "== stage times (the two lanes run side by side)"
for lane_stage in "set-up" "set-up from nothing" "build: native" "tests: native" "build: sanitizers" \
  "tests: sanitizers" "soak: sanitizers" "Wine prefix" "build: plug-in" "tests: Wine" "demo: native" "play: headless"; do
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
