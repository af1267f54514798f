#pragma once
// Reading the options of a subcommand. Every mistake is one sentence on
// stderr that names the command and says what is wrong; the command then
// exits with 2.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "sim/world/frame_clock.h"

inline void optionError(std::string_view command, std::string_view sentence) {
    std::fprintf(stderr, "voruvoz-sim %.*s: %.*s (see voruvoz-sim --help)\n", static_cast<int>(command.size()),
                 command.data(), static_cast<int>(sentence.size()), sentence.data());
}

// The word after option argv[i], moving i onto it. False (and the message)
// when the command line ends first.
inline bool optionValue(std::string_view command, int argc, char** argv, int& i, std::string_view& value) {
    if (i + 1 >= argc) {
        std::fprintf(stderr, "voruvoz-sim %.*s: %s needs a value (see voruvoz-sim --help)\n",
                     static_cast<int>(command.size()), command.data(), argv[i]);
        return false;
    }
    value = argv[++i];
    return true;
}

// The whole number after option argv[i]. False (and the message) when it is
// missing or not a whole number from 0 to 4294967295.
inline bool numberOption(std::string_view command, int argc, char** argv, int& i, std::uint32_t& number) {
    const std::string_view name = argv[i];
    std::string_view text;
    if (!optionValue(command, argc, argv, i, text)) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc{} && end == text.data() + text.size()) return true;
    std::fprintf(stderr, "voruvoz-sim %.*s: %.*s takes a whole number from 0 to 4294967295, not '%.*s'\n",
                 static_cast<int>(command.size()), command.data(), static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
    return false;
}

// The frame rate after option argv[i] (--fps). False (and the message)
// when it is missing or not one of kFrameRates.
inline bool fpsOption(std::string_view command, int argc, char** argv, int& i, std::uint32_t& fps) {
    std::string_view text;
    if (!optionValue(command, argc, argv, i, text)) return false;
    std::string error;
    if (parseFrameRate(text, fps, error)) return true;
    optionError(command, error);
    return false;
}

inline void unknownOption(std::string_view command, const char* word) {
    std::fprintf(stderr, "voruvoz-sim %.*s: unknown option '%s' (see voruvoz-sim --help)\n",
                 static_cast<int>(command.size()), command.data(), word);
}
