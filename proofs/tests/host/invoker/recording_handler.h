#pragma once
// A handler that keeps what it finds in the block on entry and then answers
// with a chosen value written through the block's result pointer.
#include <cstdint>

#include "host/native_call_context.h"

struct SeenBlock {
    int calls = 0;
    std::uintptr_t blockAddress = 0;
    std::uintptr_t resultPointer = 0;
    std::int32_t argCount = 0;
    std::uintptr_t argsPointer = 0;
    std::int32_t vectorCopyCount = 0;
    std::uint32_t slots[kNativeSlotCount] = {};  // the first argCount of them
};

extern SeenBlock seen;

// Forgets the last call; the next one is answered with `answer`.
void startRecording(std::uint32_t answer);

void recordBlock(NativeCallContext* block);
