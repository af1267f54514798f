#!/usr/bin/env bash
# Play the taxi job yourself: opens a 1280x720 window on the simulated city
# with you at the wheel of a taxi. Builds what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF_USAGE'
usage: bash tools/play.sh [--seed N] [--chaos] [--trace FILE] [--bench SECONDS] [--help]

Opens a 1280x720 window: the street view following your taxi, the job's HUD
over it and the city map. You start at the wheel of a taxi; the game runs at
60 frames a second.

keys:
  arrows or WASD   accelerate, brake (held at a standstill: reverse), steer; on foot: walk
  E                start the job (in a taxi)
  H or Space       the horn: at the pickup, calls the passengers in
  Backspace        give up the waiting passengers, drop a ride, quit the job
  F                leave the taxi, or get back in
  P                pause, and go on
  Esc              close the window

  --seed N         seed of the simulated world and of the job's draws (default 1)
  --chaos          waiting and riding passengers may die, turn hostile or vanish
  --trace FILE     record every frame played, and the timeline, as a draw trace
  --bench SECONDS  play that long with keys pressed by the program itself, then print
                   the frames per second sustained and the delay from a key to its frame
  --help           this text
EOF_USAGE
}

for arg in "$@"; do
  if [ "$arg" = --help ] || [ "$arg" = -h ]; then
    usage
    exit 0
  fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: there is no display to open the window on (DISPLAY is not set); run it from a desktop session." >&2
  exit 2
fi

bash tools/setup.sh
echo "play: building voruvoz-sim and voruvoz-play (build/native)"
cmake --preset native >/dev/null
cmake --build build/native -j2 --target voruvoz-sim voruvoz_render-play >build/play-build.log 2>&1 || {
  cat build/play-build.log >&2
  echo "play: the build failed (its output is above and in build/play-build.log)" >&2
  exit 1
}
exec dist/voruvoz-play "$@"
