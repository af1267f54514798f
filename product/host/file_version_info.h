#pragma once
// The fixed part of an executable's version resource (VS_FIXEDFILEINFO), as
// the plug-in gets it from the system and voruvoz-check reads it from the
// file: the four parts of the file version.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/host_version.h"

using FileVersion = std::array<std::uint16_t, 4>;  // major, minor, build, revision

inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
inline constexpr std::size_t kFixedFileInfoSize = 52;

// The file version in a VS_FIXEDFILEINFO block of `size` bytes; empty when
// the block is shorter than one or does not carry its signature.
std::optional<FileVersion> fixedFileVersion(const std::uint8_t* block, std::size_t size);

// The version as the plug-in tells the build by it (1.0.7.0 is 1070).
constexpr HostVersion hostVersionOf(const FileVersion& version) {
    return joinVersionParts(version[0], version[1], version[2], version[3]);
}
