#pragma once
// The host build as the plug-in sees it: the executable's four-part file
// version joined into one number, and the per-build offsets into the host
// executable. Pure arithmetic; the Windows side reads the version resource.
#include <cstdint>

// The four decimal parts of the file version written one after the other,
// read as a base-10 number: 1.0.7.0 is 1070. 0 when unreadable.
using HostVersion = std::int32_t;

inline constexpr HostVersion kHostVersion1070 = 1070;
inline constexpr HostVersion kHostVersion1080 = 1080;

// Which supported build runs, as the host's version state: 0 none, 1 the
// 1070 build, 2 the 1080 build.
enum class HostBuild : std::int32_t {
    unsupported = 0,
    build1070 = 1,
    build1080 = 2,
};

// An address in the host executable, as an offset from its image base in
// each supported build.
struct HostOffsets {
    std::uint32_t for1070;
    std::uint32_t for1080;
};

// Joins the parts, most significant first, without separators. The join
// has no separators, so 0.10.7.0 also reads 1070; a join beyond the int32
// range is unreadable and gives 0.
HostVersion joinVersionParts(std::uint16_t major, std::uint16_t minor, std::uint16_t build, std::uint16_t revision);

HostBuild hostBuildFor(HostVersion version);

// imageBase plus the running build's offset; 0 on an unsupported build.
std::uintptr_t hostAddressFor(HostBuild build, std::uintptr_t imageBase, HostOffsets offsets);
