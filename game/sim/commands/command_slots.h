#pragma once
// Reading a command's arguments from the call block and writing its results,
// the way the host's handlers do: arguments through `args`, the result
// through `result` (the same memory), outputs through the pointers passed.
#include <bit>
#include <cstdint>

#include "host/native_call_context.h"

inline std::uint32_t argSlot(const NativeCallContext& ctx, int index) {
    return static_cast<const std::uint32_t*>(ctx.args)[index];
}
inline std::int32_t argInt(const NativeCallContext& ctx, int index) {
    return static_cast<std::int32_t>(argSlot(ctx, index));
}
inline float argFloat(const NativeCallContext& ctx, int index) { return std::bit_cast<float>(argSlot(ctx, index)); }
// A bool lives in the low byte of its slot.
inline bool argBool(const NativeCallContext& ctx, int index) { return (argSlot(ctx, index) & 0xFFu) != 0; }
template <class T>
T* argPointer(const NativeCallContext& ctx, int index) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(argSlot(ctx, index)));
}

// Writes through an output argument; a null pointer receives nothing.
template <class T>
void writeOutput(const NativeCallContext& ctx, int index, T value) {
    if (T* out = argPointer<T>(ctx, index)) *out = value;
}

inline void returnInt(NativeCallContext& ctx, std::int32_t value) {
    *static_cast<std::uint32_t*>(ctx.result) = static_cast<std::uint32_t>(value);
}
// The whole slot becomes 0 or 1.
inline void returnBool(NativeCallContext& ctx, bool value) { *static_cast<std::uint32_t*>(ctx.result) = value ? 1u : 0u; }
inline void returnText(NativeCallContext& ctx, const char* text) {
    *static_cast<std::uint32_t*>(ctx.result) = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text));
}
