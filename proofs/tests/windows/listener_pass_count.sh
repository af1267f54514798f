#!/usr/bin/env bash
# The bench reports the listener pass's cost as a static count
# (proofs/bench/callback_cost.h): every instruction of the compiled function. This
# holds the count to the object the plug-in is linked from.
#   listener_pass_count.sh <objdump> <callback_cost.h> <object>...
set -euo pipefail
objdump=$1 header=$2
shift 2
counted=$("$objdump" -d --no-show-raw-insn "$@" | awk '
  /<__Z15runListenerPass[^>]*>:$/ { inside = 1; next }
  inside && /^$/ { inside = 0 }
  inside && /^ +[0-9a-f]+:\t/ { n++ }
  END { print n + 0 }')
expected=$(sed -n 's/.*kListenerPassInstructions = \([0-9]*\);.*/\1/p' "$header")
echo "runListenerPass: $counted instructions in the object, the bench counts $expected"
if [ "$counted" -eq 0 ] || [ "$counted" != "$expected" ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
