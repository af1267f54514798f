#pragma once
// The call block as the host's handlers see it: raw memory read and written
// at fixed byte offsets. Tests go through these rather than the struct's
// field names, so they show what a handler compiled by the host would find.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/native_call_context.h"

namespace host_view {

inline constexpr std::size_t kResultPointer = 0;
inline constexpr std::size_t kArgCount = 4;
inline constexpr std::size_t kArgsPointer = 8;
inline constexpr std::size_t kVectorCopyCount = 12;
inline constexpr std::size_t kVectorDest = 16;      // 4 pointers
inline constexpr std::size_t kVectorScratch = 32;   // 4 entries of 16 bytes
inline constexpr std::size_t kVectorScratchStride = 16;
inline constexpr std::size_t kSlots = 96;           // 16 slots of 4 bytes

template <class T>
T readAt(const NativeCallContext* block, std::size_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(block) + offset, sizeof value);
    return value;
}

template <class T>
void writeAt(NativeCallContext* block, std::size_t offset, T value) {
    std::memcpy(reinterpret_cast<unsigned char*>(block) + offset, &value, sizeof value);
}

inline std::uint32_t slot(const NativeCallContext* block, int index) {
    return readAt<std::uint32_t>(block, kSlots + 4 * static_cast<std::size_t>(index));
}

// What a handler does to leave a vector for the caller: destination, value,
// and the count raised by one.
inline void leaveVector(NativeCallContext* block, float* dest, float x, float y, float z) {
    const auto k = static_cast<std::size_t>(readAt<std::int32_t>(block, kVectorCopyCount));
    const float scratch[4] = {x, y, z, -777.0f};  // the fourth float is never copied
    writeAt(block, kVectorDest + 4 * k, dest);
    std::memcpy(reinterpret_cast<unsigned char*>(block) + kVectorScratch + kVectorScratchStride * k, scratch,
                sizeof scratch);
    writeAt(block, kVectorCopyCount, static_cast<std::int32_t>(k + 1));
}

}  // namespace host_view
