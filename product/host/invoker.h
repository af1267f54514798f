#pragma once
// invokeNative: the one operation through which every host command is called.
// It packs the arguments into a NativeCallContext on the stack, asks the seam
// for the handler, calls it, copies vector results back and reads slot 0.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/native_call_context.h"

namespace invoker_detail {

template <class T>
inline constexpr bool kIsSlotValue =
    std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_pointer_v<T> ||
    (std::is_integral_v<T> && sizeof(T) == 4);

// One argument, one slot. Integers, handles and hashes go in as they are,
// floats as their bit pattern, pointers (text and outputs) as addresses. A
// bool slot is exactly 0 or 1: the host reads the low byte of a zeroed slot.
template <class T>
std::uint32_t toSlot(T value) {
    static_assert(kIsSlotValue<T>, "host command arguments are 32-bit values");
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1u : 0u;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(value);
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
    } else {
        return static_cast<std::uint32_t>(value);
    }
}

template <class R>
R fromSlot(std::uint32_t slot) {
    if constexpr (std::is_same_v<R, bool>) {
        return (slot & 0xFFu) != 0;  // a handler may leave garbage above the low byte
    } else if constexpr (std::is_pointer_v<R>) {
        return reinterpret_cast<R>(static_cast<std::uintptr_t>(slot));
    } else {
        static_assert(std::is_integral_v<R> && sizeof(R) == 4, "unsupported result kind");
        return static_cast<R>(slot);
    }
}

// Vector results are copied from the last registered to the first; the count
// is decremented in the block itself so that it ends at 0. Out of line: few
// commands leave vectors, and every command tests for them.
[[gnu::noinline, gnu::cold]] inline void copyBackVectors(NativeCallContext& ctx) {
    while (ctx.vectorCopyCount > 0) {
        const int k = --ctx.vectorCopyCount;
        if (k >= kNativeVectorCount) continue;  // a count the block cannot hold: nothing to copy
        const NativeVectorScratch& v = ctx.vectorCopyScratch[k];
        float* dest = ctx.vectorCopyDest[k];
        dest[0] = v.x;
        dest[1] = v.y;
        dest[2] = v.z;
    }
}

}  // namespace invoker_detail

template <class R = void, class... Args>
R invokeNative(NativeHash hash, Args... args) {
    static_assert(sizeof...(Args) <= kNativeSlotCount, "a host command takes at most 16 slots");
    NativeCallContext ctx;
    ctx.result = ctx.slots;
    ctx.argCount = static_cast<std::int32_t>(sizeof...(Args));
    ctx.args = ctx.slots;
    ctx.vectorCopyCount = 0;
    if constexpr (sizeof...(Args) == 0) {
        ctx.slots[0] = 0;  // nothing to pass; a handler that answers nothing leaves 0
    } else {
        int i = 0;
        ((ctx.slots[i++] = invoker_detail::toSlot(args)), ...);
    }
    const NativeHandler handler = findNativeHandler(hash);
    // Without a handler slot 0 still holds the first argument: read as the
    // result, a question would answer itself (a ped handle as "yes, in the
    // vehicle", a number as a text pointer). No answer reads as 0, and the
    // outputs keep what the caller preset.
    if (!handler) return R();
    handler(&ctx);
    if (ctx.vectorCopyCount != 0) [[unlikely]] invoker_detail::copyBackVectors(ctx);
    if constexpr (!std::is_void_v<R>) return invoker_detail::fromSlot<R>(ctx.slots[0]);
}
