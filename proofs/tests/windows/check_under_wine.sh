#!/usr/bin/env bash
# voruvoz-check.exe, the Windows build in the release archive, under Wine on
# a replacement host's executable: its answer must be the one the plug-in
# gives in that host (the replacement host's own run shows the plug-in's).
#   check_under_wine.sh <wine64> <prefix> <voruvoz-check.exe> <host.exe> <status> <answer>
set -uo pipefail
wine=$1 prefix=$2 checker=$3 host=$4 expected_status=$5 expected_answer=$6
. "$(dirname "$0")/wine_env.sh" "$prefix"
cd "$(dirname "$host")" || exit 1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$wine" "$checker" "$(basename "$host")" >"$log" 2>&1
status=$?
output=$(tr -d '\r' <"$log")
printf '%s\n' "$output"
answer=$(tail -n 1 <<<"$output")
if [ "$status" -eq "$expected_status" ] && [ "$answer" = "$expected_answer" ]; then
  echo "1 passed, 0 failed"
else
  echo "expected exit $expected_status and '$expected_answer', got exit $status"
  echo "0 passed, 1 failed"
  exit 1
fi
