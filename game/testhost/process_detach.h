#pragma once
// The plug-in's entry point called as the system calls it when the process
// ends, and what that may change: nothing. Not a byte of the plug-in's
// writable sections, no host command, no allocation or free on any of the
// process's heaps, no exception.
#include <windows.h>

struct Checks;

void checkProcessDetach(Checks& checks, HMODULE plugin);
