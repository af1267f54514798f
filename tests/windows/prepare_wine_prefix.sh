#!/usr/bin/env bash
# Creates the build's private 64-bit Wine prefix once and waits until Wine
# has finished setting it up. A prefix whose creation did not finish (no
# ready marker, or no 32-bit system in syswow64) is removed and made again.
# Runs under a lock, so parallel test runs never create it twice.
#   prepare_wine_prefix.sh <wine64> <wineserver> <prefix>
set -euo pipefail
wine=$1 wineserver=$2 prefix=$3
# Under qemu-i386, Wine's 32-bit processes fail to start in a UTF-8 locale
# ("failed to map the shared user data"), and a prefix made in one gets an
# empty syswow64; in the C locale they start.
export LC_ALL=C
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.voruvoz-ready" ] || [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
  rm -rf "$prefix"
  echo "creating the Wine prefix $prefix (the first start takes a while)"
  "$wine" wineboot --init
  "$wineserver" -w
  touch "$prefix/.voruvoz-ready"
fi
"$wineserver" -w
echo "Wine prefix ready"
