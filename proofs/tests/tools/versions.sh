#!/usr/bin/env bash
# One version everywhere: every tool's --version, the CHANGELOG's newest
# release (below the changes not released yet, if any) and the archive the
# README names say the build's version.
#   versions.sh <version> <CHANGELOG.md> <README.md> <tool>...
set -uo pipefail
version=$1 changelog=$2 readme=$3
shift 3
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
top=$(grep '^## \[' "$changelog" | grep -v -m1 '^## \[Unreleased\]' | sed 's/^## \[\([^]]*\)\].*/\1/')
check "the CHANGELOG's newest release" "$top" "$version"
archives=$(grep -o 'voruvoz-[0-9][0-9.]*-win32\.zip' "$readme" | sort -u | paste -sd ' ')
check "the archives the README names" "$archives" "voruvoz-$version-win32.zip"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
