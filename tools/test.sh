#!/usr/bin/env bash
# The test command: installs what is missing, builds both 32-bit
# configurations and runs every test (native unit and scenario tests, then
# the plug-in under Wine in the replacement host).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
for preset in native plugin; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2
done
echo "== tests: native"
ctest --preset native -j2
echo "== tests: plug-in under Wine"
ctest --preset plugin -j2
