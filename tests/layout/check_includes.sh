#!/usr/bin/env bash
# The folders are the architecture: every include runs one way,
#   tools, bench, tests -> sim -> taxi -> hud -> host,  testhost -> sim
# and inside the simulated host world <- commands <- play <- soak, with the
# session helper the only part of sim/ that reaches into the job. trace/ is
# shared with the 64-bit renderer and includes nothing of ours; the 64-bit
# play window draws with the renderer and talks to the game through trace/.
# Prints every include that runs against this and fails when there is one.
#   check_includes.sh <source root>
set -euo pipefail
cd "$1"

# folder (longest match wins) -> the folders its files may include
allowed() {
  case "$1" in
    host/*) echo "host" ;;
    hud/*) echo "host hud" ;;
    taxi/*) echo "host hud taxi" ;;
    plugin/*) echo "host taxi plugin" ;;
    trace/*) echo "trace" ;;
    sim/world/*) echo "host sim/world" ;;
    sim/commands/*) echo "host sim/world sim/commands" ;;
    sim/play/*) echo "host trace sim/world sim/commands sim/play" ;;
    sim/soak/*) echo "host trace sim/world sim/commands sim/play sim/soak" ;;
    sim/session/*) echo "host sim/world sim/commands sim/session taxi" ;;
    tools/render/*) echo "trace tools/render" ;;
    tools/play/*) echo "trace tools/render tools/play" ;;
    testhost/*) echo "host trace sim testhost" ;;
    *) echo "*" ;;
  esac
}

violations=0
while IFS= read -r file; do
  rules=$(allowed "$file")
  [ "$rules" = "*" ] && continue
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
done < <(find host hud taxi plugin trace sim testhost tools/render tools/play -name '*.h' -o -name '*.cpp' | sort)

if [ "$violations" -gt 0 ]; then
  echo "$violations include(s) against the layout"
  exit 1
fi
echo "every include runs with the layout"
