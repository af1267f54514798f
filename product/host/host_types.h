#pragma once
// Values the host hands out and takes back unchanged. Every one of them fills
// exactly one 32-bit argument slot of a host command call.
#include <cstdint>

static_assert(sizeof(void*) == 4,
              "voruvoz runs inside a 32-bit host: build with -m32 or the i686 toolchain");

using NativeHash = std::uint32_t;
using PedHandle = std::int32_t;
using VehicleHandle = std::int32_t;
using BlipHandle = std::int32_t;
using GroupHandle = std::int32_t;
using PlayerIndex = std::int32_t;
using ModelId = std::uint32_t;

// A point in host world units (one unit counts as one metre).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
