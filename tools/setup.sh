#!/usr/bin/env bash
# Installs everything the builds, tests and the demo need on a Debian machine
# and makes sure 32-bit programs run. Idempotent: a second run installs
# nothing and takes a second or two.
#
#   bash tools/setup.sh [--building]
#     --building   only what the three builds need (and 32-bit programs
#                  running); the test command installs the rest while it
#                  builds
set -euo pipefail

# What the builds need: compilers, libraries and headers (valgrind's among
# them, for the benchmark), and qemu where the kernel runs no 32-bit programs
# (a build runs its test programs to list their tests).
building_packages=(
  cmake ninja-build g++ g++-multilib
  g++-mingw-w64-i686
  libfmt-dev googletest libgtest-dev
  libcairo2-dev fonts-dejavu-core pkgconf
  libsdl2-dev
  libclang-rt-14-dev
  valgrind
  qemu-user-static
)
# What the tests, the demo and the other tools run.
running_packages=(
  wine wine32:i386 wine64
  ffmpeg
  xvfb xdotool
  clang
  gcovr
)
packages=("${building_packages[@]}" "${running_packages[@]}")
case "${1:-}" in
  "") ;;
  --building) packages=("${building_packages[@]}") ;;
  *) echo "setup: unknown option '$1' (usage: bash tools/setup.sh [--building])" >&2; exit 2 ;;
esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
fail() { echo "setup: $*" >&2; exit 1; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
elif [ -n "${need_update:-}" ]; then
  as_root apt-get update -qq
fi

# Both builds make 32-bit programs, and Wine's own loader is one. Some
# kernels are built without 32-bit x86 support; there they run through qemu's
# user-mode emulator, registered with the kernel's binfmt_misc. Debian ships
# no qemu-i386 entry on amd64, and binfmt_misc may not even be mounted, so
# the entry is written here when a 32-bit program cannot run.
binfmt=/proc/sys/fs/binfmt_misc
qemu=/usr/bin/qemu-i386-static
# 32-bit ELF (class 1, little-endian, version 1), executable or shared object
# (type 2 or 3), for the i386 (machine 3); F opens the interpreter now, so it
# is found from any mount namespace or chroot later.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'int main(void){return 0;}\n' > "$probe/p.c"
gcc -m32 "$probe/p.c" -o "$probe/p" 2>"$probe/gcc.log" ||
  fail "cannot build a 32-bit program with 'gcc -m32' (see $probe/gcc.log); install g++-multilib."

if ! "$probe/p" 2>/dev/null; then
  if [ ! -e "$binfmt/register" ]; then
    as_root mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
      fail "this kernel runs no 32-bit programs and binfmt_misc cannot be mounted at $binfmt; run as root on a machine whose kernel has binfmt_misc (or 32-bit support)."
  fi
  if [ -e "$binfmt/qemu-i386" ]; then
    # Somebody registered it already: leave it as it is, only switch it on.
    grep -qx enabled "$binfmt/qemu-i386" || echo 1 | as_root tee "$binfmt/qemu-i386" >/dev/null
  else
    [ -x "$qemu" ] || fail "this kernel runs no 32-bit programs and $qemu is missing; install qemu-user-static."
    printf ':qemu-i386:M::%s:%s:%s:F' "$i386_magic" "$i386_mask" "$qemu" | as_root tee "$binfmt/register" >/dev/null 2>&1 ||
      fail "this kernel runs no 32-bit programs and registering $qemu with binfmt_misc was refused; run as root."
  fi
  "$probe/p" 2>/dev/null ||
    fail "32-bit programs still do not run after registering $qemu in $binfmt; check 'cat $binfmt/qemu-i386'."
  echo "setup: this kernel runs no 32-bit programs; running them through qemu-i386"
fi
