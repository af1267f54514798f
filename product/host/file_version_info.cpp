/*
 * Decodes the four 16-bit parts of a file version from raw bytes, checking first the length and
 * then the signature, so nothing is read from a block that is too short.
 */
#include "host/file_version_info.h"

namespace {
std::uint32_t readLittleEndian32(const std::uint8_t* at) {
    // Byte by byte, so `at` needs no alignment; each byte is widened before its shift.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
}  // namespace

// VS_FIXEDFILEINFO: dwSignature, dwStrucVersion, dwFileVersionMS (major,
// minor), dwFileVersionLS (build, revision), then the product version and
// the rest.
std::optional<FileVersion> fixedFileVersion(const std::uint8_t* block, std::size_t size) {
    if (block == nullptr || size < kFixedFileInfoSize) return std::nullopt;
    if (readLittleEndian32(block) != kFixedFileInfoSignature) return std::nullopt;
    const std::uint32_t high = readLittleEndian32(block + 8);
    const std::uint32_t low = readLittleEndian32(block + 12);
    return FileVersion{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
                       static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
}
