#pragma once
// The host build as the plug-in reads it: the executable's four-part file
// version joined into one number. Pure arithmetic; the Windows side reads
// the version resource, and host_builds.h names the builds it supports.
#include <cstdint>
#include <initializer_list>
#include <limits>

// The four decimal parts of the file version written one after the other,
// read as a base-10 number: 1.0.7.0 is 1070. 0 when unreadable.
using HostVersion = std::int32_t;

// Joins the parts, most significant first, without separators. The join
// has no separators, so 0.10.7.0 also reads 1070; a join beyond the int32
// range is unreadable and gives 0.
constexpr HostVersion joinVersionParts(std::uint16_t major, std::uint16_t minor, std::uint16_t build,
                                       std::uint16_t revision) {
    std::int64_t joined = 0;  // at most the int32 range times 10^5 before the check below
    for (const std::uint16_t part : {major, minor, build, revision}) {
        std::int64_t shift = 10;  // 10 to the number of the part's digits (0 has one)
        while (shift <= part) shift *= 10;
        joined = joined * shift + part;
        if (joined > std::numeric_limits<HostVersion>::max()) return 0;
    }
    return static_cast<HostVersion>(joined);
}
