#!/usr/bin/env bash
# Creates the build's private 64-bit Wine prefix once and waits until Wine
# has finished setting it up. A ready prefix is left as it is, whatever runs
# in it. A prefix whose creation did not finish (no
# ready marker, or no 32-bit system in syswow64) is removed and made again.
# Runs under a lock, so parallel test runs never create it twice.
#   prepare_wine_prefix.sh <wine64> <wineserver> <prefix>
set -euo pipefail
wine=$1 wineserver=$2 prefix=$3
. "$(dirname "$0")/wine_env.sh" "$prefix"

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.voruvoz-ready" ] || [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
  rm -rf "$prefix"
  echo "creating the Wine prefix $prefix (the first start takes a while)"
  "$wine" wineboot --init
  "$wineserver" -w
  # Without a working 32-bit Wine the prefix gets no 32-bit system DLLs, and
  # every test program would fail to start later with less to go on.
  if [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "the Wine prefix has no 32-bit side: 32-bit Wine did not start (try: $wine cmd /c ver)"
    exit 1
  fi
  touch "$prefix/.voruvoz-ready"
fi
echo "Wine prefix ready"
