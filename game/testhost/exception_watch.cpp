/*
 * Counts the process's exceptions through a vectored handler and keeps the first one's code and
 * address.
 */
#include "testhost/exception_watch.h"

#include <windows.h>

namespace {
volatile LONG seenCount = 0;
SeenException first{};
DWORD notCounted = 0;

LONG CALLBACK noteException(EXCEPTION_POINTERS* pointers) {
    if (pointers->ExceptionRecord->ExceptionCode == notCounted) return EXCEPTION_CONTINUE_SEARCH;
    // Exceptions may come from several threads; the atomic count lets just the one that reaches 1
    // write the record.
    if (InterlockedIncrement(&seenCount) == 1) {
        first = {pointers->ExceptionRecord->ExceptionCode,
                 reinterpret_cast<std::uintptr_t>(pointers->ExceptionRecord->ExceptionAddress)};
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

void watchExceptions(std::uint32_t hostsOwn) {
    // Set before the handler is installed, which compares against it.
    notCounted = hostsOwn;
    AddVectoredExceptionHandler(1, noteException);
}

std::uint32_t exceptionsSeen() { return static_cast<std::uint32_t>(seenCount); }
SeenException firstExceptionSeen() { return first; }
