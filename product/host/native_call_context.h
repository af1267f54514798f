#pragma once
// The block a host command handler reads its arguments from and writes its
// result into. The host's handlers address it by byte offset, so the layout
// below is fixed to the byte (32-bit little-endian).
#include <cstddef>
#include <cstdint>

#include "host/host_types.h"

inline constexpr int kNativeSlotCount = 16;
inline constexpr int kNativeVectorCount = 4;

struct NativeVectorScratch {
    float x;
    float y;
    float z;
    std::uint32_t unused;  // the host pads each vector to 16 bytes; never copied
};

struct NativeCallContext {
    void* result;                 // always &slots[0]
    std::int32_t argCount;        // slots filled by the caller
    void* args;                   // always &slots[0]: the result overwrites argument 0
    std::int32_t vectorCopyCount; // raised by a handler that leaves vectors to copy back
    float* vectorCopyDest[kNativeVectorCount];
    NativeVectorScratch vectorCopyScratch[kNativeVectorCount];
    std::uint32_t slots[kNativeSlotCount];
};

static_assert(sizeof(NativeCallContext) == 160);
static_assert(offsetof(NativeCallContext, result) == 0);
static_assert(offsetof(NativeCallContext, argCount) == 4);
static_assert(offsetof(NativeCallContext, args) == 8);
static_assert(offsetof(NativeCallContext, vectorCopyCount) == 12);
static_assert(offsetof(NativeCallContext, vectorCopyDest) == 16);
static_assert(offsetof(NativeCallContext, vectorCopyScratch) == 32);
static_assert(offsetof(NativeCallContext, slots) == 96);

// The host's handler type: one pointer argument, caller cleans the stack.
using NativeHandler = void (*)(NativeCallContext*);

// The seam between the plug-in and whatever answers its commands. In the
// plug-in this asks the host's own lookup routine; in the native build the
// simulated host answers. Null means the host has no handler for the hash.
// The hash travels in EAX rather than on the stack: every command pays for
// this call, and each side of the seam is ours.
[[gnu::regparm(1)]] NativeHandler findNativeHandler(NativeHash hash);
