// Reading the host build from its file version, and per-build addresses.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "host/file_version_info.h"
#include "host/host_version.h"

namespace {

struct VersionCase {
    std::uint16_t parts[4];
    HostVersion joined;
    HostBuild build;
};

TEST(HostVersion, JoinsTheDecimalPartsAndPicksTheBuild) {
    const VersionCase cases[] = {
        {{1, 0, 7, 0}, 1070, HostBuild::build1070},
        {{1, 0, 8, 0}, 1080, HostBuild::build1080},
        {{1, 0, 8, 1}, 1081, HostBuild::unsupported},
        {{0, 10, 7, 0}, 1070, HostBuild::build1070},  // "01070": the join has no separators
        {{1, 0, 70, 0}, 10700, HostBuild::unsupported},
        {{0, 0, 0, 0}, 0, HostBuild::unsupported},
        {{2, 147, 483, 647}, 2147483647, HostBuild::unsupported},  // the largest join that fits
        {{2, 147, 483, 648}, 0, HostBuild::unsupported},           // one past it: unreadable
        {{65535, 65535, 65535, 65535}, 0, HostBuild::unsupported},
    };
    for (const VersionCase& c : cases) {
        const HostVersion joined = joinVersionParts(c.parts[0], c.parts[1], c.parts[2], c.parts[3]);
        EXPECT_EQ(joined, c.joined) << c.parts[0] << '.' << c.parts[1] << '.' << c.parts[2] << '.' << c.parts[3];
        EXPECT_EQ(hostBuildFor(joined), c.build) << joined;
    }
}

TEST(HostVersion, AddressIsTheImageBasePlusTheRunningBuildsOffset) {
    constexpr HostOffsets lookup{0x1A76D0, 0x226AF0};
    constexpr std::uintptr_t base = 0x00400000;
    EXPECT_EQ(hostAddressFor(HostBuild::build1070, base, lookup), base + 0x1A76D0);
    EXPECT_EQ(hostAddressFor(HostBuild::build1080, base, lookup), base + 0x226AF0);
    EXPECT_EQ(hostAddressFor(HostBuild::unsupported, base, lookup), 0u);
    EXPECT_EQ(hostAddressFor(static_cast<HostBuild>(7), base, lookup), 0u);  // no such build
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
