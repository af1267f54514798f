// voruvoz-render: draws every frame of a draw trace as a PNG of the game
// screen, plus an overview sheet of them all.
//
//   voruvoz-render TRACE OUTDIR [--size WIDTHxHEIGHT]
//
// Writes OUTDIR/NN-<state>.png for frame NN (from 01) and OUTDIR/day-overview.png.
#include <cairo.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/render/overview.h"
#include "tools/render/screen_picture.h"
#include "trace/draw_trace.h"

namespace {

// Reads a whole draw trace, then writes a PNG per frame and one sheet of them together. The
// arguments are settled before a file is opened: bad usage exits with 2, a trace or picture that
// fails with 1. As parsing finishes before drawing starts, a broken trace leaves no pictures,
// while a failed write stops the run and keeps those already written. The writers return an error
// text, empty on success.
constexpr int kLargestSide = 8192;

void printUsage(std::FILE* out) {
    std::fputs("usage: voruvoz-render TRACE OUTDIR [--size WIDTHxHEIGHT]\n"
               "  draws each frame of the draw trace TRACE as OUTDIR/NN-<state>.png (default 1280x720)\n"
               "  and all of them on OUTDIR/day-overview.png\n",
               out);
}

// Splits at the first x and needs a whole number from 1 to kLargestSide on both sides. On failure
// size may already hold a new width, so a caller must not go on with it.
bool parseSize(std::string_view text, ScreenSize& size) {
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    const auto number = [](std::string_view part, int& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is no digit, so the end test is what
        // refuses "1x2x3", whose second part is "2x3".
        return error == std::errc{} && end == part.data() + part.size() && value > 0 && value <= kLargestSide;
    };
    return number(text.substr(0, cross), size.width) && number(text.substr(cross + 1), size.height);
}

// "Fare lost :(" becomes "fare-lost".
std::string slug(std::string_view caption) {
    std::string out;
    // Read as unsigned because isalnum and tolower are undefined for negative values, which bytes
    // above 127 can be as plain char.
    for (const unsigned char c : caption) {
        if (std::isalnum(c)) {
            out += static_cast<char>(std::tolower(c));
        } else if (!out.empty() && out.back() != '-') {
            // A run of other characters gives a single hyphen, and none at the front: "job idle:
            // no panel" becomes "job-idle-no-panel".
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    // A caption such as ":(" leaves nothing; the frame number put before the slug still tells such
    // files apart.
    return out.empty() ? "frame" : out;
}

// The surface needs no check of its own: when cairo cannot create one it hands back an object in
// an error state, and the PNG write returns that status.
std::string writeScreen(const TraceFrame& frame, ScreenSize size, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height);
    cairo_t* cr = cairo_create(surface);
    drawScreen(cr, frame, size);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? std::string{} : cairo_status_to_string(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        printUsage(stdout);
        return 0;
    }
    ScreenSize size;
    // The option counts only after both paths and with nothing behind it; otherwise the usage text
    // is printed.
    const bool sized = argc == 5 && std::string_view(argv[3]) == "--size" && parseSize(argv[4], size);
    if (argc != 3 && !sized) {
        printUsage(stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "voruvoz-render: cannot read '%s'\n", argv[1]);
        return 1;
    }
    const TraceReadResult read = readTrace(in);
    if (!read.error.empty()) {
        std::fprintf(stderr, "voruvoz-render: %s: %s\n", argv[1], read.error.c_str());
        return 1;
    }
    const std::filesystem::path outDir = argv[2];
    // With an error code the call does not throw; if the directory cannot be made, writing a
    // picture into it fails and names the path.
    std::error_code made;
    std::filesystem::create_directories(outDir, made);

    const auto& frames = read.trace.frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Room for the 20 digits of the largest 64-bit count, the hyphen and the terminator.
        char number[24];
        // At least two digits, so names sort in frame order up to 99; frame 100 simply becomes
        // "100-".
        std::snprintf(number, sizeof number, "%02zu-", i + 1);
        const std::string path = (outDir / (number + slug(frames[i].caption) + ".png")).string();
        if (const std::string error = writeScreen(frames[i], size, path); !error.empty()) {
            std::fprintf(stderr, "voruvoz-render: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    const std::string overview = (outDir / "day-overview.png").string();
    if (const std::string error = writeOverview(read.trace, size, overview); !error.empty()) {
        std::fprintf(stderr, "voruvoz-render: %s: %s\n", overview.c_str(), error.c_str());
        return 1;
    }
    std::printf("voruvoz-render: %zu screen pictures (%dx%d) and day-overview.png in %s\n", frames.size(), size.width,
                size.height, outDir.string().c_str());
    return 0;
}
