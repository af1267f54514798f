#pragma once
// A place name the host gave, copied into the job's record: the text lives
// inline (cut at kMostChars), so the record stays a plain value.
#include <array>
#include <string_view>

struct PlaceName {
    static constexpr std::size_t kMostChars = 63;
    std::array<char, kMostChars + 1> chars{};
    std::size_t length = 0;

    // A null text (no text for the key) leaves the name empty. Reads no
    // further than the terminator or the longest name kept.
    void assign(const char* text) {
        length = 0;
        while (text != nullptr && length < kMostChars && text[length] != '\0') {
            chars[length] = text[length];
            ++length;
        }
        chars[length] = '\0';
    }
    std::string_view view() const { return {chars.data(), length}; }
};
