#!/usr/bin/env bash
# The README's preview: plays the native demo's day with a fixed seed and
# keeps two of its files under docs/media, the looping preview of one paid
# fare and a still picture of a paid fare for places that show no animation.
# Natively the seed fixes the day's fares and what they pay; the seat each
# passenger walks to is drawn afresh from the random device at each horn
# press, so two runs of one seed can differ in where a passenger sits.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: bash tools/preview.sh [--seed N] [--help]

Plays the demo's day natively (bash tools/demo.sh --native) with seed N
(default 1) into out/preview and copies into docs/media:
  preview.gif   the day's shortest paid fare, as the demo's day-preview.gif
  fare-paid.png the result screen of the day's first paid fare (1280x720)
Fails when the two together exceed 2 MB.

  --seed N    seed of the simulated world and of the job's draws (default 1)
  --help      this text
EOF
}

seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) [ $# -ge 2 ] || { echo "preview: --seed needs a whole number" >&2; exit 2; }; seed=$2; shift 2 ;;
    --help|-h) usage; exit 0 ;;
    *) echo "preview: unknown option '$1' (see bash tools/preview.sh --help)" >&2; exit 2 ;;
  esac
done

out=out/preview
bash tools/demo.sh --native --seed "$seed" --out "$out"

still=$(find "$out" -maxdepth 1 -name '[0-9][0-9]-fare-completed.png' | sort | head -n 1)
if [ -z "$still" ] || [ ! -s "$out/day-preview.gif" ]; then
  echo "preview: the day of seed $seed left no preview or no paid fare's picture in $out" >&2
  exit 1
fi

mkdir -p docs/media
cp "$out/day-preview.gif" docs/media/preview.gif
cp "$still" docs/media/fare-paid.png

limit=$((2 * 1024 * 1024))
gif=$(stat -c %s docs/media/preview.gif)
png=$(stat -c %s docs/media/fare-paid.png)
printf '\n   docs/media/preview.gif: %d KB (from %s)\n' $((gif / 1024)) "$out/day-preview.gif"
printf '   docs/media/fare-paid.png: %d KB (from %s)\n' $((png / 1024)) "$still"
if [ $((gif + png)) -gt "$limit" ]; then
  echo "preview: the two files take $(((gif + png) / 1024)) KB, more than the 2048 KB the repository keeps" >&2
  exit 1
fi
