/*
 * Copies the fields of a native call block into the shared seen, then writes the answer set by
 * startRecording through the block's own result pointer.
 */
#include "tests/host/invoker/recording_handler.h"

#include <algorithm>

#include "tests/host/invoker/host_view.h"

SeenBlock seen;

namespace {
std::uint32_t answerValue = 0;
}  // namespace

void startRecording(std::uint32_t answer) {
    seen = SeenBlock{};
    answerValue = answer;
}

void recordBlock(NativeCallContext* block) {
    using namespace host_view;
    ++seen.calls;
    seen.blockAddress = reinterpret_cast<std::uintptr_t>(block);
    seen.resultPointer = readAt<std::uintptr_t>(block, kResultPointer);
    seen.argCount = readAt<std::int32_t>(block, kArgCount);
    seen.argsPointer = readAt<std::uintptr_t>(block, kArgsPointer);
    seen.vectorCopyCount = readAt<std::int32_t>(block, kVectorCopyCount);
    // The count comes from the block, so it is clamped before it bounds the copy into slots: -1
    // copies nothing.
    const int filled = std::clamp(seen.argCount, 0, kNativeSlotCount);
    for (int i = 0; i < filled; ++i) seen.slots[i] = slot(block, i);
    std::uint32_t* result = readAt<std::uint32_t*>(block, kResultPointer);
    *result = answerValue;
}
