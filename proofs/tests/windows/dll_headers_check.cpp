// check-dll-headers: reads voruvoz.dll as a file, natively, and checks what
// its headers promise the process that loads it:
//   - a 32-bit x86 DLL that exports nothing;
//   - loadable at any base (a relocation table, DYNAMIC_BASE) and with data
//     that is never run as code (NX_COMPAT);
//   - imports from the system's own DLLs only (no runtime DLL of the
//     compiler, which a player's machine does not have);
//   - no IMAGE_DLLCHARACTERISTICS_NO_SEH: with it the system would refuse to
//     call the lookup guard's exception handler;
//   - no section that is both writable and executable;
//   - a version resource whose file and product versions are the build's.
// Prints one line per check and "checks <n> failed <k>"; exits 1 when a
// check failed or the file is not a PE image it can read.
//
//   check-dll-headers <voruvoz.dll> <version, as 1.2.3>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The PE format, as far as it is read here (offsets in bytes).
constexpr std::uint32_t kPeHeaderOffsetAt = 0x3C;     // e_lfanew in the DOS header
constexpr std::uint32_t kPeSignature = 0x00004550;    // "PE\0\0"
constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kFileIsDll = 0x2000;
constexpr std::uint16_t kRelocationsStripped = 0x0001;
constexpr std::uint16_t kOptionalMagicPe32 = 0x010B;
constexpr std::uint16_t kNoSeh = 0x0400;               // IMAGE_DLLCHARACTERISTICS_NO_SEH
constexpr std::uint16_t kDynamicBase = 0x0040;         // IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE
constexpr std::uint16_t kNxCompatible = 0x0100;        // IMAGE_DLLCHARACTERISTICS_NX_COMPAT
constexpr std::uint32_t kSectionExecutable = 0x20000000;
constexpr std::uint32_t kSectionWritable = 0x80000000;
constexpr std::uint32_t kFileHeaderSize = 20;
constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr std::uint32_t kImportDescriptorSize = 20;
constexpr int kExportDirectory = 0;
constexpr int kImportDirectory = 1;
constexpr int kResourceDirectory = 2;
constexpr int kRelocationDirectory = 5;
constexpr std::uint32_t kResourceTypeVersion = 16;    // RT_VERSION
constexpr std::uint32_t kResourceSubdirectory = 0x80000000;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// The system DLLs the plug-in may import from: a new one is a decision.
const char* const kSystemDlls[] = {"kernel32.dll", "msvcrt.dll", "version.dll"};

struct Section {
    std::string name;
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
    std::uint32_t characteristics;
};

struct Image {
    std::vector<std::uint8_t> bytes;
    std::vector<Section> sections;

    std::optional<std::uint32_t> read(std::uint32_t at, int size) const {
        if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(size)) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::uint32_t>(i)];
        return value;
    }
    // Where a relative virtual address lies in the file.
    std::optional<std::uint32_t> fileOffset(std::uint32_t rva) const {
        for (const Section& s : sections) {
            if (rva >= s.virtualAddress && rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize)) {
                return s.rawOffset + (rva - s.virtualAddress);
            }
        }
        return std::nullopt;
    }
    std::optional<std::string> text(std::uint32_t rva) const {
        const auto at = fileOffset(rva);
        if (!at) return std::nullopt;
        std::string s;
        for (std::uint32_t i = *at; i < bytes.size() && bytes[i] != 0; ++i) s.push_back(static_cast<char>(bytes[i]));
        return s;
    }
};

int checked = 0;
int failed = 0;

void expect(const char* name, bool holds, const std::string& failure = {}) {
    ++checked;
    if (holds) {
        std::printf("check %s pass 1\n", name);
    } else {
        ++failed;
        std::printf("check %s FAIL 1/1: %s\n", name, failure.c_str());
    }
}

// The version resource's fixed file information: the file version and the
// product version, each as four 16-bit parts.
struct FixedVersions {
    std::uint64_t file;
    std::uint64_t product;
};

// Follows the resource tree type -> name -> language to the first version
// resource and finds its VS_FIXEDFILEINFO.
std::optional<FixedVersions> versionResource(const Image& image, std::uint32_t resourceRva) {
    const auto root = image.fileOffset(resourceRva);
    if (!root) return std::nullopt;
    // The entry of `directory` (a file offset) with `id`, or its first when
    // `id` is empty; the offset it points at, relative to the root.
    const auto entry = [&](std::uint32_t directory, std::optional<std::uint32_t> id) -> std::optional<std::uint32_t> {
        const auto named = image.read(directory + 12, 2);
        const auto numbered = image.read(directory + 14, 2);
        if (!named || !numbered) return std::nullopt;
        for (std::uint32_t i = 0; i < *named + *numbered; ++i) {
            const auto name = image.read(directory + 16 + 8 * i, 4);
            const auto target = image.read(directory + 20 + 8 * i, 4);
            if (!name || !target) return std::nullopt;
            if (!id || (i >= *named && *name == *id)) return *target;
        }
        return std::nullopt;
    };
    // Type, then name, then language: two subdirectories, then the leaf.
    std::uint32_t at = *root;
    std::optional<std::uint32_t> id = kResourceTypeVersion;
    for (int level = 0; level < 2; ++level, id.reset()) {
        const auto target = entry(at, id);
        if (!target || (*target & kResourceSubdirectory) == 0) return std::nullopt;
        at = *root + (*target & ~kResourceSubdirectory);
    }
    const auto leaf = entry(at, std::nullopt);
    if (!leaf || (*leaf & kResourceSubdirectory) != 0) return std::nullopt;
    const auto dataRva = image.read(*root + *leaf, 4);
    const auto dataSize = image.read(*root + *leaf + 4, 4);
    const auto data = dataRva ? image.fileOffset(*dataRva) : std::nullopt;
    if (!data || !dataSize) return std::nullopt;
    // VS_VERSIONINFO: a header and the key "VS_VERSION_INFO", then the
    // fixed information on a 4-byte boundary.
    for (std::uint32_t at4 = *data; at4 + 24 <= *data + *dataSize; at4 += 4) {
        if (image.read(at4, 4) != kFixedFileInfoSignature) continue;
        const auto part = [&](std::uint32_t offset) {
            return static_cast<std::uint64_t>(image.read(at4 + offset, 4).value_or(0));
        };
        return FixedVersions{part(8) << 32 | part(12), part(16) << 32 | part(20)};
    }
    return std::nullopt;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string versionText(std::uint64_t version) {
    return std::to_string(version >> 48) + "." + std::to_string((version >> 32) & 0xFFFF) + "." +
           std::to_string((version >> 16) & 0xFFFF) + "." + std::to_string(version & 0xFFFF);
}

// "1.2.3" as the four parts of a fixed version, 1.2.3.0.
std::optional<std::uint64_t> parseVersion(const char* text) {
    unsigned major = 0, minor = 0, patch = 0;
    char end = 0;
    if (std::sscanf(text, "%u.%u.%u%c", &major, &minor, &patch, &end) != 3 || major > 0xFFFF || minor > 0xFFFF ||
        patch > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(major) << 48 | static_cast<std::uint64_t>(minor) << 32 |
           static_cast<std::uint64_t>(patch) << 16;
}

bool run(const char* path, std::uint64_t buildVersion) {
    std::ifstream file(path, std::ios::binary);
    Image image;
    image.bytes.assign(std::istreambuf_iterator<char>(file), {});
    const auto pe = image.read(kPeHeaderOffsetAt, 4);
    if (image.bytes.size() < 2 || image.bytes[0] != 'M' || image.bytes[1] != 'Z' || !pe ||
        image.read(*pe, 4) != kPeSignature) {
        std::printf("%s: not a PE image\n", path);
        return false;
    }
    const std::uint32_t fileHeader = *pe + 4;
    const std::uint32_t optional = fileHeader + kFileHeaderSize;
    const auto machine = image.read(fileHeader, 2);
    const auto sectionCount = image.read(fileHeader + 2, 2);
    const auto optionalSize = image.read(fileHeader + 16, 2);
    const auto characteristics = image.read(fileHeader + 18, 2);
    const auto magic = image.read(optional, 2);
    const auto dllCharacteristics = image.read(optional + 70, 2);
    const auto directoryCount = image.read(optional + 92, 4);
    if (!sectionCount || !optionalSize || !characteristics || !dllCharacteristics || !directoryCount) {
        std::printf("%s: headers cut short\n", path);
        return false;
    }
    expect("a 32-bit x86 DLL", machine == kMachineI386 && magic == kOptionalMagicPe32 && (*characteristics & kFileIsDll),
           "machine, optional header or DLL flag differ");
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
        const std::uint32_t at = optional + *optionalSize + i * kSectionHeaderSize;
        if (at + kSectionHeaderSize > image.bytes.size()) break;
        Section s;
        for (std::uint32_t c = 0; c < 8 && image.bytes[at + c] != 0; ++c) s.name.push_back(static_cast<char>(image.bytes[at + c]));
        s.virtualSize = *image.read(at + 8, 4);
        s.virtualAddress = *image.read(at + 12, 4);
        s.rawSize = *image.read(at + 16, 4);
        s.rawOffset = *image.read(at + 20, 4);
        s.characteristics = *image.read(at + 36, 4);
        image.sections.push_back(s);
    }
    const auto directory = [&](int index) -> std::pair<std::uint32_t, std::uint32_t> {
        if (static_cast<std::uint32_t>(index) >= *directoryCount) return {0, 0};
        const std::uint32_t at = optional + 96 + 8 * static_cast<std::uint32_t>(index);
        return {image.read(at, 4).value_or(0), image.read(at + 4, 4).value_or(0)};
    };

    // GNU ld gives every DLL an export directory; the plug-in's must name
    // and number nothing (it holds only the DLL's own name).
    const auto [exportRva, exportSize] = directory(kExportDirectory);
    std::uint32_t exported = 0;
    if (exportSize != 0) {
        const auto at = image.fileOffset(exportRva);
        exported = at ? image.read(*at + 20, 4).value_or(1) + image.read(*at + 24, 4).value_or(1) : 1;
    }
    expect("an empty export table", exported == 0, std::to_string(exported) + " functions and names exported");

    const auto [relocationRva, relocationSize] = directory(kRelocationDirectory);
    expect("a relocation table: the DLL loads at any base",
           relocationRva != 0 && relocationSize != 0 && (*characteristics & kRelocationsStripped) == 0,
           "no relocations");
    expect("DYNAMIC_BASE and NX_COMPAT set",
           (*dllCharacteristics & kDynamicBase) != 0 && (*dllCharacteristics & kNxCompatible) != 0,
           "DLL characteristics " + std::to_string(*dllCharacteristics));

    // Imports: every DLL named by an import descriptor.
    const auto [importRva, importSize] = directory(kImportDirectory);
    std::vector<std::string> imports;
    bool importsRead = importSize == 0;
    if (const auto at = image.fileOffset(importRva); importSize != 0 && at) {
        for (std::uint32_t d = *at; d + kImportDescriptorSize <= image.bytes.size(); d += kImportDescriptorSize) {
            const auto nameRva = image.read(d + 12, 4);
            if (!nameRva || *nameRva == 0) {
                importsRead = true;
                break;
            }
            imports.push_back(lower(image.text(*nameRva).value_or("?")));
        }
    }
    std::string foreign;
    for (const std::string& dll : imports) {
        if (std::none_of(std::begin(kSystemDlls), std::end(kSystemDlls), [&](const char* s) { return dll == s; })) {
            foreign += (foreign.empty() ? "" : ", ") + dll;
        }
    }
    expect("imports come from the system's own DLLs only", importsRead && foreign.empty(),
           importsRead ? "imports from " + foreign : std::string("the import table cannot be read"));

    expect("the system may call the DLL's exception handlers (no NO_SEH flag)", (*dllCharacteristics & kNoSeh) == 0,
           "IMAGE_DLLCHARACTERISTICS_NO_SEH is set");

    std::string writableCode;
    for (const Section& s : image.sections) {
        if ((s.characteristics & kSectionExecutable) && (s.characteristics & kSectionWritable)) {
            writableCode += (writableCode.empty() ? "" : ", ") + s.name;
        }
    }
    expect("no section is both writable and executable", !image.sections.empty() && writableCode.empty(),
           image.sections.empty() ? std::string("no sections") : "writable code in " + writableCode);

    const auto [resourceRva, resourceSize] = directory(kResourceDirectory);
    const auto versions = resourceSize != 0 ? versionResource(image, resourceRva) : std::nullopt;
    const FixedVersions found = versions.value_or(FixedVersions{0, 0});
    expect("a version resource with the build's file and product version",
           versions && found.file == buildVersion && found.product == buildVersion,
           versions ? "file " + versionText(found.file) + ", product " + versionText(found.product) + ", the build's " +
                          versionText(buildVersion)
                    : std::string("no version resource"));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto buildVersion = argc == 3 ? parseVersion(argv[2]) : std::nullopt;
    if (!buildVersion) {
        std::fprintf(stderr, "usage: %s <voruvoz.dll> <version, as 1.2.3>\n", argv[0]);
        return 2;
    }
    if (!run(argv[1], *buildVersion)) return 1;
    std::printf("checks %d failed %d\n", checked, failed);
    return failed == 0 ? 0 : 1;
}
