#!/usr/bin/env bash
# The benchmark: installs what is missing, builds the benchmark program and
# runs it. For each state of the job it prints the host commands, heap
# allocations, instructions (counted by callgrind, twice) and time of one
# frame, then the invoker's own cost and the targets. About a minute here.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset native -B build/bench >/dev/null
cmake --build build/bench -j2 --target voruvoz-bench
exec dist/voruvoz-bench "$@"
