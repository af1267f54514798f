#pragma once
// A video's caption set in lines: its texts at the largest font size that
// fits them into the width given, down to a smallest size that stays
// readable; a text still too wide there is broken between words onto as
// many lines as it needs (a violation the soak's checks found reads as a
// long sentence).
#include <functional>
#include <string>
#include <vector>

struct CaptionLines {
    double fontPx = 0.0;
    std::vector<std::string> lines;
};

// How wide `text` is at font size `px`.
using TextWidth = std::function<double(const std::string& text, double px)>;

CaptionLines setCaption(const std::vector<std::string>& texts, double widest, double largestPx, double smallestPx,
                        const TextWidth& width);
