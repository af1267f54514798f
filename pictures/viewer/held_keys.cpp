/*
 * Turns a list of held keys into one line of decimal numbers, and such a line back into the list.
 * The reader accepts what the writer makes once the line feed is off, as long as each key is in
 * range.
 */
#include "viewer/held_keys.h"

#include <charconv>

std::string heldKeysLine(const std::vector<std::int32_t>& keys) {
    std::string line;
    for (const std::int32_t key : keys) {
        if (!line.empty()) line += ' ';
        line += std::to_string(key);
    }
    line += '\n';
    return line;
}

bool readHeldKeys(std::string_view line, std::vector<std::int32_t>& keys, std::string& error) {
    keys.clear();
    if (line.ends_with('\r')) line.remove_suffix(1);
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        std::int32_t key = 0;
        const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), key);
        // Parsing stops at the first character that is no digit, so the end check refuses "17x"; a
        // doubled space gives an empty word, which fails as well.
        if (failure != std::errc{} || end != word.data() + word.size() || key < 1 || key > kLargestScanCode) {
            error = word;
            error.insert(0, 1, '\'');
            error += "' is not a scan code from 1 to ";
            error += std::to_string(kLargestScanCode);
            return false;
        }
        keys.push_back(key);
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
        // Without this, "17 " would leave the loop as if it were "17".
        if (line.empty()) {
            error = "a space ends the line";
            return false;
        }
    }
    return true;
}
