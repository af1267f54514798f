#!/usr/bin/env bash
# The tests' line and branch coverage of the job (product/taxi/), the HUD (product/hud/) and
# the portable binding (product/host/): installs what is missing, builds the
# `coverage` configuration (the native build at -O0 with gcov's counters, in
# build/coverage), runs the native tests in it but the benchmark's budgets
# and the layout checks, with the replay of every fuzz corpus
# (fuzz.replay.<target>), and measures with gcovr. Prints a table per file and per folder with the lines
# that have a branch never taken, and writes the report with the source of
# every file to build/coverage/html/index.html.
#
# Branches to an exception handler and branches gcovr finds on lines without
# code are left out. product/host/win/ is Windows-only and not in the native build:
# the figures for product/host/ are those of what the native build compiles of it.
#
#   bash tools/coverage.sh [--help]
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: bash tools/coverage.sh [--help]"
case "${1:-}" in
  "") ;;
  --help|-h) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "coverage: unknown option '$1' ($usage)" >&2; exit 2 ;;
esac

readonly build=build/coverage
readonly report=$build/html/index.html
readonly measured='product/(taxi|hud|host)/'

bash tools/setup.sh
# Counts from an earlier run would add up with this one's, and those of an
# earlier build do not fit its objects. The build itself runs the test
# programs (to list their suites): what that counts goes too.
cmake --preset coverage >/dev/null
find "$build" -name '*.gcda' -delete
cmake --build --preset coverage -j2
find "$build" -name '*.gcda' -delete
ctest --preset coverage -j2

mkdir -p "$(dirname "$report")"
# Only the coverage build is searched for counters (the Wine prefix of the
# plug-in build links to the whole file system); CMake's own probes of the
# compilers are left where they are.
gcovr --root . --object-directory "$build" --filter "$measured" --exclude-directories "$build/CMakeFiles/[0-9.]+" \
  --exclude-throw-branches --exclude-unreachable-branches -j2 \
  --json "$build/coverage.json" --html-details "$report" --html-title "voruvoz: the tests' coverage" "$build"
echo
python3 tools/coverage_table.py "$build/coverage.json"
echo
echo "coverage: the report with every file's source is $report"
