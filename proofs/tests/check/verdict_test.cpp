// voruvoz-check's answers on game executables made for the purpose: the
// builds the plug-in runs in, the ones it stays inert in, and files that are
// not a game's executable at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testhost/host_layouts.h"
#include "tests/check/game_image.h"
#include "check/verdict.h"

namespace {

constexpr const char* kRuns = "the plug-in will run the taxi job in this game";
constexpr const char* kInert = "the plug-in will load and stay inert: ";
constexpr HostBuild kBuild1070 = 1;  // the builds as the plug-in's table numbers them
constexpr HostBuild kBuild1080 = 2;

void putU32(std::vector<std::uint8_t>& bytes, std::uint32_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct AnswerCase {
    const char* name;
    GameImage image;
    int exitStatus;
    std::string sentence;
};

// Each as the plug-in itself decides when it loads into the matching
// replacement host (testhost-1070, -1080, -1081, -noversion and
// --site-not-a-call in the Wine tests): the same version rule, build table
// and call-site rule decide here. The supported builds an unsupported
// version is told of are the replacement host's, whose table is its own.
class CheckAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(CheckAnswers, AreThePlugInsOwn) {
    const AnswerCase& c = GetParam();
    const Verdict verdict = checkGameExecutable(makeGameImage(c.image));
    EXPECT_EQ(verdict.exitStatus, c.exitStatus);
    EXPECT_EQ(verdict.sentence, c.sentence);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, CheckAnswers,
    testing::Values(
        AnswerCase{"build1070", {}, 0, kRuns},
        AnswerCase{"build1080", {FileVersion{1, 0, 8, 0}, kBuild1080}, 0, kRuns},
        // The version's parts are joined without separators, so 0.10.7.0 reads 1070 too.
        AnswerCase{"join0_10_7_0", {FileVersion{0, 10, 7, 0}, kBuild1070}, 0, kRuns},
        AnswerCase{"version1081", {FileVersion{1, 0, 8, 1}, kBuild1080}, 1,
                   std::string(kInert) + "file version 1.0.8.1 is not a supported build (" + layoutVersionsText() +
                       ")"},
        AnswerCase{"noVersion", {std::nullopt}, 1, std::string(kInert) + "the executable has no version resource"},
        AnswerCase{"siteNotACall", {FileVersion{1, 0, 7, 0}, kBuild1070, 7}, 1,
                   std::string(kInert) + "site 8 (game start) holds a jump where this build has a call"},
        AnswerCase{"callIntoData", {FileVersion{1, 0, 7, 0}, kBuild1070, -1, 2}, 1,
                   std::string(kInert) + "site 3 (before hook 3) calls into section .data, which is not code"},
        AnswerCase{"zerosAtTheSites", {FileVersion{1, 0, 7, 0}, kUnsupportedBuild}, 1,
                   std::string(kInert) + "site 1 (frame) holds no call (opcode 00) where this build has a call"},
        AnswerCase{"otherBuildsLayout", {FileVersion{1, 0, 7, 0}, kBuild1080}, 1,
                   std::string(kInert) + "site 1 (frame) holds no call (opcode 00) where this build has a call"},
        AnswerCase{"sitesInData", {.textIsCode = false}, 1,
                   std::string(kInert) + "site 1 (frame) is not in the executable's code"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST(CheckFindings, NameTheVersionAndEachSiteWithItsBytesAndTargetSection) {
    const Verdict verdict = checkGameExecutable(makeGameImage({}));
    ASSERT_EQ(verdict.lines.size(), 9u);
    EXPECT_EQ(verdict.lines[0], "file version: 1.0.7.0, the supported build 1070");
    // Site 1 at 0x21601 calls the ret at 0x1000: displacement 0x1000 - 0x21606.
    EXPECT_EQ(verdict.lines[1], "site 1 (frame) at +0x21601: E8 FA F9 FD FF, a call to code in section .text");
    EXPECT_EQ(verdict.lines[8].substr(0, 32), "site 8 (game start) at +0x3b2e27");
}

struct DamagedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string sentenceStart;
};

std::vector<std::uint8_t> truncated(std::uint32_t size) {
    std::vector<std::uint8_t> bytes = makeGameImage({});
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> damaged(void (*damage)(std::vector<std::uint8_t>&)) {
    std::vector<std::uint8_t> bytes = makeGameImage({});
    damage(bytes);
    return bytes;
}

// Files a player may hand over that are no game executable: each answered
// with status 2 and one sentence, never a crash or a read past the end.
TEST(CheckDamagedFiles, AreAnsweredWithStatusTwoAndOneSentence) {
    const std::string cut = "the file ends inside its headers";
    const std::string notWindows = "this is not a Windows executable";
    const DamagedCase cases[] = {
        {"empty", {}, notWindows},
        {"not an executable", {'h', 'e', 'l', 'l', 'o'}, notWindows},
        {"only MZ", truncated(2), cut},
        {"cut inside the DOS header", truncated(kDosHeaderEnd - 4), cut},
        {"cut at the end of the DOS header", truncated(kDosHeaderEnd), cut},
        {"cut after the PE signature", truncated(kDosHeaderEnd + 4), cut},
        {"cut inside the file header", truncated(kFileHeaderEnd - 2), cut},
        {"cut at the end of the file header", truncated(kFileHeaderEnd), cut},
        {"cut inside the optional header", truncated(kFileHeaderEnd + 60), cut},
        {"cut at the end of the optional header", truncated(kOptionalHeaderEnd), cut},
        {"cut inside the section table", truncated(kOptionalHeaderEnd + 50), cut},
        {"cut at the end of the section table", truncated(kSectionTableEnd), "section 1 (.text) lies past the end"},
        {"cut inside the code", truncated(0x10000), "section 1 (.text) lies past the end"},
        {"no PE header", damaged([](auto& b) { putU32(b, kDosHeaderEnd, 0x12345678); }), notWindows},
        {"PE header past the end", damaged([](auto& b) { putU32(b, 0x3C, 0xFFFFFFF0); }), cut},
        {"a 64-bit executable", makeGameImage({.machine = 0x8664}), "this is a 64-bit executable"},
        {"another processor", makeGameImage({.machine = 0x01C0}), "this is not a 32-bit x86 executable"},
        {"a section past the end", damaged([](auto& b) { putU32(b, kFirstSectionRawSizeAt, 0x7FFFFFFF); }),
         "section 1 (.text) lies past the end"},
        {"a resource directory that loops", makeGameImage({.resourceLoops = true}),
         "its resource directory loops back on itself"},
    };
    for (const DamagedCase& c : cases) {
        const Verdict verdict = checkGameExecutable(c.bytes);
        EXPECT_EQ(verdict.exitStatus, 2) << c.name;
        EXPECT_EQ(verdict.sentence.rfind(c.sentenceStart, 0), 0u) << c.name << ": " << verdict.sentence;
        EXPECT_EQ(verdict.sentence.find('\n'), std::string::npos) << c.name;
        EXPECT_TRUE(verdict.lines.empty()) << c.name;
    }
}

}  // namespace
