#!/usr/bin/env bash
# Installs everything the builds, tests and the demo need on a Debian machine.
# Idempotent: a second run installs nothing and takes a second or two.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib
  g++-mingw-w64-i686
  libfmt-dev googletest
  wine wine32:i386 wine64
  libcairo2-dev fonts-dejavu-core pkgconf
  valgrind
  qemu-user-static
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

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

# Some kernels are built without 32-bit x86 support. Both builds here make
# 32-bit programs (and Wine's own loader is one), so on such a kernel they run
# through qemu's user-mode emulator, which Debian registers for i386 but leaves
# switched off on amd64.
probe=$(mktemp -d)
printf 'int main(void){return 0;}\n' > "$probe/p.c"
if gcc -m32 "$probe/p.c" -o "$probe/p" 2>/dev/null && ! "$probe/p" 2>/dev/null; then
  entry=/proc/sys/fs/binfmt_misc/qemu-i386
  [ -e "$entry" ] || as_root update-binfmts --import qemu-i386 2>/dev/null || true
  echo 1 | as_root tee "$entry" >/dev/null
  if "$probe/p"; then
    echo "setup: this kernel runs no 32-bit programs; running them through qemu-i386"
  else
    echo "setup: cannot run 32-bit programs on this machine" >&2
    exit 1
  fi
fi
rm -rf "$probe"
