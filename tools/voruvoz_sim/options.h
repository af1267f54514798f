#pragma once
// Reading `--name value` options of a subcommand.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>

// Parses an unsigned number; false (and a message) for anything else.
inline bool parseNumber(std::string_view name, std::string_view text, std::uint32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc{} && end == text.data() + text.size()) return true;
    std::fprintf(stderr, "voruvoz-sim: %.*s takes a whole number, not '%.*s'\n", static_cast<int>(name.size()),
                 name.data(), static_cast<int>(text.size()), text.data());
    return false;
}
