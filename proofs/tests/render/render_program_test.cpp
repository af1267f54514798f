// voruvoz-render on a small trace: a PNG of the asked size per frame, and the
// overview sheet; the video and the preview as ffprobe sees them; a broken
// trace is refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include "trace/draw_trace.h"

namespace {

namespace fs = std::filesystem;

// The zero defaults stand for a missing or unreadable picture, so a size check on one fails
// instead of passing by chance.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size in a PNG's header chunk, or 0 x 0 when the file is no PNG.
PngSize pngSize(const fs::path& path) {
    constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(path, std::ios::binary);
    // Enough for the 8-byte signature, the header chunk's length and type at 4 bytes each, and
    // then width and height. A shorter file fails the read and gives 0 x 0.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return {};
    // PNG stores its numbers with the highest byte first, whatever the machine: the bytes 0, 0, 1,
    // 64 make 256 + 64 = 320.
    const auto big = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               head[at + 3];
    };
    return {big(16), big(20)};
}

// Gives each test an empty directory for its traces, the renderer's pictures and its printed
// output. A second render in the same test replaces the files said and error, so they must be read
// before the next run.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("voruvoz-render-test-" + std::to_string(::getpid()));
        // A run that was killed may have left a directory under the same id, and its old pictures
        // could satisfy the checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns what std::system gives, which is a wait status and not the exit code: 0 means
    // success, but any other value must be unpacked with WEXITSTATUS. The paths are quoted for the
    // shell, while extra is not, so that it splits into several arguments.
    int render(const fs::path& trace, const std::string& extra = "") {
        const std::string command = std::string(VORUVOZ_RENDER) + " '" + trace.string() + "' '" +
                                    (dir / "out").string() + "' " + extra + " >'" + (dir / "said").string() +
                                    "' 2>'" + (dir / "error").string() + "'";
        return std::system(command.c_str());
    }

    // What the renderer printed.
    std::string said() const {
        std::ifstream in(dir / "said");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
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
        // The inner block closes the stream, so the whole trace is on disk before the renderer
        // opens it.
        std::ofstream out(trace, std::ios::binary);
        writeTraceHeader(out, "small");
        writeTraceFrame(out, result);
        writeTraceFrame(out, idle);
    }

    ASSERT_EQ(render(trace, "--size 320x180"), 0);
    // The name is the frame's number and its caption in lower case, with a hyphen for each run of
    // other characters and none at the end.
    const PngSize first = pngSize(dir / "out" / "01-fare-completed.png");
    EXPECT_EQ(first.width, 320u);
    EXPECT_EQ(first.height, 180u);
    const PngSize second = pngSize(dir / "out" / "02-job-idle-no-panel.png");
    EXPECT_EQ(second.width, 320u);
    EXPECT_EQ(second.height, 180u);
    EXPECT_GT(pngSize(dir / "out" / "day-overview.png").width, 320u);

    // Writes into the same directory as before, so the 1280 wide picture has to replace the 320
    // wide one.
    ASSERT_EQ(render(trace), 0);
    EXPECT_EQ(pngSize(dir / "out" / "01-fare-completed.png").width, 1280u) << "the default screen is 1280x720";
    EXPECT_EQ(pngSize(dir / "out" / "01-fare-completed.png").height, 720u);
}

// ffprobe's view of a video's first stream: codec_name, width, height,
// r_frame_rate, nb_read_frames and the file's duration.
std::map<std::string, std::string> probe(const fs::path& video, const fs::path& report) {
    // Counting makes ffprobe decode the stream, so nb_read_frames is what can really be read and
    // not what the file's header claims. The output is plain key=value lines.
    const std::string command = "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                "stream=codec_name,width,height,r_frame_rate,nb_read_frames:format=duration "
                                "-of default=noprint_wrappers=1 '" +
                                video.string() + "' >'" + report.string() + "' 2>&1";
    std::map<std::string, std::string> found;
    // A failed probe gives an empty map; the at() calls in the test then throw and fail it.
    if (std::system(command.c_str()) != 0) return found;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        // Splits at the first equals sign and passes over lines without one, such as messages that
        // 2>&1 mixed in.
        if (const auto equals = line.find('='); equals != std::string::npos) {
            found[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return found;
}

// The frames the renderer says it wrote into a file.
int framesSaid(const std::string& said, const std::string& file) {
    std::smatch match;
    const std::regex wrote(file + ": wrote ([0-9]+) frames");
    // The -1 cannot match a real frame count, so a missing sentence fails the comparison.
    return std::regex_search(said, match, wrote) ? std::stoi(match[1]) : -1;
}

// Twelve seconds of a day on one street: a passenger found at 1 s and paid
// for at 4 s; played frames every 500 ms, every 33 ms around the payment.
void writeSmallDay(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    writeTraceHeader(out, "small day");
    writeTraceMap(out, {{{-500, 0, 500, 0}}, {{-500, -500, 500, 500, "Market Square"}}});
    writeTraceEvent(out, {1000, TraceEventKind::found, "passenger found: ped 7 is marked on the map"});
    writeTraceEvent(out, {4000, TraceEventKind::payment, "paid $8: fare $3.15 + tip $5"});
    TraceFrame previous;
    // The step is chosen at the end of the body, because it depends on how near the payment is.
    for (std::uint32_t ms = 0; ms <= 12000;) {
        TraceFrame frame;
        frame.elapsedMs = ms;
        // Moves 10 units a second, in keeping with its speed of 10: at 4000 ms it is at x 40,
        // level with the passenger, just when the fare is paid.
        frame.world.taxi = TraceTaxi{static_cast<float>(ms) / 100.0f, 0, -90, 10, false};
        frame.world.peds = {{7, 40, -6, 0, TracePedState::kept, kTraceNoSeat}};
        frame.world.markers = {{40, -6, 3, true, 7}};
        frame.texts = {{0.008f, 0.002f, 0.3f, 0.3f, {255, 255, 255, 255}, "Revi Voruvoz"}};
        // The first frame has none before it, so it is written with a null pointer.
        writePlayedFrame(out, frame, ms == 0 ? nullptr : &previous);
        previous = frame;
        // The whole condition picks the step: 33 ms from kKeyMomentLeadMs before the payment at
        // 4000 ms until kKeyMomentTailMs after it, and 500 ms elsewhere.
        ms += ms + kKeyMomentLeadMs >= 4000 && ms <= 4000 + kKeyMomentTailMs ? 33 : 500;
    }
}

TEST_F(Render, WritesTheVideoAndThePreviewAsFfprobeSeesThem) {
    const fs::path trace = dir / "day.trace";
    writeSmallDay(trace);
    const fs::path video = dir / "day.mp4";
    const fs::path preview = dir / "day-preview.gif";
    // The trace lasts twelve seconds, so a video of three has to be shortened to the length asked
    // for.
    ASSERT_EQ(render(trace, "--video '" + video.string() + "' --video-seconds 3 --preview '" + preview.string() + "'"),
              0)
        << said();

    const auto mp4 = probe(video, dir / "probe");
    EXPECT_EQ(mp4.at("codec_name"), "h264");
    EXPECT_EQ(mp4.at("width"), "1280");
    EXPECT_EQ(mp4.at("height"), "720");
    EXPECT_EQ(mp4.at("r_frame_rate"), "30/1");
    EXPECT_NEAR(std::stod(mp4.at("duration")), 3.0, 0.05) << "the length asked";
    // Compares the frames decoded from the file with the number the renderer printed, so neither
    // is taken on its word.
    EXPECT_EQ(std::stoi(mp4.at("nb_read_frames")), framesSaid(said(), "day.mp4"));

    // The report file can be used again, since the first probe's values are already in the map.
    const auto gif = probe(preview, dir / "probe");
    EXPECT_EQ(gif.at("codec_name"), "gif");
    EXPECT_EQ(gif.at("width"), "800");
    EXPECT_EQ(gif.at("height"), "450");
    const int previewFrames = framesSaid(said(), "day-preview.gif");
    EXPECT_EQ(std::stoi(gif.at("nb_read_frames")), previewFrames);
    EXPECT_GE(previewFrames, 12 * 7) << "the fare from before the passenger was found to after the payment";
}

TEST_F(Render, RefusesABrokenTraceAndABadSize) {
    const fs::path broken = dir / "broken.trace";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // renderer starts. The nan stands among the text's numbers, where a plain comparison against
    // limits could let it slip through.
    std::ofstream(broken) << "voruvoz-draw-trace 2\ntitle t\nframe 0 0 a\ntext 0 0 nan 1 0 0 0 255 x\nend\n";
    EXPECT_NE(render(broken), 0);
    EXPECT_FALSE(fs::exists(dir / "out" / "day-overview.png"));

    // Has a heading but no frames. It serves the option mistakes first, then the requests for a
    // video and a preview.
    const fs::path empty = dir / "empty.trace";
    std::ofstream(empty) << "voruvoz-draw-trace 2\ntitle t\n";
    // Each command-line mistake: exit status 2 and one sentence that names it.
    const struct {
        const char* option;
        const char* says;
    } mistakes[] = {
        {"--size 0x180", "--size needs WIDTHxHEIGHT"},   {"--size 320", "--size needs WIDTHxHEIGHT"},
        {"--size 320x99999", "--size needs WIDTHxHEIGHT"}, {"--size x", "--size needs WIDTHxHEIGHT"},
        {"--video-seconds 0", "--video-seconds needs"},  {"--video-seconds nan", "--video-seconds needs"},
        {"--video", "--video needs a value"},            {"--colour red", "unknown option '--colour'"},
    };
    for (const auto& m : mistakes) {
        const int status = render(empty, m.option);
        // The exit code has a meaning only if the program ended by itself, so a crash stops the
        // test here.
        ASSERT_TRUE(WIFEXITED(status)) << m.option;
        EXPECT_EQ(WEXITSTATUS(status), 2) << m.option;
        std::ifstream in(dir / "error");
        std::string line, more;
        std::getline(in, line);
        EXPECT_NE(line.find(m.says), std::string::npos) << m.option << ": " << line;
        // A second line must not be there to read: the mistake is told in one line, without a
        // usage text after it.
        EXPECT_FALSE(std::getline(in, more)) << m.option << ": one line, not " << more;
    }
    // A trace without played frames or paid fares has no video or preview to make.
    EXPECT_NE(render(empty, "--video '" + (dir / "v.mp4").string() + "'"), 0);
    // A preview needs a paid fare, and this trace has no payment event.
    EXPECT_NE(render(empty, "--preview '" + (dir / "p.gif").string() + "'"), 0);
}

}  // namespace
