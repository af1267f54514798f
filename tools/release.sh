#!/usr/bin/env bash
# The release: builds the plug-in and voruvoz-check for Windows from a clean
# build folder, packs them with the player's texts into
# <out>/voruvoz-<version>-win32.zip (CPack) and writes <out>/SHA256SUMS for
# the archive and each file in it. The same source gives the same bytes from
# any folder at any time: the build writes no paths or times into the files,
# and every entry of the archive is dated SOURCE_DATE_EPOCH (by default the
# last commit's time).
#
#   bash tools/release.sh [--build DIR] [--out DIR] [--incremental]
#     --build DIR     the build folder (default build/release), emptied first
#     --out DIR       where the archive and SHA256SUMS go (default dist)
#     --incremental   build in DIR as it is, without emptying it first (the
#                     reproducibility test packs the plug-in build's folder
#                     this way)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
out=dist
incremental=0
fail_usage() { echo "release: $* (usage: bash tools/release.sh [--build DIR] [--out DIR] [--incremental])" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) [ $# -ge 2 ] || fail_usage "--build needs a folder"; build=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || fail_usage "--out needs a folder"; out=$2; shift 2 ;;
    --incremental) incremental=1; shift ;;
    --help|-h) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) fail_usage "unknown option '$1'" ;;
  esac
done

bash tools/setup.sh
. tools/within.sh
# Outside a git checkout (a source archive) the entries are dated as the
# zip format's first day.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 315532800)
fi
export SOURCE_DATE_EPOCH

[ "$incremental" -eq 1 ] || rm -rf "$build"
mkdir -p "$build" "$out"
build=$(cd "$build" && pwd)
out=$(cd "$out" && pwd)
# A folder built before keeps its own settings (the plug-in build's puts its
# programs in dist/); the bytes do not depend on them.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset plugin -B "$build" -DVORUVOZ_DIST="$build/dist" >/dev/null
fi
within 1800 cmake --build "$build" --target voruvoz voruvoz-check -j2
# CPack adds the files in the order the file system lists its staging
# folder. On ext4 that order follows a hash seeded per file system, so it
# differs between machines; on tmpfs it is the reverse of the order the
# files were installed in, which is fixed. Stage there when there is one.
if staging=$(mktemp -d -p /dev/shm voruvoz-release.XXXXXX 2>/dev/null); then
  trap 'rm -rf "$staging"' EXIT
else
  staging=$build/package
  echo "release: no tmpfs at /dev/shm: the archive's entries follow this file system's order" >&2
fi
(cd "$build" && within 600 cpack -G ZIP -B "$staging" >/dev/null)
archive=$(cd "$staging" && ls voruvoz-*-win32.zip)
cp "$staging/$archive" "$out/"

# The archive's hash, then each file's as it is once unpacked.
unpacked=$build/unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$out/$archive")
{
  (cd "$out" && sha256sum "$archive")
  (cd "$unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum)
} >"$out/SHA256SUMS"
echo "release: $out/$archive"
cat "$out/SHA256SUMS"
