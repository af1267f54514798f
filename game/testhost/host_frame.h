#pragma once
// A structured-exception frame of the host's own, as a game has one around
// its frame or its script system (the one that reports a crash, or recovers
// and goes on). An exception that no frame above it takes is taken here: the
// frames above are unwound, their handlers called with the unwinding flag,
// and the host goes on after the call.
#include <windows.h>

#include <cstdint>

struct HostCatch {
    bool caught;
    DWORD code;
    DWORD flags;
};

// What runUnderHostFrame returns when its frame took an exception.
inline constexpr std::uint32_t kCaughtByHost = 0xCA117000;

// The head of the calling thread's frame chain (FS:0).
std::uint32_t frameChainHead();

extern "C" {
// Runs body(argument) under the host's frame; body's result, or
// kCaughtByHost with the exception taken in *caught (left as it was when
// none was). EBX, ESI, EDI and EBP are the caller's again either way, and DF
// is clear.
std::uint32_t runUnderHostFrame(std::uint32_t (*body)(void*), void* argument, HostCatch* caught);
}
