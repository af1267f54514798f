#!/usr/bin/env bash
# The set-up from nothing, the way it once failed on a fresh machine: on a
# kernel that runs 32-bit programs only through qemu, remove the qemu-i386
# binfmt entry and unmount binfmt_misc, run tools/setup.sh, and see 32-bit
# programs run again. Whatever happens, the machine is left with a working
# entry, so the rest of a test run goes on. Needs root; on a kernel that
# runs 32-bit programs itself (with or without a qemu-i386 entry) there is
# nothing to bring back, and it says so.
#   binfmt_from_nothing.sh <source root>
set -euo pipefail
cd "$1"
binfmt=/proc/sys/fs/binfmt_misc

probe=$(mktemp -d)
saved=
restore() {
  # Put back the entry as it was if the set-up left none.
  if [ -n "$saved" ] && ! [ -e "$binfmt/qemu-i386" ]; then
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    printf '%s' "$saved" > "$binfmt/register"
  fi
  rm -rf "$probe"
}
trap restore EXIT

printf 'int main(void){return 0;}\n' > "$probe/p.c"
gcc -m32 "$probe/p.c" -o "$probe/p"
if ! [ -e "$binfmt/qemu-i386" ] && "$probe/p"; then
  echo "this kernel runs 32-bit programs itself: no qemu-i386 entry to take away"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "needs root to take the qemu-i386 entry away"; exit 1; }

# The entry as it stands, in the form register takes back.
entry=$binfmt/qemu-i386
interpreter=$(sed -n 's/^interpreter //p' "$entry")
flags=$(sed -n 's/^flags: //p' "$entry")
offset=$(sed -n 's/^offset //p' "$entry")
hex() { sed 's/\(..\)/\\x\1/g'; }
magic=$(sed -n 's/^magic //p' "$entry" | hex)
mask=$(sed -n 's/^mask //p' "$entry" | hex)
saved=":qemu-i386:M:$offset:$magic:$mask:$interpreter:$flags"

echo "taking away: the qemu-i386 entry, then binfmt_misc itself"
echo -1 > "$entry"
umount "$binfmt" 2>/dev/null || true
if "$probe/p" 2>/dev/null; then
  # The entry only sent them through qemu; it is put back on the way out.
  echo "this kernel runs 32-bit programs itself, the entry gone: nothing to bring back"
  exit 0
fi
[ -e "$binfmt/register" ] && echo "(binfmt_misc stays mounted here; the set-up must cope with either)"

echo "running tools/setup.sh"
output=$(bash tools/setup.sh --building 2>&1) || { printf '%s\n' "$output"; echo "FAIL: the set-up did not bring 32-bit programs back"; exit 1; }
printf '%s\n' "$output"
if ! "$probe/p"; then
  echo "FAIL: the set-up finished but 32-bit programs still do not run"
  exit 1
fi
echo "32-bit programs run again"

echo "running tools/setup.sh again: nothing to do"
started=$SECONDS
again=$(bash tools/setup.sh --building 2>&1)
if [ -n "$again" ]; then
  printf '%s\n' "$again"
  echo "FAIL: a second set-up still had something to do"
  exit 1
fi
echo "second set-up: nothing to do, $((SECONDS - started)) s"
