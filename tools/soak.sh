#!/usr/bin/env bash
# The chaos soak, for long runs of either form of the job: linked natively
# into voruvoz-sim (the native build), or the shipped voruvoz.dll loaded by
# the replacement host under Wine (--dll, the plug-in build). Both play the
# same world, faults, player and checker and print the same report. Builds
# what the run needs first (the test command's own builds), shows progress
# as the fares end and ends with the report, whose first line gives the fares
# per second. Exit status: the soak's (0 when every frame held, 1 on a
# violation, a stall or, with --require-every-fault, a kind never injected,
# 2 on a bad command line).
#
#   bash tools/soak.sh [--dll] [--build B] [--no-build] [SOAK OPTIONS]
#     --dll        the DLL under Wine (default: natively linked)
#     --build B    the game build the replacement host is for --dll: a
#                  supported build, as testhost-<B>.exe in dist/ (default 1080)
#     --no-build   run what is built, as the test command does
#   SOAK OPTIONS, as voruvoz-sim --help lists them:
#     --seed S  --fares N  --fps 20|30|60|144  --faults LIST
#     --require-every-fault  --trace-fare F FILE
#
# Under Wine the plug-in's random engines are seeded as a player's are, so
# two runs of one seed differ wherever the job draws (the world, the faults
# and the player still follow the seed).
set -euo pipefail
cd "$(dirname "$0")/.."

fail_usage() {
  echo "soak: $* (usage: bash tools/soak.sh [--dll] [--build B] [--no-build] [soak options])" >&2
  exit 2
}
dll=0 build=1080 make=1
soak_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --dll) dll=1; shift ;;
    --build)
      [ $# -ge 2 ] && [[ $2 =~ ^[0-9]{1,8}$ ]] || fail_usage "--build takes a build number, such as 1080"
      build=$2; shift 2 ;;
    --no-build) make=0; shift ;;
    --help|-h) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    # The soak's own options are checked by the program, before it plays.
    *) soak_options+=("$1"); shift ;;
  esac
done

if [ "$dll" -eq 0 ]; then
  if [ "$make" -eq 1 ]; then
    cmake --preset native >/dev/null
    cmake --build build/native -j2 --target voruvoz-sim
  fi
  exec dist/voruvoz-sim soak ${soak_options[@]+"${soak_options[@]}"}
fi

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
prefix=$PWD/build/plugin/wine-prefix
if [ "$make" -eq 1 ]; then
  mkdir -p build/plugin
  cmake --preset plugin >/dev/null
  cmake --build build/plugin -j2 --target voruvoz "voruvoz-testhost-$build"
fi
# A build the replacement host is not made for, or that is not supported,
# is refused by the program itself with the builds it knows.
[ -f "dist/testhost-$build.exe" ] || { echo "soak: no replacement host for build $build in dist/" >&2; exit 2; }
bash proofs/tests/windows/prepare_wine_prefix.sh "$wine" "$wineserver" "$prefix" >build/plugin/wine-prefix.log 2>&1 || {
  echo "soak: the Wine prefix could not be made:" >&2
  cat build/plugin/wine-prefix.log >&2
  exit 1
}

# Through a file, not a pipe: Wine's background processes inherit the
# program's output and may outlive it. The file is followed as it grows.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(
  . proofs/tests/windows/wine_env.sh "$prefix"
  exec "$wine" "dist/testhost-$build.exe" soak ${soak_options[@]+"${soak_options[@]}"}
) >"$log" 2>&1 &
soak=$!
tail --pid="$soak" -n +1 -f "$log" | sed -u 's/\r//g'
status=0
wait "$soak" || status=$?
exit "$status"
