#!/usr/bin/env bash
# The release is reproducible: the same source, copied to two folders and
# built there one after the other, gives the same archive and the same files
# in it, byte for byte.
#   reproducible.sh <source root>
set -euo pipefail
source_root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both builds date the archive's entries as the release command would there.
SOURCE_DATE_EPOCH=$(git -C "$source_root" log -1 --format=%ct 2>/dev/null || echo 315532800)
export SOURCE_DATE_EPOCH

for copy in first second; do
  mkdir -p "$work/$copy/src-$copy"
  (cd "$source_root" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) |
    tar -xf - -C "$work/$copy/src-$copy"
  bash "$work/$copy/src-$copy/tools/release.sh" --build "$work/$copy/build" --out "$work/$copy/dist" >"$work/$copy.log" 2>&1 ||
    { cat "$work/$copy.log"; echo "0 passed, 1 failed"; exit 1; }
  sleep 2  # the second build at another time, as far as the zip format's clock can tell
done

echo "the release's hashes from two folders:"
paste "$work/first/dist/SHA256SUMS" "$work/second/dist/SHA256SUMS" | awk '{ printf "  %s  %s  %s\n", substr($1, 1, 16), substr($3, 1, 16), $2 }'
if cmp -s "$work/first/dist/SHA256SUMS" "$work/second/dist/SHA256SUMS" &&
  [ "$(wc -l <"$work/first/dist/SHA256SUMS")" -eq 6 ]; then
  echo "1 passed, 0 failed"
else
  diff "$work/first/dist/SHA256SUMS" "$work/second/dist/SHA256SUMS" || true
  echo "0 passed, 1 failed"
  exit 1
fi
