// voruvoz-render: draws a draw trace as the game screen would show it: every
// screen state's picture as a PNG, an overview sheet of them all, and when
// asked a video of the day and a looping preview of one paid fare.
//
//   voruvoz-render TRACE OUTDIR [--size WIDTHxHEIGHT] [--video FILE [--video-seconds S]] [--preview FILE]
//
// Writes OUTDIR/NN-<state>.png for frame NN (from 01) and OUTDIR/day-overview.png.
#include <cairo.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "render/city_scene.h"
#include "render/day_video.h"
#include "render/overview.h"
#include "render/screen_picture.h"
#include "trace/draw_trace.h"

namespace {

constexpr int kLargestSide = 8192;
constexpr int kVideoFps = 30;
constexpr double kVideoSeconds = 90.0;
constexpr double kLongestVideoSeconds = 3600.0;
constexpr ScreenSize kPreviewSize{800, 450};
constexpr int kPreviewFps = 12;
constexpr double kPreviewSeconds = 14.0;

// The sizes, rates and default length in this text are written out by hand. They repeat the
// constants above, so a change there has to be made here too.
void printUsage(std::FILE* out) {
    std::fputs("usage: voruvoz-render TRACE OUTDIR [--size WIDTHxHEIGHT] [--video FILE [--video-seconds S]]\n"
               "                      [--preview FILE]\n"
               "  draws each screen state of the draw trace TRACE as OUTDIR/NN-<state>.png (default 1280x720)\n"
               "  and all of them on OUTDIR/day-overview.png;\n"
               "  --video FILE      the day as played, as an H.264 MP4 at that size and 30 fps, lasting about\n"
               "                    S seconds (default 90): real time around the key moments, sped up between\n"
               "  --preview FILE    the day's shortest paid fare as a looping animated GIF (800x450, 12 fps)\n"
               "usage: voruvoz-render --version     the version of voruvoz\n",
               out);
}

// Splits at the first 'x', so "1280x720x2" fails because its second part is not wholly a number.
// On failure `size` may already hold the new width; the caller has to give up, as parseOptions
// does.
bool parseSize(std::string_view text, ScreenSize& size) {
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    const auto number = [](std::string_view part, int& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it can't use, so comparing the end rejects
        // trailing text such as "720p". It accepts a minus sign, which the range check then turns
        // away.
        return error == std::errc{} && end == part.data() + part.size() && value > 0 && value <= kLargestSide;
    };
    return number(text.substr(0, cross), size.width) && number(text.substr(cross + 1), size.height);
}

bool parseSeconds(std::string_view text, double& seconds) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The range check also rejects "nan" and "inf", which from_chars reads as valid numbers: no
    // comparison with NaN holds, and infinity is above the limit.
    return error == std::errc{} && end == text.data() + text.size() && seconds > 0 && seconds <= kLongestVideoSeconds;
}

// The command line after parsing. An empty `video` or `preview` means that output was not asked
// for, which is how main decides whether to make it.
struct Options {
    std::string trace;
    std::string outDir;
    ScreenSize size;
    std::string video;
    double videoSeconds = kVideoSeconds;
    std::string preview;
};

// What is wrong with the command line, in one sentence; empty when nothing is.
std::string parseOptions(int argc, char** argv, Options& options) {
    if (argc < 3) return "a trace and an output folder are needed";
    options.trace = argv[1];
    options.outDir = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string_view option = argv[i];
        // The name is checked before its value is looked for, so a misspelt last option is
        // reported as unknown and not as lacking a value.
        if (option != "--size" && option != "--video" && option != "--video-seconds" && option != "--preview") {
            return "unknown option '" + std::string(option) + "'";
        }
        if (i + 1 >= argc) return std::string(option) + " needs a value";
        // Steps over the value so that the loop does not read it as the next option. When an
        // option is given twice, the later value wins.
        const std::string_view value = argv[++i];
        if (option == "--size") {
            if (!parseSize(value, options.size)) {
                return "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestSide) + ", not '" +
                       std::string(value) + "'";
            }
        } else if (option == "--video") {
            options.video = value;
        } else if (option == "--video-seconds") {
            if (!parseSeconds(value, options.videoSeconds)) {
                return "--video-seconds needs a number of seconds above 0 and at most " +
                       std::to_string(static_cast<int>(kLongestVideoSeconds)) + ", not '" + std::string(value) + "'";
            }
        } else {
            // Only --preview can get here, since other names were turned away above. A new option
            // has to be added to that check and given its own branch.
            options.preview = value;
        }
    }
    return {};
}

// "Fare lost :(" becomes "fare-lost".
std::string slug(std::string_view caption) {
    std::string out;
    // Read as unsigned because std::isalnum and std::tolower are undefined for negative values,
    // which a plain char can hold outside ASCII.
    for (const unsigned char c : caption) {
        if (std::isalnum(c)) {
            out += static_cast<char>(std::tolower(c));
        } else if (!out.empty() && out.back() != '-') {
            // A run of other characters gives one dash, and none at the start. The example reaches
            // "fare-lost-" here, and the loop below takes off the last dash.
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    // A caption without a letter or digit still needs a file name.
    return out.empty() ? "frame" : out;
}

// Returns cairo's error text, or an empty string when the PNG was written. A surface that could
// not be created needs no check of its own: cairo ignores drawing on it, and the write returns the
// error.
std::string writeScreen(const CityScene& city, const TraceFrame& frame, ScreenSize size, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
    cairo_t* cr = cairo_create(surface);
    drawScreen(cr, city, frame, size);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? std::string{} : cairo_status_to_string(status);
}

// Writes a video and says so; false on failure.
bool makeVideo(const DrawTrace& trace, const CityScene& city, const VideoJob& job) {
    // Progress goes to stderr, so stdout carries just the finished result.
    const VideoOutcome outcome = writeVideo(trace, city, job, stderr);
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "voruvoz-render: %s: %s\n", job.path.c_str(), outcome.error.c_str());
        return false;
    }
    std::printf("voruvoz-render: %s: wrote %d frames (%dx%d, %d fps, %.1f s of video) in %.1f s\n", job.path.c_str(),
                outcome.frames, job.size.width, job.size.height, job.fps, outcome.videoSeconds, outcome.tookSeconds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // These two requests count only as the sole argument and come before parseOptions, which would
    // reject them for having no output folder.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("voruvoz-render %s\n", VORUVOZ_VERSION);
        return 0;
    }
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        printUsage(stdout);
        return 0;
    }
    Options options;
    if (const std::string error = parseOptions(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "voruvoz-render: %s (see voruvoz-render --help)\n", error.c_str());
        // Exit code 2 means a bad command line; failures after this point exit with 1.
        return 2;
    }
    std::ifstream in(options.trace, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "voruvoz-render: cannot read '%s'\n", options.trace.c_str());
        return 1;
    }
    const TraceReadResult read = readTrace(in);
    if (!read.error.empty()) {
        std::fprintf(stderr, "voruvoz-render: %s: %s\n", options.trace.c_str(), read.error.c_str());
        return 1;
    }
    const std::filesystem::path outDir = options.outDir;
    std::error_code made;
    // The overload with an error code does not throw. If the folder could not be made, the first
    // picture written into it fails and is reported with its path.
    std::filesystem::create_directories(outDir, made);

    // Prepared once, then shared by the pictures, the overview sheet and both videos.
    const CityScene city = prepareCity(read.trace.map);
    const auto& frames = read.trace.frames;
    const ScreenSize size = options.size;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char number[24];
        // The number keeps file names apart when captions repeat, and it matches the one in the
        // overview's captions. The first frame gets "01-", the hundredth "100-".
        std::snprintf(number, sizeof number, "%02zu-", i + 1);
        const std::string path = (outDir / (number + slug(frames[i].caption) + ".png")).string();
        if (const std::string error = writeScreen(city, frames[i], size, path); !error.empty()) {
            std::fprintf(stderr, "voruvoz-render: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    const std::string overview = (outDir / "day-overview.png").string();
    if (const std::string error = writeOverview(read.trace, city, size, overview); !error.empty()) {
        std::fprintf(stderr, "voruvoz-render: %s: %s\n", overview.c_str(), error.c_str());
        return 1;
    }
    std::printf("voruvoz-render: %zu screen pictures (%dx%d) and day-overview.png in %s\n", frames.size(), size.width,
                size.height, outDir.string().c_str());
    // Stdout may be buffered while the videos report on stderr, so this line is pushed out first
    // to keep the messages in order.
    std::fflush(stdout);

    if (!options.video.empty()) {
        // The values follow the field order of VideoJob, so reordering its fields means changing
        // both jobs in this function.
        const VideoJob job{options.video, VideoFormat::h264, size, kVideoFps, options.videoSeconds,
                           playedSpan(read.trace)};
        if (!makeVideo(read.trace, city, job)) return 1;
    }
    if (!options.preview.empty()) {
        const GameSpan day = playedSpan(read.trace);
        const auto fare = shortestPaidFare(read.trace.events, day.fromMs, day.toMs);
        // By now the pictures, and the video if asked for, are already written; a trace without a
        // paid fare costs just the preview and the exit code.
        if (!fare) {
            std::fprintf(stderr, "voruvoz-render: %s: the trace has no paid fare to preview\n",
                         options.preview.c_str());
            return 1;
        }
        // The preview has its own size, rate and length, so --size and --video-seconds do not
        // affect it.
        const VideoJob job{options.preview, VideoFormat::gifLoop, kPreviewSize, kPreviewFps, kPreviewSeconds, *fare};
        if (!makeVideo(read.trace, city, job)) return 1;
    }
    return 0;
}
