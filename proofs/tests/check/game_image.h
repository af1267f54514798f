#pragma once
// Game executables as files hold them, made for the tests of voruvoz-check:
// a 32-bit PE image with a version resource, a code section covering a
// build's call-site offsets and the eight relative calls there, to code at
// the section's start. The replacement host writes its sites at run time,
// so it cannot stand in for these. Each field below damages or changes one
// thing.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/file_version_info.h"
#include "host/host_builds.h"

inline constexpr std::uint32_t kGameImageBase = 0x400000;

struct GameImage {
    std::optional<FileVersion> version = FileVersion{1, 0, 7, 0};  // empty: no version resource
    HostBuild sitesOf = 1;    // the build whose offsets hold the calls (1: the 1070 build); 0: none do
    int jumpAt = -1;          // this site (0 to 7) holds a jump, E9, instead of the call
    int callIntoDataAt = -1;  // this site calls into the data section
    bool resourceLoops = false;  // the resource tree's name level points back at its root
    bool textIsCode = true;      // false: the section holding the sites is marked as data
    std::uint16_t machine = 0x014C;  // i386
};

std::vector<std::uint8_t> makeGameImage(const GameImage& image);

// Offsets in the image made above, for damaging it further.
inline constexpr std::uint32_t kDosHeaderEnd = 0x40;
inline constexpr std::uint32_t kFileHeaderEnd = 0x58;  // after "PE\0\0" and the 20-byte file header
inline constexpr std::uint32_t kOptionalHeaderEnd = 0x138;
inline constexpr std::uint32_t kSectionTableEnd = 0x1B0;  // three sections
inline constexpr std::uint32_t kFirstSectionRawSizeAt = kOptionalHeaderEnd + 16;
