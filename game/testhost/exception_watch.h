#pragma once
// Every exception raised in the process, as the first to see it: a vectored
// handler, the way crash reporters, overlays and debuggers watch a game. It
// only notes each one and lets it go on to the thread's own frames.
#include <cstdint>

struct SeenException {
    std::uint32_t code;
    std::uintptr_t address;
};

// `hostsOwn`: the code of an exception the host raises on purpose, not
// counted.
void watchExceptions(std::uint32_t hostsOwn);

std::uint32_t exceptionsSeen();
// The first one seen; meaningful only when exceptionsSeen() > 0.
SeenException firstExceptionSeen();
