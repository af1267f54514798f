#pragma once
// The HUD's lines of text: formatted on the stack or in a kept buffer, never
// on the heap, and NUL-terminated for the host. A kept line is formatted
// again only when what it shows changes: the meter's figures change a few
// times a second, the result and review panels not at all while they are up,
// yet every panel is drawn every frame.
#include <fmt/format.h>

#include <cstdint>
#include <limits>

struct TextLine {
    static constexpr std::size_t kMostChars = 95;  // a longer text is cut
    char chars[kMostChars + 1] = {};

    const char* text() const { return chars; }
};

template <class... Args>
void formatInto(TextLine& line, fmt::format_string<Args...> pattern, Args&&... args) {
    const auto written = fmt::format_to_n(line.chars, TextLine::kMostChars, pattern, std::forward<Args>(args)...);
    *written.out = '\0';
}

// What a kept line shows, as a number: equal keys, equal text.
using ShownKey = std::int64_t;
inline constexpr ShownKey kUnknownShown = std::numeric_limits<ShownKey>::min();  // format it every time

struct KeptLine {
    ShownKey shown = kUnknownShown;
    TextLine line;
};

// The line for `shown`: the kept text when it was made for the same key,
// else `format(line)` makes it anew.
template <class Format>
const char* keptText(KeptLine& kept, ShownKey shown, Format format) {
    if (shown == kUnknownShown || shown != kept.shown) {
        format(kept.line);
        kept.shown = shown;
    }
    return kept.line.text();
}

// What "{:.2f}" shows of a value, as signed hundredths with the sign bit (so
// that -0.00 and 0.00 differ), when that is certain without formatting: the
// value lies clear of the half-hundredth where the rounding turns, and is not
// too large for that to be told. kUnknownShown otherwise.
ShownKey hundredthsShown(double value);
