/*
 * Builds a small PE file in memory, field by field, into a buffer that starts zeroed, so a field
 * left unwritten reads as zero. The section layout is computed at compile time from the call sites
 * of every known build, which gives each image the same size whatever build it imitates. Headers
 * and section table are written first, then the calls in .text, then the version resource. File
 * offsets and RVAs differ, and the code converts between them by the section's two starts.
 */
#include "tests/check/game_image.h"

#include <cstring>

#include "host/call_site_rule.h"

namespace {

// Raw offsets and sizes below are all multiples of this, and section RVAs are multiples of the
// section alignment; a changed size must keep to both.
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kHeadersSize = 0x400;
// .text from 0x1000 covers every site of every build.
constexpr std::uint32_t kTextRva = 0x1000;
// Counts to the end of the call, not its first byte, so the last site's displacement still fits in
// .text.
constexpr std::uint32_t highestSiteEnd() {
    std::uint32_t end = 0;
    for (const HostBuildRow& build : kHostBuilds) {
        for (const std::uint32_t site : build.offsets.callSites) {
            if (site + kCallLength > end) end = site + static_cast<std::uint32_t>(kCallLength);
        }
    }
    return end;
}
// Rounded up to whole pages so that .data starts aligned. A highest end of 0x3B2E2C would give
// 0x3B2000 bytes and put .data at 0x3B3000.
constexpr std::uint32_t kTextSize =
    (highestSiteEnd() - kTextRva + kSectionAlignment - 1) / kSectionAlignment * kSectionAlignment;
constexpr std::uint32_t kDataRva = kTextRva + kTextSize;
constexpr std::uint32_t kDataSize = 0x1000;
constexpr std::uint32_t kResourceRva = kDataRva + kDataSize;
constexpr std::uint32_t kResourceSize = 0x200;
constexpr std::uint32_t kTextRaw = kHeadersSize;
constexpr std::uint32_t kDataRaw = kTextRaw + kTextSize;
constexpr std::uint32_t kResourceRaw = kDataRaw + kDataSize;
constexpr std::uint32_t kFileSize = kResourceRaw + kResourceSize;

constexpr std::uint32_t kCode = 0x60000020;  // code, executable, readable
constexpr std::uint32_t kData = 0xC0000040;  // initialised data, readable, writable
constexpr std::uint32_t kResourceData = 0x40000040;

// Writes little-endian whatever the building machine's byte order. Nothing checks the range, so
// offsets must stay below the buffer's size.
struct Writer {
    std::vector<std::uint8_t>& bytes;
    void u8(std::uint32_t at, std::uint8_t v) { bytes[at] = v; }
    void u16(std::uint32_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void u32(std::uint32_t at, std::uint32_t v) {
        u16(at, static_cast<std::uint16_t>(v));
        u16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
};

void section(Writer& w, int index, const char* name, std::uint32_t rva, std::uint32_t size, std::uint32_t raw,
             std::uint32_t characteristics) {
    // Headers are 40 bytes each: 0x138, 0x160 and 0x188, ending at 0x1B0, which kSectionTableEnd
    // must match.
    const std::uint32_t at = kOptionalHeaderEnd + 40 * static_cast<std::uint32_t>(index);
    // Copied without a terminator; the field holds 8 bytes, so a longer name would run into the
    // size after it.
    std::memcpy(&w.bytes[at], name, std::strlen(name));
    w.u32(at + 8, size);
    w.u32(at + 12, rva);
    w.u32(at + 16, size);
    w.u32(at + 20, raw);
    w.u32(at + 36, characteristics);
}

// The resource tree, at the start of .rsrc: type 16 -> name 1 -> language
// 0x409 -> a data entry -> VS_VERSIONINFO with the fixed part.
void versionResource(Writer& w, const FileVersion& v, bool loops) {
    // The high bit of an entry's target says that it leads to another directory, not to a data
    // entry.
    constexpr std::uint32_t kSubdirectory = 0x80000000;
    const std::uint32_t root = kResourceRaw;
    // A 16-byte directory header and one 8-byte entry make 0x18 bytes, hence the tables at 0, 0x18
    // and 0x30 and the data entry at 0x48. Targets count from the root.
    const auto directory = [&](std::uint32_t at, std::uint32_t id, std::uint32_t target) {
        w.u16(at + 14, 1);  // one entry with an id
        w.u32(at + 16, id);
        w.u32(at + 20, target);
    };
    directory(root, 16, kSubdirectory | 0x18);
    // Looping, the name level leads back to offset 0, so a reader that follows it goes round
    // between the first two tables.
    directory(root + 0x18, 1, kSubdirectory | (loops ? 0 : 0x30));
    directory(root + 0x30, 0x409, 0x48);
    constexpr std::uint32_t kInfoOffset = 0x58;
    // 6 bytes of lengths and type plus 16 UTF-16 units make 38, padded to 40 to align the 52-byte
    // fixed part.
    constexpr std::uint16_t kInfoLength = 40 + 52;
    // Unlike the directory targets, a data entry holds an RVA, so the section's own is added.
    w.u32(root + 0x48, kResourceRva + kInfoOffset);
    w.u32(root + 0x4C, kInfoLength);
    const std::uint32_t info = root + kInfoOffset;
    w.u16(info, kInfoLength);
    w.u16(info + 2, 52);
    const char16_t key[] = u"VS_VERSION_INFO";
    for (std::uint32_t i = 0; i < sizeof key / 2; ++i) w.u16(info + 6 + 2 * i, key[i]);
    const std::uint32_t fixed = info + 40;
    w.u32(fixed, kFixedFileInfoSignature);
    w.u32(fixed + 4, 0x10000);
    w.u32(fixed + 8, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
    w.u32(fixed + 12, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
    w.u32(fixed + 16, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
    w.u32(fixed + 20, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
}

}  // namespace

std::vector<std::uint8_t> makeGameImage(const GameImage& image) {
    std::vector<std::uint8_t> bytes(kFileSize);
    Writer w{bytes};
    w.u8(0, 'M');
    w.u8(1, 'Z');
    w.u32(0x3C, kDosHeaderEnd);
    w.u32(kDosHeaderEnd, 0x00004550);
    const std::uint32_t file = kDosHeaderEnd + 4;
    w.u16(file, image.machine);
    // Must equal the number of section() calls below.
    w.u16(file + 2, 3);                                         // sections
    w.u16(file + 16, kOptionalHeaderEnd - kFileHeaderEnd);      // optional header size
    w.u16(file + 18, 0x0102);                                   // an executable, for 32-bit machines
    const std::uint32_t optional = kFileHeaderEnd;
    w.u16(optional, 0x010B);
    w.u32(optional + 16, kTextRva);                             // entry point
    w.u32(optional + 28, kGameImageBase);
    w.u32(optional + 32, kSectionAlignment);
    w.u32(optional + 36, kFileAlignment);
    // The resource section fills only 0x200 bytes but takes a whole page when loaded.
    w.u32(optional + 56, kResourceRva + kSectionAlignment);    // size of the image
    w.u32(optional + 60, kHeadersSize);
    w.u16(optional + 68, 3);                                    // a console program
    w.u32(optional + 92, 16);                                   // data directories
    // Data directory 2 is the resource one, 8 bytes an entry. Without a version it stays zero,
    // though .rsrc is still listed as a section.
    if (image.version) {
        w.u32(optional + 96 + 2 * 8, kResourceRva);
        w.u32(optional + 96 + 2 * 8 + 4, kResourceSize);
    }
    section(w, 0, ".text", kTextRva, kTextSize, kTextRaw, image.textIsCode ? kCode : kData);
    section(w, 1, ".data", kDataRva, kDataSize, kDataRaw, kData);
    section(w, 2, ".rsrc", kResourceRva, kResourceSize, kResourceRaw, kResourceData);

    w.u8(kTextRaw, 0xC3);  // ret: what every call goes to
    // With no offsets for the build the sites keep their zero bytes, which the checker reports as
    // opcode 00.
    if (const HostOffsets* offsets = hostOffsetsOf(image.sitesOf)) {
        for (int i = 0; i < kCallSiteCount; ++i) {
            const std::uint32_t site = offsets->callSites[i];
            const std::uint32_t target = i == image.callIntoDataAt ? kDataRva : kTextRva;
            // Site 0x21601 lies at file offset 0x20A01. A jump has the same length and
            // displacement form, so only the opcode changes.
            w.u8(kTextRaw + site - kTextRva, i == image.jumpAt ? 0xE9 : kCallRel32);
            // Relative to the end of the call; targets behind it rely on unsigned wrap-around to
            // give the negative displacement.
            w.u32(kTextRaw + site - kTextRva + 1, target - (site + static_cast<std::uint32_t>(kCallLength)));
        }
    }
    if (image.version) versionResource(w, *image.version, image.resourceLoops);
    return bytes;
}
