/*
 * Renders a recorded trace as a video by piping raw pictures to ffmpeg. writeVideo plans the
 * video, then for each output frame looks up the game time, blends the two played frames around
 * it, draws the screen and the overlay, and writes the pixels row by row. A failed write ends the
 * loop, but the pipe is still closed so that its error can be reported. The played frames have to
 * be in order of time, since the search through them only moves forward.
 */
#include "render/day_video.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "render/caption_lines.h"
#include "render/frame_blend.h"
#include "render/ink.h"
#include "render/screen_picture.h"
#include "render/video_pipe.h"
#include "viewer/clock_text.h"

namespace {

// Limits what captionAt is asked for, not the lines drawn: setCaption may break a wide text onto
// more.
constexpr std::size_t kCaptionLines = 2;
// Pixels on the 1280x720 screen.
constexpr double kCaptionPx = 19.0;
constexpr double kCaptionSmallestPx = 14.0;  // a longer caption is set on more lines
constexpr double kCaptionBottom = 20.0;
constexpr double kCaptionPad = 10.0;
// Padding included, so text gets 620 - 2 * 10 = 600. Centred on 637, the band reaches from 327 to
// 947 at its widest, unless a single word is wider than that.
constexpr double kCaptionWidest = 620.0;  // between the map and the result panel
constexpr double kCaptionCentreX = 637.0;
constexpr double kSpeedPx = 17.0;
constexpr double kSpeedTop = 64.0;
constexpr double kRightMargin = 14.0;
constexpr double kRealTime = 1.05;        // slower than this counts as real time
constexpr double kProgressSeconds = 0.5;  // between updates of the progress line
// One palette of 128 colours for the whole GIF, chosen from what moves; no
// dithering, as the pictures are flat colours and text.
constexpr const char* kGifPalette =
    "split[a][b];[a]palettegen=max_colors=128:stats_mode=diff[p];[b][p]paletteuse=dither=none:diff_mode=rectangle";

// Draws the text twice, first in dark and shifted by 1.5, so that it stays readable on bright
// ground. The font and size are those already set on cr.
void shadowedText(cairo_t* cr, double x, double baseline, const std::string& text) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_move_to(cr, x + 1.5, baseline + 1.5);
    cairo_show_text(cr, text.c_str());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);
}

// The game time since the day began and the speed, under the clock; the key
// moments' lines at the bottom.
void drawOverlay(cairo_t* cr, ScreenSize screen, double gameMs, double speed, const std::vector<TraceEvent>& lines) {
    cairo_save(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kSpeedPx);
    char speedText[32];
    if (speed > kRealTime) {
        // 3.26 shows as 3.3 and 12.4 as 12. The switch at 9.95 keeps a speed such as 9.97 from
        // reading 10.0; it shows as 10.
        std::snprintf(speedText, sizeof speedText, speed < 9.95 ? "\u25B6\u25B6 %.1f\u00D7" : "\u25B6\u25B6 %.0f\u00D7",
                      speed);
    } else {
        std::snprintf(speedText, sizeof speedText, "\u25B6 real time");
    }
    const std::string status = clockText(gameMs) + "   " + speedText;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, status.c_str(), &extents);
    // Set flush right: the measured advance is taken off, so the text ends 14 pixels from the edge
    // however long it is.
    shadowedText(cr, screen.width - kRightMargin - extents.x_advance, kSpeedTop + kSpeedPx, status);

    if (!lines.empty()) {
        std::vector<std::string> texts;
        for (const TraceEvent& event : lines) texts.push_back(clockText(event.elapsedMs) + "  " + event.text);
        // Measuring changes the font size on cr, which the drawing below depends on.
        const auto width = [cr](const std::string& text, double px) {
            cairo_set_font_size(cr, px);
            cairo_text_extents_t measured;
            cairo_text_extents(cr, text.c_str(), &measured);
            return measured.x_advance;
        };
        const CaptionLines caption =
            setCaption(texts, kCaptionWidest - 2 * kCaptionPad, kCaptionPx, kCaptionSmallestPx, width);
        const double fontPx = caption.fontPx;
        double widest = 0.0;
        // Measures the lines as they were finally broken, so the band hugs them. It also leaves cr
        // at fontPx, the size shadowedText then draws with.
        for (const std::string& line : caption.lines) widest = std::max(widest, width(line, fontPx));
        const double lineStep = fontPx * 1.35;
        const double height = lineStep * static_cast<double>(caption.lines.size()) + kCaptionPad;
        // The band grows upwards from a fixed bottom edge. Two lines at 19 pixels give 2 * 25.65 +
        // 10 = 61.3, so on a 720 high screen the top lies at 720 - 20 - 61.3 = 638.7.
        const double top = screen.height - kCaptionBottom - height;
        const double left = kCaptionCentreX - widest / 2 - kCaptionPad;
        cairo_rectangle(cr, left, top, widest + 2 * kCaptionPad, height);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
        cairo_fill(cr);
        for (std::size_t i = 0; i < caption.lines.size(); ++i) {
            // The baseline sits 0.3 of the font size above the end of its line step, leaving room
            // for descenders.
            const double baseline = top + kCaptionPad / 2 + lineStep * static_cast<double>(i + 1) - fontPx * 0.3;
            shadowedText(cr, left + kCaptionPad, baseline, caption.lines[i]);
        }
    }
    cairo_restore(cr);
}

// The order matters to ffmpeg: options before "-i" describe the raw input on stdin, those after it
// the output, and the path comes last. bgr0 is how cairo's 0x00RRGGBB words lie in memory on a
// little-endian machine. A file already at the path is overwritten because of "-y".
std::vector<std::string> ffmpegArguments(const VideoJob& job) {
    const std::string videoSize = std::to_string(job.size.width) + "x" + std::to_string(job.size.height);
    std::vector<std::string> arguments = {"-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo",
                                          "-pixel_format", "bgr0", "-video_size", videoSize,
                                          "-framerate", std::to_string(job.fps), "-i", "-", "-an"};
    // yuv420p halves the colour resolution both ways, so H.264 needs an even width and height. The
    // container is named with "-f", so the path's extension doesn't decide it.
    const std::vector<std::string> encoding =
        job.format == VideoFormat::h264
            ? std::vector<std::string>{"-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p",
                                       "-movflags", "+faststart", "-f", "mp4"}
            : std::vector<std::string>{"-vf", kGifPalette, "-loop", "0", "-f", "gif"};
    arguments.insert(arguments.end(), encoding.begin(), encoding.end());
    arguments.push_back(job.path);
    return arguments;
}

// The played frame at or before `ms`, from `at` on, and the one after it.
std::size_t playedAt(const std::vector<TraceFrame>& played, double ms, std::size_t at) {
    while (at + 1 < played.size() && played[at + 1].elapsedMs <= ms) ++at;
    // The last played frame is the answer for any later time, as the loop never steps past the
    // end.
    return at;
}

}  // namespace

GameSpan playedSpan(const DrawTrace& trace) {
    if (trace.played.empty()) return {};
    return {static_cast<double>(trace.played.front().elapsedMs), static_cast<double>(trace.played.back().elapsedMs)};
}

VideoOutcome writeVideo(const DrawTrace& trace, const CityScene& city, const VideoJob& job, std::FILE* progress) {
    VideoOutcome outcome;
    const auto started = std::chrono::steady_clock::now();
    if (trace.played.empty()) {
        outcome.error = "the trace has no played frames";
        return outcome;
    }
    const VideoPlan plan = planVideo(trace.events, job.span.fromMs, job.span.toMs, job.seconds, job.fps);
    VideoPipe pipe;
    // Leaving here needs no clean-up of drawing objects, as cairo's are made only afterwards.
    if (outcome.error = openVideoPipe(ffmpegArguments(job), pipe); !outcome.error.empty()) return outcome;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, job.size.width, job.size.height);
    cairo_t* cr = cairo_create(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Four bytes a pixel without any padding. The raw video has no gaps between rows, while cairo
    // steps by its stride, so rows are written one at a time.
    const std::size_t rowBytes = static_cast<std::size_t>(job.size.width) * 4;
    // For a path without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = job.path.substr(job.path.find_last_of('/') + 1);
    std::size_t at = 0;
    bool written = true;
    // Makes the first frame due at once on a terminal, as -0.5 + 0.5 = 0.
    double progressShownAt = -kProgressSeconds;
    const bool terminal = progress != nullptr && ::isatty(::fileno(progress)) != 0;
    for (int i = 0; i < plan.frameCount && written; ++i) {
        const double ms = gameTimeAt(plan, i);
        // Starting from the last position saves searching from the front each time; it relies on
        // the plan's game times not going back.
        at = playedAt(trace.played, ms, at);
        const TraceFrame& a = trace.played[at];
        // At the last played frame b is a itself, so the gap is 0 and the fraction stays 0.
        const TraceFrame& b = trace.played[std::min(at + 1, trace.played.size() - 1)];
        const double gap = static_cast<double>(b.elapsedMs) - a.elapsedMs;
        // With frames at 1000 and 1040 ms, a game time of 1010 gives 10 / 40 = 0.25.
        const double fraction = gap > 0 ? (ms - a.elapsedMs) / gap : 0.0;

        cairo_save(cr);
        // Everything is laid out for kVideoScreen and scaled to the job's size. The save and
        // restore around it keep the scale from multiplying with every frame.
        cairo_scale(cr, static_cast<double>(job.size.width) / kVideoScreen.width,
                    static_cast<double>(job.size.height) / kVideoScreen.height);
        drawScreen(cr, city, frameBetween(a, b, fraction), kVideoScreen);
        drawOverlay(cr, kVideoScreen, ms, speedAt(plan, i), captionAt(trace.events, ms, kCaptionLines));
        cairo_restore(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int row = 0; row < job.size.height && written; ++row) {
            written = writeVideoBytes(pipe, data + static_cast<std::ptrdiff_t>(row) * stride, rowBytes);
        }
        // Counts only frames whose rows were all written; a partly written one is left out.
        if (written) outcome.frames = i + 1;
        if (progress != nullptr) {
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            // In a log, with 300 frames, frame 30 takes the percentage from 9 to 10 and prints a
            // line; the next comes at frame 60, from 19 to 20.
            const int percent = (i + 1) * 100 / plan.frameCount;
            // On a terminal one line that keeps changing; in a log a line per tenth.
            const bool due = terminal ? took.count() >= progressShownAt + kProgressSeconds
                                      : percent / 10 > (i * 100 / plan.frameCount) / 10;
            if (due) {
                progressShownAt = took.count();
                std::fprintf(progress, "%s   %s: frame %d of %d (%d %%), %.0f s%s", terminal ? "\r" : "", name.c_str(),
                             i + 1, plan.frameCount, percent, took.count(), terminal ? " " : "\n");
                // The terminal line has no newline, so without the flush it could stay in the
                // buffer.
                std::fflush(progress);
            }
        }
    }
    // Wipes the progress line, so that whatever is printed next starts on a clean one.
    if (progress != nullptr && terminal) std::fputs("\r\033[K", progress);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    const std::string closed = closeVideoPipe(pipe);
    // An error from closing the pipe also fails a video whose frames were all written. When there
    // is one, it takes precedence over the general sentence.
    if (!written || !closed.empty()) {
        outcome.error = closed.empty() ? "ffmpeg stopped reading frames" : closed;
    }
    // Taken from the frames written, not from the plan, so it also holds for a video that was cut
    // short.
    outcome.videoSeconds = static_cast<double>(outcome.frames) / job.fps;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    outcome.tookSeconds = took.count();
    return outcome;
}
