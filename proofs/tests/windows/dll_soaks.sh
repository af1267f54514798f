#!/usr/bin/env bash
# The shipped voruvoz.dll soaked in each supported build of the replacement
# host under Wine, as the test command runs it (tools/soak.sh --dll, on the
# builds already made): FARES fares each, 1070 at the default 60 frames a
# second and 1080 at 30, each with every fault kind fired. Ends with one line
# for the test command's summary.
#   dll_soaks.sh <fares>
set -uo pipefail
cd "$(dirname "$0")/../../.."
fares=$1
runs=("1070 60 1" "1080 30 2")  # build, frames a second, seed

status=0
for run in "${runs[@]}"; do
  read -r build fps seed <<<"$run"
  echo "== testhost-$build.exe soak --seed $seed --fares $fares --fps $fps --require-every-fault"
  bash tools/soak.sh --dll --no-build --build "$build" --seed "$seed" --fares "$fares" --fps "$fps" \
    --require-every-fault || status=1
done
if [ "$status" -ne 0 ]; then
  echo "soak: voruvoz.dll failed in a build (see above)"
  exit 1
fi
echo "soak: $fares fares in each of 1070 (60 fps) and 1080 (30 fps) through voruvoz.dll passed, every fault kind fired"
