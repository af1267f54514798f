/*
 * Fits texts into a width by trying font sizes from large to small, and breaks them at spaces only
 * when the smallest size is still too wide. All texts share one size, and the caller's width
 * function does the measuring.
 */
#include "render/caption_lines.h"

#include <algorithm>

namespace {
constexpr double kFontStepPx = 1.0;

bool fits(const std::string& text, double widest, double px, const TextWidth& width) {
    return width(text, px) <= widest;
}

// The text broken at spaces into lines no wider than `widest`; a word wider
// than that has a line of its own.
void breakInto(std::vector<std::string>& lines, std::string text, double widest, double px, const TextWidth& width) {
    while (!fits(text, widest, px, width)) {
        std::size_t cut = text.find(' ');
        if (cut == std::string::npos) break;
        // Moves the cut to the last space whose text before it still fits. The first space is
        // taken even when the word before it is too wide.
        for (std::size_t space = text.find(' ', cut + 1); space != std::string::npos;
             space = text.find(' ', space + 1)) {
            if (!fits(text.substr(0, space), widest, px, width)) break;
            cut = space;
        }
        lines.push_back(text.substr(0, cut));
        text.erase(0, text.find_first_not_of(' ', cut));
    }
    lines.push_back(std::move(text));
}
}  // namespace

CaptionLines setCaption(const std::vector<std::string>& texts, double widest, double largestPx, double smallestPx,
                        const TextWidth& width) {
    const auto allFit = [&](double px) {
        return std::all_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return fits(text, widest, px, width); });
    };
    // From 19 down to 14 this tries 19, 18, 17, 16, 15 and 14. Without texts the largest size is
    // returned at once.
    for (double px = largestPx; px >= smallestPx; px -= kFontStepPx) {
        if (allFit(px)) return {px, texts};
    }
    CaptionLines caption{smallestPx, {}};
    // Texts that fit at this size pass through whole, as one line each.
    for (const std::string& text : texts) breakInto(caption.lines, text, widest, smallestPx, width);
    return caption;
}
