#!/usr/bin/env bash
# One version everywhere: every tool's --version and the CHANGELOG's top
# entry say the build's version.
#   versions.sh <version> <CHANGELOG.md> <tool>...
set -uo pipefail
version=$1 changelog=$2
shift 2
passed=0 failed=0
check() {
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $1: '$2', expected '$3'"
    failed=$((failed + 1))
  fi
}
for tool in "$@"; do
  name=$(basename "$tool")
  check "$name --version" "$("$tool" --version 2>&1)" "$name $version"
done
top=$(grep -m1 '^## \[' "$changelog" | sed 's/^## \[\([^]]*\)\].*/\1/')
check "the CHANGELOG's top entry" "$top" "$version"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
