#!/usr/bin/env bash
# Runs one test program (a replacement-host executable, or another that
# reports its checks the same way) under Wine in the build's prefix, from
# the folder that holds it and voruvoz.dll, and passes only when it exits 0
# after reporting its checks with none failed.
#   run_in_wine.sh <wine64> <prefix> <program.exe> [arguments...]
set -uo pipefail
wine=$1 prefix=$2 program=$3
shift 3
. "$(dirname "$0")/wine_env.sh" "$prefix"

# Where 32-bit programs run through qemu (tools/setup.sh), an exception
# raised in a process with a second thread is dispatched on another thread's
# frame chain: the replacement host, with the plug-in's idle thread beside
# its own, cannot have a command raise there. binding-win-test.exe, single-
# threaded, shows the listener pass's unwind on every machine.
if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; then
  kept=()
  for arg in "$@"; do
    if [ "$arg" = --handler-raises ]; then
      echo "32-bit programs run through qemu here: --handler-raises left out (see binding-win-test.exe)"
    else
      kept+=("$arg")
    fi
  done
  set -- ${kept[@]+"${kept[@]}"}
fi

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
  echo "$(basename "$program") exited with $status"
  exit 1
fi
if ! grep -Eq '^checks [1-9][0-9]* failed 0$' <<<"$output"; then
  echo "$(basename "$program") reported no passing checks"
  exit 1
fi
