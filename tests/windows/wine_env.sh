# The environment of every Wine run of the tests, sourced by the scripts
# here: the build's private 64-bit prefix, no debug output, no offer to
# install Wine's .NET and HTML add-ons.
#   . wine_env.sh <prefix>
export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Where the kernel runs no 32-bit programs, Wine's 32-bit loader runs
# through qemu-i386 (tools/setup.sh), whose guest address space is 4 GB by
# default. Wine's 32-bit side expects the 3 GB of a 32-bit kernel: with
# 4 GB it cannot map its shared user data at 0x7ffe0000 and no 32-bit
# program starts. A native kernel ignores the variable.
export QEMU_RESERVED_VA=0xc0000000
# Under qemu-i386, Wine's 32-bit processes fail to start in a UTF-8 locale
# ("failed to map the shared user data"), and a prefix made in one gets an
# empty syswow64; in the C locale they start.
export LC_ALL=C
