#pragma once
// Formats one HUD line into a buffer on the stack: the per-frame panels must
// not allocate.
#include <fmt/format.h>

#include <algorithm>
#include <string_view>

struct TextLine {
    char chars[96];
    std::size_t length;

    std::string_view view() const { return {chars, length}; }
};

template <class... Args>
TextLine formatLine(fmt::format_string<Args...> pattern, Args&&... args) {
    TextLine line;
    const auto written = fmt::format_to_n(line.chars, sizeof line.chars, pattern, std::forward<Args>(args)...);
    line.length = std::min(written.size, sizeof line.chars);
    return line;
}
