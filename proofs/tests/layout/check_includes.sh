#!/usr/bin/env bash
# The folders are the architecture. The source is in wings, each an include
# root: product/ (plugin, host, hud, taxi, check), game/ (sim, testhost: the
# simulated game), pictures/ (trace, viewer, render, play), proofs/ (tests,
# bench, fuzz) and tools/ (voruvoz_sim), so that a file is named in an
# include by its path inside its wing, and the rules below speak of those
# paths. Every include runs one way,
#   tools, bench, tests -> sim -> taxi -> hud -> host,  testhost -> sim
# and inside the simulated host world <- commands <- soak and
# world <- play <- soak, with the session (sim/session) the only part of sim/, and the only way of the
# tools and the bench, into the job. trace/ (the draw trace) and viewer/
# (the play window's keys, the clock text) are shared with the 64-bit
# renderer (render/) and play window (play/) and include nothing of ours;
# those two talk to the game only through them. The tests of a folder
# include what the folder may, and their own helpers; the job's tests also drive it on the simulated
# world. The fuzz targets are hosts of their own and reach into the job.
# The build holds the first steps itself (include views,
# cmake/include_view.cmake); this check holds every folder.
# Prints every include that runs against this and fails when there is one.
#   check_includes.sh <source root>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wings.sh"
cd "$1"

# a file's path inside its wing -> the folders its files may include, in $rules
# (first match wins; set, not printed: a subshell per file would cost more than the check)
rules_of() {
  case "$1" in
    host/*) rules="host" ;;
    hud/*) rules="host hud" ;;
    taxi/*) rules="host hud taxi" ;;
    plugin/*) rules="host taxi plugin" ;;
    trace/*) rules="trace" ;;
    viewer/*) rules="viewer" ;;
    sim/world/*) rules="host sim/world" ;;
    sim/commands/*) rules="host sim/world sim/commands" ;;
    sim/play/*) rules="host trace viewer sim/world sim/play" ;;
    sim/soak/*) rules="host trace viewer sim/world sim/commands sim/play sim/soak" ;;
    sim/session/*) rules="host sim/world sim/commands sim/session taxi" ;;
    render/*) rules="trace viewer render" ;;
    play/*) rules="trace viewer render play" ;;
    check/*) rules="host check" ;;
    voruvoz_sim/*) rules="host trace viewer sim voruvoz_sim" ;;
    bench/*) rules="host trace viewer sim bench" ;;
    testhost/*) rules="host trace sim testhost" ;;
    fuzz/*) rules="host hud taxi trace viewer sim check fuzz" ;;
    tests/host/*) rules="host tests/host" ;;
    tests/hud/*) rules="host hud tests/hud" ;;
    tests/taxi/*) rules="host hud taxi sim tests/taxi" ;;
    tests/trace/*) rules="trace tests/trace" ;;
    tests/viewer/*) rules="viewer tests/viewer" ;;
    tests/sim/*) rules="host trace viewer sim tests/sim" ;;
    tests/check/*) rules="host testhost check tests/check" ;;
    tests/render/*) rules="trace viewer render tests/render" ;;
    tests/play/*) rules="trace viewer render play tests/play" ;;
    tests/bench/*) rules="host trace viewer sim bench tests/bench" ;;
    tests/windows/*) rules="host testhost tests/windows" ;;
    *) rules="" ;;
  esac
}

violations=0
declare -A inner
mapfile -t files < <(find $wings \( -name '*.h' -o -name '*.cpp' \) | sort)
for file in "${files[@]}"; do
  inner[$file]=${file#*/}  # every file is in a wing
  rules_of "${inner[$file]}"
  if [ -z "$rules" ]; then
    echo "$file: a folder the layout does not name; give it a rule here"
    violations=$((violations + 1))
  fi
done
# Every include of every file in one pass: file:line:#include "target"
while IFS= read -r found; do
  file=${found%%:*}
  line=${found#*:}
  line=${line%%:*}
  target=${found#*#include \"}
  target=${target%%\"*}
  rules_of "${inner[$file]}"
  [ -n "$rules" ] || continue
  ok=0
  for folder in $rules; do
    # a folder's subfolders belong to it (host/win/ under host/)
    case "$target" in "$folder"/*) ok=1 ;; esac
  done
  if [ "$ok" -eq 0 ]; then
    echo "$file:$line: includes \"$target\"; files here may include only from: $rules"
    violations=$((violations + 1))
  fi
done < <(grep -Hn '^#include "' "${files[@]}")

if [ "$violations" -gt 0 ]; then
  echo "$violations include(s) against the layout"
  exit 1
fi
echo "every include runs with the layout"
