# The environment of every Wine run of the tests, sourced by the scripts
# here: the build's private 64-bit prefix, no debug output, no offer to
# install Wine's .NET and HTML add-ons.
#   . wine_env.sh <prefix>
export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Where the kernel runs no 32-bit programs, Wine's 32-bit loader runs
# through qemu-i386 (tools/setup.sh), whose guest address space is 4 GB by
# default. With 4 GB Wine's 32-bit side cannot map its shared user data at
# 0x7ffe0000 and no 32-bit program starts. It needs little more than the
# 2 GB of a Windows process: while it starts, Wine searches the whole guest
# space for free room, and under qemu that search costs time in proportion
# to the space (a start took 53 s with 3 GB, 16 s with 2.125 GB, 3 s with
# 2 GB and 16 MB). Below 2 GB and 1 MB it does not start. A native kernel
# ignores the variable.
export QEMU_RESERVED_VA=0x81000000
# The C locale, so that no run depends on the user's: with a 3 GB space,
# Wine's 32-bit processes failed to start in a UTF-8 locale ("failed to map
# the shared user data"), and a prefix made in one got an empty syswow64.
export LC_ALL=C
