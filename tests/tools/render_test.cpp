// voruvoz-render on a small trace: a PNG of the asked size per frame, and the
// overview sheet; a broken trace is refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "trace/draw_trace.h"

namespace {

namespace fs = std::filesystem;

// Runs the renderer as a separate process on traces written to a temporary directory, and judges
// it by its exit status and the sizes stored in the PNG files. The fixture makes the directory
// before a test and removes it after; render builds the shell command, and pngSize reads back the
// result. The pixels themselves are not compared.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size in a PNG's header chunk, or 0 x 0 when the file is no PNG.
PngSize pngSize(const fs::path& path) {
    constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(path, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length and 4 of chunk type put the width at byte 16 and the
    // height at byte 20, so 24 bytes are enough.
    std::array<unsigned char, 24> head{};
    // A missing or shorter file fails this read and counts as 0 x 0, so the size checks fail
    // instead of comparing leftovers.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return {};
    // PNG stores numbers with the high byte first: 00 00 01 40 is 320.
    const auto big = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               head[at + 3];
    };
    return {big(16), big(20)};
}

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("voruvoz-render-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int render(const fs::path& trace, const std::string& extra = "") {
        // The quotes keep a path with spaces in one piece, while extra stays unquoted so that the
        // shell splits it into the option and its value.
        const std::string command = std::string(VORUVOZ_RENDER) + " '" + trace.string() + "' '" +
                                    (dir / "out").string() + "' " + extra + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }

    fs::path dir;
};

TEST_F(Render, DrawsEachFrameAtTheAskedSizeAndTheOverview) {
    TraceFrame result;
    result.caption = "Fare completed!";
    result.rects = {{0.87f, 0.89f, 0.24f, 0.2f, {0, 0, 0, 182}}};
    result.texts = {{0.76f, 0.81f, 0.3f, 0.3f, {255, 235, 59, 255}, "Fare completed!"}};
    TraceFrame idle;
    idle.caption = "job idle: no panel";
    const fs::path trace = dir / "day.trace";
    {
        // The stream lives in its own block, so it is flushed and closed before the renderer opens
        // the file.
        std::ofstream out(trace, std::ios::binary);
        writeTraceHeader(out, "small");
        writeTraceFrame(out, result);
        writeTraceFrame(out, idle);
    }

    ASSERT_EQ(render(trace, "--size 320x180"), 0);
    const PngSize first = pngSize(dir / "out" / "01-fare-completed.png");
    EXPECT_EQ(first.width, 320u);
    EXPECT_EQ(first.height, 180u);
    // The colon and the space after it make one hyphen, not two.
    const PngSize second = pngSize(dir / "out" / "02-job-idle-no-panel.png");
    EXPECT_EQ(second.width, 320u);
    EXPECT_EQ(second.height, 180u);
    EXPECT_GT(pngSize(dir / "out" / "day-overview.png").width, 320u);

    ASSERT_EQ(render(trace), 0);
    EXPECT_EQ(pngSize(dir / "out" / "01-fare-completed.png").width, 1280u) << "the default screen is 1280x720";
    EXPECT_EQ(pngSize(dir / "out" / "01-fare-completed.png").height, 720u);
}

TEST_F(Render, RefusesABrokenTraceAndABadSize) {
    const fs::path broken = dir / "broken.trace";
    // The unnamed stream closes at the end of the statement, before the renderer runs. The nan is
    // what makes this trace unreadable.
    std::ofstream(broken) << "voruvoz-draw-trace 1\ntitle t\nframe 0 0 a\ntext 0 0 nan 1 0 0 0 255 x\nend\n";
    EXPECT_NE(render(broken), 0);
    EXPECT_FALSE(fs::exists(dir / "out" / "day-overview.png"));

    const fs::path empty = dir / "empty.trace";
    std::ofstream(empty) << "voruvoz-draw-trace 1\ntitle t\n";
    // A zero side, a missing height, a side above the limit and no digits at all: parseSize
    // refuses them, and the program exits before it opens the trace.
    for (const char* size : {"--size 0x180", "--size 320", "--size 320x99999", "--size x"}) {
        EXPECT_NE(render(empty, size), 0) << size;
    }
}

}  // namespace
