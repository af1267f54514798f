/*
 * Judges from an executable's bytes alone whether the plug-in would run in it. checkGameExecutable
 * parses the bytes, reads the file version, matches it to a supported build and then examines that
 * build's call sites through a FileView, which answers questions about loaded addresses from the
 * file's contents. A file that cannot be followed ends with status 2, an unsuitable version or
 * call site with 1, and a full pass with 0.
 */
#include "check/verdict.h"

#include <optional>
#include <variant>

#include <fmt/format.h>

#include "host/call_site_rule.h"
#include "host/file_version_info.h"
#include "host/host_builds.h"
#include "check/pe_file.h"

namespace {

constexpr std::uint8_t kJmpRel32 = 0xE9;
constexpr const char* kRuns = "the plug-in will run the taxi job in this game";
constexpr const char* kInert = "the plug-in will load and stay inert: ";

// The executable as its file holds it, for the call-site rule: code is what
// lies in an executable section, and a site's bytes must be in the file.
struct FileView {
    // Held by reference, so the PeFile must outlive the view.
    const PeFile& file;

    // With an image base of 0x400000, address 0x401000 gives 0x1000. For an address below the base
    // the subtraction wraps, but the next line discards that value before it is used.
    std::optional<std::uint32_t> rvaOf(std::uintptr_t address) const {
        const std::uint64_t rva = std::uint64_t{address} - file.imageBase;
        if (address < file.imageBase || rva >= file.sizeOfImage) return std::nullopt;
        return static_cast<std::uint32_t>(rva);
    }
    // The first and last byte must fall in the same executable section, and the whole range must
    // be in the file.
    bool isImageCode(std::uintptr_t address, std::uintptr_t size) const {
        const auto rva = rvaOf(address);
        const PeSection* section = rva ? sectionAt(file, *rva) : nullptr;
        return section != nullptr && section->executable() &&
               fileOffsetOf(file, *rva, static_cast<std::uint32_t>(size)).has_value() &&
               sectionAt(file, *rva + static_cast<std::uint32_t>(size) - 1) == section;
    }
    // Looser than isImageCode: the section's flags decide, and the byte itself need not be in the
    // file.
    bool isCode(std::uintptr_t address) const {
        const auto rva = rvaOf(address);
        const PeSection* section = rva ? sectionAt(file, *rva) : nullptr;
        return section != nullptr && section->executable();
    }
    // Dereferences both lookups unchecked, so the address must be known to have its byte in the
    // file; displacementAt needs the same for 4 bytes.
    std::uint8_t byteAt(std::uintptr_t address) const { return file.bytes[*fileOffsetOf(file, *rvaOf(address), 1)]; }
    std::int32_t displacementAt(std::uintptr_t address) const {
        const std::uint32_t at = *fileOffsetOf(file, *rvaOf(address), 4);
        // The top byte is cast before its shift, because as an int a value of 0x80 or more would
        // reach the sign bit. The result is signed: FB FF FF FF is -5, a call backwards.
        const std::uint32_t value = file.bytes[at] | file.bytes[at + 1] << 8 | file.bytes[at + 2] << 16 |
                                    static_cast<std::uint32_t>(file.bytes[at + 3]) << 24;
        return static_cast<std::int32_t>(value);
    }
};

std::string versionText(const FileVersion& v) { return fmt::format("{}.{}.{}.{}", v[0], v[1], v[2], v[3]); }

// Every supported build's version, as in "1.0.7.0 or 1.0.8.0".
std::string supportedVersionsText() {
    std::string text;
    for (HostBuild build = 1; build <= kHostBuildCount; ++build) {
        const char* joint = build == 1 ? "" : build == kHostBuildCount ? " or " : ", ";
        text += joint + versionText(kHostBuilds[build - 1].fileVersion);
    }
    return text;
}

// "site 8 (game start)"
std::string siteText(int site) { return fmt::format("site {} ({})", site + 1, kCallSites[site].name); }

// One site: its line, and the reason it stops the plug-in, if it does.
struct SiteFinding {
    std::string line;
    // Empty when the site passes.
    std::string reason;
};

// Puts judgeCallSite's state into words. The state for a site outside the code has to be handled
// first, since there may be no bytes in the file to show for it.
SiteFinding examineSite(const FileView& view, HostBuild build, int index) {
    const std::uintptr_t site = hostSiteAddressFor(build, view.file.imageBase, index);
    const std::uint32_t offset = static_cast<std::uint32_t>(site - view.file.imageBase);
    const std::string name = siteText(index);
    const std::string where = fmt::format("{} at +{:#x}", name, offset);
    const CallSiteState state = judgeCallSite(site, view);
    if (state == CallSiteState::notImageCode) {
        return {where + ": not in the executable's code", name + " is not in the executable's code"};
    }
    std::string bytes;
    for (std::uintptr_t i = 0; i < kCallLength; ++i) bytes += fmt::format("{}{:02X}", i == 0 ? "" : " ", view.byteAt(site + i));
    const std::uint8_t opcode = view.byteAt(site);
    if (state == CallSiteState::notACall) {
        const std::string what = opcode == kJmpRel32 ? "a jump" : fmt::format("no call (opcode {:02X})", opcode);
        return {fmt::format("{}: {}, {}", where, bytes, what),
                fmt::format("{} holds {} where this build has a call", name, what)};
    }
    // The displacement follows the one-byte opcode, hence the + 1.
    const std::uintptr_t target = callTargetOf(site, view.displacementAt(site + 1));
    const auto targetRva = view.rvaOf(target);
    const PeSection* section = targetRva ? sectionAt(view.file, *targetRva) : nullptr;
    // A target outside the image has no RVA and so no section to name.
    const std::string into = section != nullptr ? "section " + section->name : "no section of the executable";
    if (state == CallSiteState::targetNotCode) {
        return {fmt::format("{}: {}, a call into {}, which is not code", where, bytes, into),
                fmt::format("{} calls into {}, which is not code", name, into)};
    }
    return {fmt::format("{}: {}, a call to code in {}", where, bytes, into), ""};
}

}  // namespace

Verdict checkGameExecutable(std::vector<std::uint8_t> bytes) {
    auto read = readPeFile(std::move(bytes));
    if (const auto* problem = std::get_if<PeProblem>(&read)) return {2, {}, problem->sentence};
    // Refers into `read`, which therefore has to stay alive and unchanged until the sites are
    // examined.
    const PeFile& file = std::get<PeFile>(read);
    Verdict verdict;
    const VersionResource resource = readVersionResource(file);
    // A damaged resource directory means the file cannot be judged, so the status is 2; one that
    // merely lacks a version is a finding about the game and gives 1.
    if (const auto* problem = std::get_if<PeProblem>(&resource)) return {2, {}, problem->sentence};
    if (std::holds_alternative<NoVersionResource>(resource)) {
        verdict.lines.push_back("file version: none (no version resource)");
        return {1, verdict.lines, std::string(kInert) + "the executable has no version resource"};
    }
    const FileVersion& version = std::get<FileVersion>(resource);
    const HostBuild build = hostBuildFor(hostVersionOf(version));
    if (build == kUnsupportedBuild) {
        verdict.lines.push_back(fmt::format("file version: {}, not a supported build", versionText(version)));
        return {1, verdict.lines,
                fmt::format("{}file version {} is not a supported build ({})", kInert, versionText(version),
                            supportedVersionsText())};
    }
    verdict.lines.push_back(
        fmt::format("file version: {}, the supported build {}", versionText(version), hostVersionOf(version)));
    const FileView view{file};
    std::string firstReason;
    // The loop goes on after a failing site so that the lines cover every site, while the closing
    // sentence gives only the first reason.
    for (int i = 0; i < kCallSiteCount; ++i) {
        SiteFinding finding = examineSite(view, build, i);
        verdict.lines.push_back(std::move(finding.line));
        if (firstReason.empty()) firstReason = std::move(finding.reason);
    }
    if (!firstReason.empty()) return {1, verdict.lines, kInert + firstReason};
    return {0, verdict.lines, kRuns};
}
