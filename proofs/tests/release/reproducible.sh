#!/usr/bin/env bash
# The release is reproducible: the same source built in two folders gives the
# same archive and the same files in it, byte for byte. The first is the
# plug-in build's own folder (build/plugin, packed as it is); the second a
# copy of the source in build/release-copy with a build folder of its own,
# kept between runs (the copy keeps each file's time, so that only what
# changed is built again there). A fresh clone builds the copy whole.
#   reproducible.sh <source root>
set -euo pipefail
source_root=$(cd "$1" && pwd)
copy=$source_root/build/release-copy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both date the archive's entries as the release command would here.
SOURCE_DATE_EPOCH=$(git -C "$source_root" log -1 --format=%ct 2>/dev/null || echo 315532800)
export SOURCE_DATE_EPOCH

# The copy: exactly the files of the source (tracked, or new and not
# ignored), as they are in the working tree.
rm -rf "$copy/src"
mkdir -p "$copy/src"
(cd "$source_root" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$copy/src"

if [ ! -f "$source_root/build/plugin/CMakeCache.txt" ]; then
  (cd "$source_root" && cmake --preset plugin >/dev/null)
fi
bash "$source_root/tools/release.sh" --build "$source_root/build/plugin" --incremental --out "$work/first" \
  >"$work/first.log" 2>&1 || { cat "$work/first.log"; echo "0 passed, 1 failed"; exit 1; }
sleep 2  # the second at another time, as far as the zip format's clock can tell
bash "$copy/src/tools/release.sh" --build "$copy/build" --incremental --out "$work/second" >"$work/second.log" 2>&1 ||
  { cat "$work/second.log"; echo "0 passed, 1 failed"; exit 1; }

echo "the release's hashes from two folders:"
paste "$work/first/SHA256SUMS" "$work/second/SHA256SUMS" | awk '{ printf "  %s  %s  %s\n", substr($1, 1, 16), substr($3, 1, 16), $2 }'
if cmp -s "$work/first/SHA256SUMS" "$work/second/SHA256SUMS" &&
  [ "$(wc -l <"$work/first/SHA256SUMS")" -eq 6 ]; then
  echo "1 passed, 0 failed"
else
  diff "$work/first/SHA256SUMS" "$work/second/SHA256SUMS" || true
  echo "0 passed, 1 failed"
  exit 1
fi
