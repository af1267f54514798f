#pragma once
// A 32-bit Windows executable read from its bytes, as far as voruvoz-check
// needs it: the image base, the sections and the version resource. Every
// read is bounds-checked: a file a player hands over may be anything.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/file_version_info.h"

struct PeSection {
    std::string name;
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;
    std::uint32_t rawSize;
    std::uint32_t characteristics;

    bool executable() const;
    bool writable() const;
};

struct PeFile {
    std::vector<std::uint8_t> bytes;
    std::uint32_t imageBase = 0;
    std::uint32_t sizeOfImage = 0;
    std::vector<PeSection> sections;
    std::uint32_t resourceRva = 0;  // 0: no resource directory
    std::uint32_t resourceSize = 0;
};

// Why the bytes are not an executable this tool can read, in one sentence.
struct PeProblem {
    std::string sentence;
};

std::variant<PeFile, PeProblem> readPeFile(std::vector<std::uint8_t> bytes);

// The section whose virtual range holds `rva`, or null.
const PeSection* sectionAt(const PeFile& file, std::uint32_t rva);

// The file offset of `size` bytes at `rva`, when they are all in the file.
std::optional<std::uint32_t> fileOffsetOf(const PeFile& file, std::uint32_t rva, std::uint32_t size);

// What the version resource holds: the file version, no version resource,
// or a resource directory too damaged to follow (in one sentence).
struct NoVersionResource {};
using VersionResource = std::variant<FileVersion, NoVersionResource, PeProblem>;

VersionResource readVersionResource(const PeFile& file);
