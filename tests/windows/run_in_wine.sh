#!/usr/bin/env bash
# Runs one replacement-host executable under Wine in the build's prefix,
# from the folder that holds it and voruvoz.dll, and passes only when it
# exits 0 after reporting its checks with none failed.
#   run_in_wine.sh <wine64> <prefix> <testhost.exe> <scenario> [options...]
set -uo pipefail
wine=$1 prefix=$2 program=$3
shift 3
# Wine's 32-bit processes start under qemu-i386 only in the C locale (see
# prepare_wine_prefix.sh).
export LC_ALL=C
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cd "$(dirname "$program")" || exit 1
# Through a file, not a pipe: Wine's background processes (the wineserver,
# services) inherit the output and may outlive the program by minutes.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$wine" "$(basename "$program")" "$@" >"$log" 2>&1
status=$?
output=$(tr -d '\r' <"$log")
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  echo "the replacement host exited with $status"
  exit 1
fi
if ! grep -Eq '^checks [1-9][0-9]* failed 0$' <<<"$output"; then
  echo "the replacement host reported no passing checks"
  exit 1
fi
