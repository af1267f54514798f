#!/usr/bin/env bash
# The folders are the architecture: every include runs one way,
#   tools, bench, tests -> sim -> taxi -> hud -> host,  testhost -> sim
# and inside the simulated host world <- commands <- play <- soak, with the
# session (sim/session) the only part of sim/, and the only way of the
# tools and the bench, into the job. trace/ (the draw trace) and viewer/
# (the play window's keys, the clock text) are shared with the 64-bit
# renderer and play window and include nothing of ours; those two talk to
# the game only through them. The tests of a folder include what the folder
# may, and their own helpers; the job's tests also drive it on the simulated
# world. The fuzz targets are hosts of their own and reach into the job.
# The build holds the first steps itself (include views,
# cmake/include_view.cmake); this check holds every folder.
# Prints every include that runs against this and fails when there is one.
#   check_includes.sh <source root>
set -euo pipefail
cd "$1"

# folder (first match wins) -> the folders its files may include
allowed() {
  case "$1" in
    host/*) echo "host" ;;
    hud/*) echo "host hud" ;;
    taxi/*) echo "host hud taxi" ;;
    plugin/*) echo "host taxi plugin" ;;
    trace/*) echo "trace" ;;
    viewer/*) echo "viewer" ;;
    sim/world/*) echo "host sim/world" ;;
    sim/commands/*) echo "host sim/world sim/commands" ;;
    sim/play/*) echo "host trace viewer sim/world sim/commands sim/play" ;;
    sim/soak/*) echo "host trace viewer sim/world sim/commands sim/play sim/soak" ;;
    sim/session/*) echo "host sim/world sim/commands sim/session taxi" ;;
    tools/render/*) echo "trace viewer tools/render" ;;
    tools/play/*) echo "trace viewer tools/render tools/play" ;;
    tools/voruvoz_check/*) echo "host tools/voruvoz_check" ;;
    tools/voruvoz_sim/*) echo "host trace viewer sim tools/voruvoz_sim" ;;
    bench/*) echo "host trace viewer sim bench" ;;
    testhost/*) echo "host trace sim testhost" ;;
    fuzz/*) echo "host hud taxi trace viewer sim tools/voruvoz_check fuzz" ;;
    tests/host/*) echo "host tests/host" ;;
    tests/hud/*) echo "host hud tests/hud" ;;
    tests/taxi/*) echo "host hud taxi sim tests/taxi" ;;
    tests/trace/*) echo "trace tests/trace" ;;
    tests/viewer/*) echo "viewer tests/viewer" ;;
    tests/sim/*) echo "host trace viewer sim tests/sim" ;;
    tests/tools/*) echo "host trace viewer testhost tools tests/tools" ;;
    tests/bench/*) echo "host trace viewer sim bench tests/bench" ;;
    tests/windows/*) echo "host testhost tests/windows" ;;
    *) echo "" ;;
  esac
}

violations=0
while IFS= read -r file; do
  rules=$(allowed "$file")
  if [ -z "$rules" ]; then
    echo "$file: a folder the layout does not name; give it a rule here"
    violations=$((violations + 1))
    continue
  fi
  while IFS=: read -r line target; do
    ok=0
    for folder in $rules; do
      # a folder's subfolders belong to it (host/win/ under host/)
      case "$target" in "$folder"/*) ok=1 ;; esac
    done
    if [ "$ok" -eq 0 ]; then
      echo "$file:$line: includes \"$target\"; files here may include only from: $rules"
      violations=$((violations + 1))
    fi
  done < <(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1:\2/')
done < <(find host hud taxi plugin trace viewer sim testhost tools bench fuzz tests -name '*.h' -o -name '*.cpp' | sort)

if [ "$violations" -gt 0 ]; then
  echo "$violations include(s) against the layout"
  exit 1
fi
echo "every include runs with the layout"
