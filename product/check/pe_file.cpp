/*
 * Parses a PE executable held in memory by following offsets from header to header, checking them
 * against the file's size on the way. readPeFile goes from the DOS header through the PE and
 * optional headers to the section table, and returns either a PeFile that owns the bytes or a
 * sentence saying what is wrong. sectionAt and fileOffsetOf then turn addresses relative to the
 * image base (RVAs) into places in the file, and readVersionResource uses them to walk the
 * resource tree down to the file version.
 */
#include "check/pe_file.h"

#include <fmt/format.h>

namespace {

// The PE format, as far as it is read here (offsets in bytes).
constexpr std::uint32_t kPeHeaderOffsetAt = 0x3C;  // e_lfanew in the DOS header
constexpr std::uint32_t kDosHeaderSize = 0x40;
constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint32_t kFileHeaderSize = 20;
constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kMachineArm64 = 0xAA64;
constexpr std::uint16_t kOptionalMagicPe32 = 0x010B;
constexpr std::uint16_t kOptionalMagicPe32Plus = 0x020B;
constexpr std::uint32_t kOptionalHeaderBeforeDirectories = 96;
constexpr std::uint32_t kSectionHeaderSize = 40;
// An index into the data directories, which follow the 96 fixed bytes: entry 2 starts at 96 + 2 *
// 8 = 112.
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint32_t kDirectoryEntrySize = 8;
constexpr std::uint32_t kSectionExecutable = 0x20000000;
constexpr std::uint32_t kSectionWritable = 0x80000000;

// The resource tree: type, name, language, then the data entry.
constexpr std::uint32_t kResourceTypeVersion = 16;  // RT_VERSION
// The top bit of an entry's offset says that it leads to another directory; the other 31 bits are
// the offset itself.
constexpr std::uint32_t kResourceSubdirectory = 0x80000000;
constexpr std::uint32_t kResourceDirectoryHeaderSize = 16;
constexpr std::uint32_t kResourceEntrySize = 8;
constexpr std::uint32_t kResourceDataEntrySize = 16;
// VS_VERSIONINFO: wLength, wValueLength, wType, the key "VS_VERSION_INFO"
// with its NUL (16 UTF-16 units), padding to 4 bytes, then the fixed part.
constexpr std::uint32_t kFixedInfoInVersionInfo = 40;
constexpr char16_t kVersionInfoKey[] = u"VS_VERSION_INFO";

// Reads a little-endian value of up to 4 bytes, or nothing if any of them lies past the end. The
// position is compared with the size first, so the subtraction cannot wrap. The loop runs from the
// last byte down: 50 45 00 00 becomes 0x00004550.
std::optional<std::uint32_t> read(const std::vector<std::uint8_t>& bytes, std::uint64_t at, int size) {
    if (at > bytes.size() || bytes.size() - at < static_cast<std::uint64_t>(size)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::uint64_t>(i)];
    return value;
}

PeProblem cutShort(std::uint64_t at) {
    return {fmt::format("the file ends inside its headers (at byte {}): it is truncated or damaged", at)};
}

}  // namespace

bool PeSection::executable() const { return (characteristics & kSectionExecutable) != 0; }
bool PeSection::writable() const { return (characteristics & kSectionWritable) != 0; }

std::variant<PeFile, PeProblem> readPeFile(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') {
        return PeProblem{"this is not a Windows executable: it does not start with the MZ header"};
    }
    const auto peAt = read(bytes, kPeHeaderOffsetAt, 4);
    if (!peAt || bytes.size() < kDosHeaderSize) return cutShort(bytes.size());
    const auto signature = read(bytes, *peAt, 4);
    if (!signature) return cutShort(bytes.size());
    if (*signature != kPeSignature) {
        return PeProblem{"this is not a Windows executable: its DOS header leads to no PE header"};
    }
    // Kept in 64 bits: the PE header's offset comes from the file, and one near 4 GiB would wrap
    // round to a small offset in 32.
    const std::uint64_t fileHeader = std::uint64_t{*peAt} + 4;
    const auto machine = read(bytes, fileHeader, 2);
    const auto sectionCount = read(bytes, fileHeader + 2, 2);
    const auto optionalSize = read(bytes, fileHeader + 16, 2);
    if (!machine || !sectionCount || !optionalSize) return cutShort(bytes.size());
    const std::uint64_t optional = fileHeader + kFileHeaderSize;
    const auto magic = read(bytes, optional, 2);
    if (!magic) return cutShort(bytes.size());
    // Asked before the general test below, which would also turn these files away but with a less
    // helpful sentence.
    if (*machine == kMachineAmd64 || *machine == kMachineArm64 || *magic == kOptionalMagicPe32Plus) {
        return PeProblem{"this is a 64-bit executable; the game is a 32-bit program"};
    }
    if (*machine != kMachineI386 || *magic != kOptionalMagicPe32) {
        return PeProblem{fmt::format("this is not a 32-bit x86 executable (machine {:#06x})", *machine)};
    }
    // These offsets hold for the PE32 layout only, so the magic has to be checked before them.
    const auto imageBase = read(bytes, optional + 28, 4);
    const auto sizeOfImage = read(bytes, optional + 56, 4);
    const auto directoryCount = read(bytes, optional + 92, 4);
    if (!imageBase || !sizeOfImage || !directoryCount || *optionalSize < kOptionalHeaderBeforeDirectories) {
        return cutShort(bytes.size());
    }

    PeFile file;
    file.imageBase = *imageBase;
    file.sizeOfImage = *sizeOfImage;
    // The directory is there only if the count covers it and the optional header is long enough,
    // 96 + 3 * 8 = 120 bytes. Otherwise resourceRva stays 0, which readVersionResource takes as no
    // version resource.
    if (*directoryCount > kResourceDirectory &&
        kOptionalHeaderBeforeDirectories + (kResourceDirectory + 1) * kDirectoryEntrySize <= *optionalSize) {
        const std::uint64_t entry = optional + kOptionalHeaderBeforeDirectories + kResourceDirectory * kDirectoryEntrySize;
        const auto rva = read(bytes, entry, 4);
        const auto size = read(bytes, entry + 4, 4);
        if (!rva || !size) return cutShort(bytes.size());
        file.resourceRva = *rva;
        file.resourceSize = *size;
    }
    // The optional header's length varies, so the section table is found by the size the file
    // header gives.
    const std::uint64_t sectionTable = optional + *optionalSize;
    // One check for the whole table: the loop below indexes the name bytes and dereferences its
    // reads without testing them again.
    if (sectionTable + std::uint64_t{*sectionCount} * kSectionHeaderSize > bytes.size()) return cutShort(bytes.size());
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
        const std::uint64_t at = sectionTable + std::uint64_t{i} * kSectionHeaderSize;
        PeSection section;
        // A name that fills all 8 bytes has no NUL, hence the count. Bytes outside printable ASCII
        // become '?', since the name ends up in messages.
        for (std::uint64_t c = 0; c < 8 && bytes[at + c] != 0; ++c) {
            const std::uint8_t ch = bytes[at + c];
            section.name.push_back(ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?');
        }
        section.virtualSize = *read(bytes, at + 8, 4);
        section.virtualAddress = *read(bytes, at + 12, 4);
        section.rawSize = *read(bytes, at + 16, 4);
        section.rawOffset = *read(bytes, at + 20, 4);
        section.characteristics = *read(bytes, at + 36, 4);
        // A section without raw data may carry any offset. For the others this establishes that
        // the raw range is inside the file, which fileOffsetOf relies on instead of checking the
        // file's size again.
        if (section.rawSize != 0 && std::uint64_t{section.rawOffset} + section.rawSize > bytes.size()) {
            return PeProblem{fmt::format("section {} ({}) lies past the end of the file: it is truncated or damaged",
                                         i + 1, section.name)};
        }
        file.sections.push_back(section);
    }
    file.bytes = std::move(bytes);
    return file;
}

// The result points into `file.sections`, so it is valid only while that vector lives unchanged.
// If ranges overlap, the first section in table order wins.
const PeSection* sectionAt(const PeFile& file, std::uint32_t rva) {
    for (const PeSection& section : file.sections) {
        const std::uint32_t size = std::max(section.virtualSize, section.rawSize);
        // The lower bound is tested first, because the unsigned subtraction would wrap for an
        // address before the section.
        if (rva >= section.virtualAddress && rva - section.virtualAddress < size) return &section;
    }
    return nullptr;
}

std::optional<std::uint32_t> fileOffsetOf(const PeFile& file, std::uint32_t rva, std::uint32_t size) {
    const PeSection* section = sectionAt(file, rva);
    if (section == nullptr) return std::nullopt;
    const std::uint64_t into = rva - section->virtualAddress;
    // Bytes past the raw size exist only once the image is loaded. With a section at 0x1000, raw
    // offset 0x400 and raw size 0x200, 4 bytes at 0x1010 are at 0x410 in the file, but 4 bytes at
    // 0x11FE need 0x202 and give nothing.
    if (into + size > section->rawSize) return std::nullopt;
    return static_cast<std::uint32_t>(section->rawOffset + into);
}

VersionResource readVersionResource(const PeFile& file) {
    if (file.resourceRva == 0 || file.resourceSize == 0) return NoVersionResource{};
    const auto root = fileOffsetOf(file, file.resourceRva, kResourceDirectoryHeaderSize);
    const PeProblem damaged{"its resource directory is damaged: the file is truncated or not a whole executable"};
    if (!root) return damaged;
    // Offsets in the tree are from the root, and only ever go deeper: an
    // entry that points at a directory already passed is a loop.
    std::uint32_t directory = 0;
    std::optional<std::uint32_t> wanted = kResourceTypeVersion;
    // Only the first level looks for a given id; the reset after it makes the name and language
    // levels take their first entry.
    for (int level = 0; level < 3; ++level, wanted.reset()) {
        const auto named = read(file.bytes, std::uint64_t{*root} + directory + 12, 2);
        const auto numbered = read(file.bytes, std::uint64_t{*root} + directory + 14, 2);
        if (!named || !numbered) return damaged;
        std::optional<std::uint32_t> target;
        for (std::uint32_t i = 0; i < *named + *numbered && !target; ++i) {
            const std::uint64_t entry = std::uint64_t{*root} + directory + kResourceDirectoryHeaderSize + i * kResourceEntrySize;
            const auto id = read(file.bytes, entry, 4);
            const auto offset = read(file.bytes, entry + 4, 4);
            if (!id || !offset) return damaged;
            // Named entries come before the numbered ones, and their first field locates a name,
            // so a value of 16 there would not mean the version type.
            if (!wanted || (i >= *named && *id == *wanted)) target = *offset;
        }
        if (!target) return NoVersionResource{};
        const bool subdirectory = (*target & kResourceSubdirectory) != 0;
        const std::uint32_t next = *target & ~kResourceSubdirectory;
        // The first two levels must lead to a directory and the third to a data entry; anything
        // else breaks the tree's shape.
        if (subdirectory != (level < 2)) return damaged;
        if (next <= directory) return PeProblem{"its resource directory loops back on itself: the file is damaged"};
        directory = next;
    }
    const auto dataRva = read(file.bytes, std::uint64_t{*root} + directory, 4);
    const auto dataSize = read(file.bytes, std::uint64_t{*root} + directory + 4, 4);
    if (!dataRva || !dataSize || directory + kResourceDataEntrySize > file.resourceSize) return damaged;
    const std::uint32_t needed = kFixedInfoInVersionInfo + static_cast<std::uint32_t>(kFixedFileInfoSize);
    // Data that is too short or not wholly in the file counts as no version resource, not as
    // damage.
    const auto data = *dataSize >= needed ? fileOffsetOf(file, *dataRva, needed) : std::nullopt;
    if (!data) return NoVersionResource{};
    // The key starts after three 16-bit fields, at byte 6. The count includes the NUL, so 16 units
    // are compared and a longer key that merely begins the same way is refused.
    for (std::uint32_t i = 0; i < sizeof kVersionInfoKey / 2; ++i) {
        if (read(file.bytes, std::uint64_t{*data} + 6 + 2 * i, 2) != static_cast<std::uint32_t>(kVersionInfoKey[i])) {
            return NoVersionResource{};
        }
    }
    const auto version =
        fixedFileVersion(file.bytes.data() + *data + kFixedInfoInVersionInfo, kFixedFileInfoSize);
    if (!version) return NoVersionResource{};
    return *version;
}
