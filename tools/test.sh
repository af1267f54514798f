#!/usr/bin/env bash
# The test command: installs what is missing, builds the three
# configurations and runs every test: the native unit and scenario tests,
# the same tests and a chaos soak of 2,000 fares under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the plug-in under Wine in the replacement
# host.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly soak_seed=1
readonly soak_fares=2000

bash tools/setup.sh

# Sanitized programs run while building too (the test lists are read from
# the test programs). LeakSanitizer stops a program's threads with a kind of
# clone() that qemu's user-mode emulator refuses, and then waits for ever:
# where 32-bit programs run through qemu (see tools/setup.sh), leaks go
# unchecked.
export UBSAN_OPTIONS=print_stacktrace=1
if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; then
  export ASAN_OPTIONS=detect_leaks=0
fi

for preset in native asan plugin; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2
done
echo "== tests: native"
ctest --preset native -j2
bash tests/demo/check_native_demo.sh .
echo "== tests: native under the sanitizers"
ctest --preset asan -j2
echo "== soak under the sanitizers: seed $soak_seed, $soak_fares fares"
build/asan/dist/voruvoz-sim soak --seed "$soak_seed" --fares "$soak_fares" --require-every-fault
echo "== tests: plug-in under Wine"
ctest --preset plugin -j2
