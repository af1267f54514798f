/*
 * Lays a trace's frames out row by row on a sheet of four columns and writes it as a PNG. The
 * number of frames fixes the sheet's height before the surface is made. Each thumbnail is the full
 * screen drawn afresh under a reduced scale, not a finished picture shrunk. Its caption is then
 * written below at the sheet's own scale.
 */
#include "render/overview.h"

#include <cstdio>

#include "render/ink.h"
#include "render/screen_picture.h"
#include "viewer/clock_text.h"

namespace {

constexpr int kColumns = 4;
constexpr double kThumbScale = 0.5;  // 1280x720 screens become 640x360
constexpr int kMargin = 16;
constexpr int kCaptionHeight = 26;
constexpr int kHeaderHeight = 74;
constexpr double kCaptionFontPx = 14.0;
constexpr double kTitleFontPx = 24.0;

void writeLine(cairo_t* cr, double x, double y, double sizePx, cairo_font_weight_t weight, const std::string& text) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, sizePx);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

// Pads the number to two digits, as the picture files do, so caption "07" belongs to the file
// starting with "07-".
std::string frameCaption(const TraceFrame& frame, std::size_t number) {
    char index[24];
    std::snprintf(index, sizeof index, "%02zu", number);
    return std::string(index) + "  " + clockText(frame.elapsedMs) + "  " + frame.caption + "  (" +
           clockText(frame.durationMs) + ")";
}

std::string writeOverview(const DrawTrace& trace, const CityScene& city, ScreenSize screen, const std::string& path) {
    const int thumbWidth = static_cast<int>(screen.width * kThumbScale);
    const int thumbHeight = static_cast<int>(screen.height * kThumbScale);
    const int count = static_cast<int>(trace.frames.size());
    // Rounds up: 9 frames give (9 + 3) / 4 = 3 rows. An empty trace gives none, leaving the header
    // alone.
    const int rows = (count + kColumns - 1) / kColumns;
    const int cellWidth = thumbWidth + kMargin;
    const int cellHeight = thumbHeight + kCaptionHeight + kMargin;
    // Each cell includes the margin on its right, so just the left one is added: 1280 wide screens
    // give 16 + 4 * 656 = 2640.
    const int width = kMargin + kColumns * cellWidth;
    const int height = kHeaderHeight + rows * cellHeight + kMargin;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.92);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    writeLine(cr, kMargin, kMargin + kTitleFontPx, kTitleFontPx, CAIRO_FONT_WEIGHT_BOLD,
              "Revi Voruvoz: a day of fares");
    writeLine(cr, kMargin, kMargin + kTitleFontPx + 26, kCaptionFontPx, CAIRO_FONT_WEIGHT_NORMAL,
              trace.title + "; " + std::to_string(count) +
                  " screen states, each as its last frame; times are game time (start, and how long it lasted)");

    for (int i = 0; i < count; ++i) {
        const double x = kMargin + (i % kColumns) * cellWidth;
        const double y = kHeaderHeight + (i / kColumns) * cellHeight;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, kThumbScale, kThumbScale);
        // Gets the full screen size, because the scale set above does the shrinking. The restore
        // after it brings back sheet coordinates for the caption.
        drawScreen(cr, city, trace.frames[static_cast<std::size_t>(i)], screen);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        writeLine(cr, x, y + thumbHeight + kCaptionFontPx + 4, kCaptionFontPx, CAIRO_FONT_WEIGHT_NORMAL,
                  frameCaption(trace.frames[static_cast<std::size_t>(i)], static_cast<std::size_t>(i) + 1));
    }

    // A sheet too large for cairo to create also ends up here: drawing on it did nothing, and this
    // call returns the error.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? std::string{} : cairo_status_to_string(status);
}
