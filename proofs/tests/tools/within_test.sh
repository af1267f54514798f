#!/usr/bin/env bash
# tools/within.sh: a command past its limit is ended whole, however deep and
# in whatever process group its processes are, with status 124; a command
# within its limit keeps its own status and output.
#   within_test.sh <source root>
set -uo pipefail
. "$1/tools/within.sh"
passed=0 failed=0
check() {
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $1: got '$2', expected '$3'"
    failed=$((failed + 1))
  fi
}
marker=within-test-$$

# Past the limit: a child, a grandchild in a process group of its own
# (timeout makes one) and a process that ignores SIGTERM are all ended.
since=$SECONDS
status=0
within 2 bash -c "(exec -a $marker sleep 1000) & timeout 2000 bash -c 'exec -a $marker sleep 2000' &
  (trap '' TERM; exec -a $marker-stubborn sleep 3000) & wait" || status=$?
check "status of a command past its limit" "$status" 124
# (its limit, the ten seconds' grace, and room for a loaded machine)
check "ended, not left to run" "$((SECONDS - since < 60))" 1
check "processes left of its session" "$(pgrep -fc "$marker" || true)" 0

# Within the limit: its status and its output are its own.
status=0
said=$(within 30 bash -c 'echo said; exit 7') || status=$?
check "status of a command that ends in time" "$status" 7
check "its output" "$said" said
status=0
within 30 true || status=$?
check "status of a command that succeeds" "$status" 0

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
