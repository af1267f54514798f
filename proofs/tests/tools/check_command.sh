#!/usr/bin/env bash
# voruvoz-check's command line: a bad one, a missing file and a file that is
# no executable each end with status 2 and one sentence.
#   check_command.sh <voruvoz-check>
set -uo pipefail
checker=$1
passed=0 failed=0
expect() {  # <what> <status> <expected line start> -- <arguments>
  local what=$1 status=$2 start=$3 output code
  shift 4
  output=$("$checker" "$@" 2>&1)
  code=$?
  if [ "$code" -eq "$status" ] && [[ $output == "$start"* ]]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what: exit $code, output: $output"
    failed=$((failed + 1))
  fi
}
notexe=$(mktemp)
trap 'rm -f "$notexe"' EXIT
echo "not a program" >"$notexe"
expect "no argument" 2 "usage: voruvoz-check" --
expect "two arguments" 2 "usage: voruvoz-check" -- a b
expect "a missing file" 2 "cannot open /nonexistent/game.exe" -- /nonexistent/game.exe
expect "a folder" 2 "cannot read /" -- /
expect "a text file" 2 "this is not a Windows executable" -- "$notexe"
expect "--help" 0 "usage: voruvoz-check" -- --help
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
