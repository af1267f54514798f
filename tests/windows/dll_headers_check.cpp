// check-dll-headers: reads voruvoz.dll as a file, natively, and checks what
// its headers promise the process that loads it:
//   - a 32-bit x86 DLL with no exported functions;
//   - imports from the system's own DLLs only (no runtime DLL of the
//     compiler, which a player's machine does not have);
//   - no IMAGE_DLLCHARACTERISTICS_NO_SEH: with it the system would refuse to
//     call the lookup guard's exception handler;
//   - no section that is both writable and executable.
// Prints one line per check and "checks <n> failed <k>"; exits 1 when a
// check failed or the file is not a PE image it can read.
//
//   check-dll-headers <voruvoz.dll>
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
constexpr std::uint16_t kOptionalMagicPe32 = 0x010B;
constexpr std::uint16_t kNoSeh = 0x0400;               // IMAGE_DLLCHARACTERISTICS_NO_SEH
constexpr std::uint32_t kSectionExecutable = 0x20000000;
constexpr std::uint32_t kSectionWritable = 0x80000000;
constexpr std::uint32_t kFileHeaderSize = 20;
constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr std::uint32_t kImportDescriptorSize = 20;
constexpr int kExportDirectory = 0;
constexpr int kImportDirectory = 1;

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

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool run(const char* path) {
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

    // Exports: no directory, or one that names and numbers nothing.
    const auto [exportRva, exportSize] = directory(kExportDirectory);
    std::uint32_t exported = 0;
    if (exportSize != 0) {
        const auto at = image.fileOffset(exportRva);
        exported = at ? image.read(*at + 20, 4).value_or(1) + image.read(*at + 24, 4).value_or(1) : 1;
    }
    expect("no exported functions", exported == 0, std::to_string(exported) + " functions and names exported");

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
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <voruvoz.dll>\n", argv[0]);
        return 2;
    }
    if (!run(argv[1])) return 1;
    std::printf("checks %d failed %d\n", checked, failed);
    return failed == 0 ? 0 : 1;
}
