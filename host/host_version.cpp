#include "host/host_version.h"

#include <charconv>
#include <system_error>

HostVersion joinVersionParts(std::uint16_t major, std::uint16_t minor, std::uint16_t build, std::uint16_t revision) {
    char text[4 * 5];  // four parts of at most five digits each
    char* end = text;
    for (const std::uint16_t part : {major, minor, build, revision}) {
        end = std::to_chars(end, text + sizeof text, part).ptr;
    }
    // The text is all digits, so the read takes all of it or fails on a join
    // beyond the int32 range.
    HostVersion version = 0;
    if (std::from_chars(text, end, version).ec != std::errc{}) return 0;
    return version;
}

HostBuild hostBuildFor(HostVersion version) {
    if (version == kHostVersion1070) return HostBuild::build1070;
    if (version == kHostVersion1080) return HostBuild::build1080;
    return HostBuild::unsupported;
}

std::uintptr_t hostAddressFor(HostBuild build, std::uintptr_t imageBase, HostOffsets offsets) {
    if (build == HostBuild::build1070) return imageBase + offsets.for1070;
    if (build == HostBuild::build1080) return imageBase + offsets.for1080;
    return 0;
}
