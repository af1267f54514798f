#!/usr/bin/env bash
# The main job: installs what is missing, builds, and plays a fare of the taxi
# job on the simulated host, telling what happens frame by frame.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target voruvoz-sim
exec dist/voruvoz-sim fare "$@"
