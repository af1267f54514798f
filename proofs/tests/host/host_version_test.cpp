// Reading the host build from its file version, the table of builds, and
// per-build addresses.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/file_version_info.h"
#include "host/host_builds.h"

namespace {

struct VersionCase {
    std::uint16_t parts[4];
    HostVersion joined;
    HostBuild build;  // 0 unsupported, 1 the 1070 build, 2 the 1080 build
};

TEST(HostVersion, JoinsTheDecimalPartsAndPicksTheBuild) {
    const VersionCase cases[] = {
        {{1, 0, 7, 0}, 1070, 1},
        {{1, 0, 8, 0}, 1080, 2},
        {{1, 0, 8, 1}, 1081, kUnsupportedBuild},
        {{0, 10, 7, 0}, 1070, 1},  // "01070": the join has no separators
        {{1, 0, 70, 0}, 10700, kUnsupportedBuild},
        {{0, 0, 0, 0}, 0, kUnsupportedBuild},
        {{2, 147, 483, 647}, 2147483647, kUnsupportedBuild},  // the largest join that fits
        {{2, 147, 483, 648}, 0, kUnsupportedBuild},           // one past it: unreadable
        {{65535, 65535, 65535, 65535}, 0, kUnsupportedBuild},
    };
    for (const VersionCase& c : cases) {
        const HostVersion joined = joinVersionParts(c.parts[0], c.parts[1], c.parts[2], c.parts[3]);
        EXPECT_EQ(joined, c.joined) << c.parts[0] << '.' << c.parts[1] << '.' << c.parts[2] << '.' << c.parts[3];
        EXPECT_EQ(hostBuildFor(joined), c.build) << joined;
    }
}

// A table is taken only when every version is readable and tells its
// build apart from the others, also once joined.
TEST(HostVersion, VersionsMustTellTheBuildsApart) {
    const HostOffsets none{};
    struct TableCase {
        const char* what;
        std::vector<HostBuildRow> rows;
        bool apart;
    };
    const TableCase cases[] = {
        {"two builds", {{{1, 0, 7, 0}, none}, {{1, 0, 8, 0}, none}}, true},
        {"the same version twice", {{{1, 0, 7, 0}, none}, {{1, 0, 8, 0}, none}, {{1, 0, 7, 0}, none}}, false},
        {"two versions that join alike", {{{1, 0, 7, 0}, none}, {{0, 10, 7, 0}, none}}, false},
        {"an unreadable version", {{{1, 0, 7, 0}, none}, {{0, 0, 0, 0}, none}}, false},
        {"a version beyond the join", {{{65535, 65535, 65535, 65535}, none}}, false},
    };
    for (const TableCase& c : cases) EXPECT_EQ(versionsTellBuildsApart(c.rows), c.apart) << c.what;
}

TEST(HostVersion, AddressIsTheImageBasePlusTheRunningBuildsOffset) {
    constexpr std::uintptr_t base = 0x00400000;
    constexpr auto lookup = &HostOffsets::hostNativeLookup;
    EXPECT_EQ(hostAddressFor(1, base, lookup), base + 0x1A76D0);
    EXPECT_EQ(hostAddressFor(2, base, lookup), base + 0x226AF0);
    EXPECT_EQ(hostAddressFor(kUnsupportedBuild, base, lookup), 0u);
    EXPECT_EQ(hostAddressFor(kHostBuildCount + 1, base, lookup), 0u);  // no such build
    EXPECT_EQ(hostAddressFor(-1, base, lookup), 0u);
    EXPECT_EQ(hostAddressFor(2, base, &HostOffsets::hostTimeMs), base + 0xCFCB6C);
    EXPECT_EQ(hostSiteAddressFor(1, base, 7), base + 0x3B2E27);
    EXPECT_EQ(hostSiteAddressFor(2, base, 0), base + 0x95141);
    EXPECT_EQ(hostSiteAddressFor(kUnsupportedBuild, base, 0), 0u);
    EXPECT_EQ(hostSiteAddressFor(kHostBuildCount + 1, base, 0), 0u);
}

// A VS_FIXEDFILEINFO with its signature and the file version 1.0.7.0.
std::array<std::uint8_t, kFixedFileInfoSize> fixedInfoOf1070() {
    std::array<std::uint8_t, kFixedFileInfoSize> block{};
    const std::uint32_t words[] = {kFixedFileInfoSignature, 0x10000, 0x00010000, 0x00070000};
    for (std::size_t w = 0; w < std::size(words); ++w) {
        for (std::size_t b = 0; b < 4; ++b) block[4 * w + b] = static_cast<std::uint8_t>(words[w] >> (8 * b));
    }
    return block;
}

// The fixed part of a version resource that is missing, too short or
// without its signature reads as no version.
TEST(FileVersionInfo, ReadsTheVersionOnlyFromAWholeSignedBlock) {
    const auto block = fixedInfoOf1070();
    auto unsignedBlock = block;
    unsignedBlock[0] ^= 0xFF;
    struct Case {
        const char* what;
        const std::uint8_t* bytes;
        std::size_t size;
        std::optional<FileVersion> version;
    };
    const Case cases[] = {
        {"whole and signed", block.data(), block.size(), FileVersion{1, 0, 7, 0}},
        {"no block", nullptr, block.size(), std::nullopt},
        {"empty", block.data(), 0, std::nullopt},
        {"one byte short", block.data(), block.size() - 1, std::nullopt},
        {"without its signature", unsignedBlock.data(), unsignedBlock.size(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(fixedFileVersion(c.bytes, c.size), c.version) << c.what;
}

}  // namespace
