// The scripted day's command line, shared by voruvoz-sim and the replacement
// host: every option, and a sentence for each mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/play/day_options.h"

namespace {

// What one call to the parser leaves behind: its verdict, the options it filled in and its error
// sentence.
struct Parsed {
    bool ok;
    DayOptions options;
    std::string error;
};

// Takes the words by value because argv needs writable characters; the copies live until the
// parser has returned.
Parsed parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    Parsed parsed{};
    // The list holds no program name, so the first option is at index 0, and an empty list passes
    // a count of 0.
    parsed.ok = parseDayOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
    return parsed;
}

TEST(DayOptions, EveryOptionAndTheDefaults) {
    const Parsed none = parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.options.seed, 1u);
    EXPECT_EQ(none.options.fps, 60u);
    EXPECT_FALSE(none.options.hitches);
    EXPECT_FALSE(none.options.frameTimes);
    EXPECT_EQ(none.options.tracePath, "");

    // Flags stand before, between and after the options that take a value, so a parser that
    // consumed a wrong number of words would fail here.
    const Parsed all = parse({"--hitches", "--seed", "7", "--fps", "144", "--trace", "out/day.trace", "--frame-times"});
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.options.seed, 7u);
    EXPECT_EQ(all.options.fps, 144u);
    EXPECT_TRUE(all.options.hitches);
    EXPECT_TRUE(all.options.frameTimes);
    EXPECT_EQ(all.options.tracePath, "out/day.trace");
}

TEST(DayOptions, EachMistakeIsASentence) {
    // The rows keep a value that is missing apart from one that is refused: "--fps" alone asks for
    // a number, while 59 is a number but not one of the four rates.
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--fps", "59"}, "--fps takes 20, 30, 60 or 144 frames a second, not '59'"},
        {{"--fps"}, "--fps needs a whole number"},
        {{"--seed", "x"}, "--seed takes a whole number from 0 to 4294967295, not 'x'"},
        {{"--trace"}, "--trace needs a file name"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_FALSE(parsed.ok) << c.error;
        // The whole sentence is compared, so any change of wording in the parser has to be made
        // here too.
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
