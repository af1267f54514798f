#!/usr/bin/env bash
# The chaos soak's fault kinds in the simulated host's page are those that
# voruvoz-sim --help lists from the table: the same names, default chances
# and help lines, in the same order.
#   fault_kinds_doc.sh <voruvoz-sim> <docs/simulated-host.md>
set -uo pipefail
sim=$1 doc=$2

# "name chance help", one kind a line. The page lists each as
#   - `name` (chance): help
# and the help as "  name  chance  help" after its "fault kinds" line.
from_doc=$(sed -n 's/^ *- `\([a-z-]*\)` (\([0-9.]*\)): \(.*\)$/\1 \2 \3/p' "$doc")
from_help=$("$sim" --help | awk '/^fault kinds/ { listed = 1; next }
  listed && NF == 0 { exit }
  listed { name = $1; chance = $2; $1 = ""; $2 = ""; sub(/^ +/, ""); print name, chance, $0 }')

if [ -z "$from_help" ]; then
  echo "FAIL: voruvoz-sim --help lists no fault kinds"
  exit 1
fi
if ! difference=$(diff <(echo "$from_help") <(echo "$from_doc")); then
  echo "FAIL: the fault kinds of $doc (>) differ from voruvoz-sim --help (<):"
  echo "$difference"
  exit 1
fi
echo "the $(echo "$from_help" | wc -l) fault kinds of $doc match voruvoz-sim --help"
