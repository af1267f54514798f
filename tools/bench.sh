#!/usr/bin/env bash
# The benchmark: installs what is missing, builds the benchmark program and
# runs it. For each state of the job it prints the host commands, heap
# allocations, instructions (counted by callgrind, twice) and time of one
# frame, then the invoker's own cost and the targets. About a minute here.
#
#   bash tools/bench.sh [--check]          the benchmark (voruvoz-bench)
#   bash tools/bench.sh --wine [--seed N]  time per frame under Wine
#
# --wine: plays the scripted day twice and times every frame of the job, per
# screen state: with the job linked natively (voruvoz-sim day --frame-times)
# and with the real voruvoz.dll inside the replacement host under Wine
# (testhost-1080.exe day --frame-times). Builds in build/native and
# build/plugin, the test command's own builds, and makes their Wine prefix once (in
# the background, while the builds run). Where Wine runs under qemu, the
# prefix takes about half a minute to make and the day under Wine minutes to play.
set -euo pipefail
cd "$(dirname "$0")/.."

# The words are checked before anything is built.
fail_usage() { echo "bench: $* (usage: bash tools/bench.sh [--check] | --wine [--seed N])" >&2; exit 2; }
case "${1:-}" in
  ""|--check) [ $# -le 1 ] || fail_usage "unknown option '$2'" ;;
  --wine)
    [ $# -eq 1 ] || [ "${2:-}" = --seed ] || fail_usage "unknown option '$2'"
    if [ $# -ge 2 ]; then
      [ $# -ge 3 ] || fail_usage "--seed needs a whole number"
      [[ $3 =~ ^[0-9]{1,9}$ ]] || fail_usage "--seed takes a whole number below 10^9, not '$3'"
      [ $# -eq 3 ] || fail_usage "unknown option '$4'"
    fi ;;
  --help|-h) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) fail_usage "unknown option '$1'" ;;
esac

bash tools/setup.sh
if [ "${1:-}" != --wine ]; then
  cmake --preset native >/dev/null
  cmake --build build/native -j2 --target voruvoz-bench
  exec dist/voruvoz-bench "$@"
fi
shift

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
prefix=$PWD/build/plugin/wine-prefix
mkdir -p build/plugin
bash proofs/tests/windows/prepare_wine_prefix.sh "$wine" "$wineserver" "$prefix" >build/plugin/wine-prefix.log 2>&1 &
prefix_job=$!

cmake --preset native >/dev/null
cmake --build build/native -j2 --target voruvoz-sim
cmake --preset plugin >/dev/null
cmake --build build/plugin -j2 --target voruvoz voruvoz-testhost-1080

# The day's end: totals, kinds of fare, and the table of frame times.
day_end() { tr -d '\r' <"$1" | sed -n "/^The day's totals/,\$p"; }

status=0
native_log=build/native/day-frame-times.log
printf '\n== the day, the job linked natively (timeline in %s)\n' "$native_log"
dist/voruvoz-sim day --frame-times "$@" >"$native_log" || status=$?
day_end "$native_log"

if ! wait "$prefix_job"; then
  echo "bench: the Wine prefix could not be made:" >&2
  cat build/plugin/wine-prefix.log >&2
  exit 1
fi
wine_log=build/plugin/day-frame-times.log
printf '\n== the day, dist/voruvoz.dll in testhost-1080.exe under Wine (timeline in %s)\n' "$wine_log"
echo "   playing; minutes where Wine runs under qemu"
# Through a file, not a pipe: Wine's background processes inherit the output
# and may outlive the program.
(
  . proofs/tests/windows/wine_env.sh "$prefix"
  cd dist && "$wine" testhost-1080.exe day --frame-times "$@"
) >"$wine_log" 2>&1 || status=$?
day_end "$wine_log"
exit "$status"
