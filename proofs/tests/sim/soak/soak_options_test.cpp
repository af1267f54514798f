// The soak's command line, shared by voruvoz-sim and the replacement host:
// every option, and a sentence for each mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/soak/soak_options.h"

namespace {

// Feeds lists of words to the option parser as a command line would and checks the options or the
// error that comes back. Each parse starts from fresh options, so whatever the words do not
// mention shows its default.
struct Parsed {
    bool ok;
    SoakOptions options;
    std::string error;
};

Parsed parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which is taken by value and so stays alive and
    // writable through the parse. No program name is put in front, so the first word is already an
    // option.
    for (std::string& word : words) argv.push_back(word.data());
    Parsed parsed{};
    parsed.ok = parseSoakOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
    return parsed;
}

TEST(SoakOptions, EveryOptionAndTheDefaults) {
    const Parsed none = parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.options.seed, 1u);
    EXPECT_EQ(none.options.fares, 1000u);
    EXPECT_EQ(none.options.fps, 60u);
    EXPECT_EQ(none.options.faultList, "all");
    // The default list "all" must give the same rates as everyFault(), so text and rates agree
    // before any option is read.
    EXPECT_EQ(none.options.faults.rates, everyFault().rates);
    EXPECT_FALSE(none.options.requireEveryFault);
    // No traced fare is an empty optional, distinct from a fare numbered 0, which is refused
    // below.
    EXPECT_FALSE(none.options.tracedFare);

    // The traced fare equals the number of fares, the highest one allowed, and --trace-fare takes
    // two words, the fare and the file.
    const Parsed all = parse({"--seed", "7", "--fares", "30", "--fps", "144", "--faults", "hitch=0.5,wreck",
                              "--require-every-fault", "--trace-fare", "30", "fare.trace"});
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.options.seed, 7u);
    EXPECT_EQ(all.options.fares, 30u);
    EXPECT_EQ(all.options.fps, 144u);
    EXPECT_EQ(all.options.faultList, "hitch=0.5,wreck");
    EXPECT_EQ(all.options.faults.rates[static_cast<std::size_t>(FaultKind::hitch)], 0.5);
    // A kind named without a number gets a rate above zero, and one left out gets none: a list
    // replaces the default instead of adding to it.
    EXPECT_GT(all.options.faults.rates[static_cast<std::size_t>(FaultKind::wreck)], 0.0);
    EXPECT_EQ(all.options.faults.rates[static_cast<std::size_t>(FaultKind::vanish)], 0.0);
    EXPECT_TRUE(all.options.requireEveryFault);
    EXPECT_EQ(all.options.tracedFare, 30u);
    EXPECT_EQ(all.options.tracePath, "fare.trace");
}

TEST(SoakOptions, EachMistakeIsASentence) {
    // The texts are compared whole. The traced fare is held against the fares asked for, 10 in one
    // case, and against the default 1000 when none are given.
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--fares", "-3"}, "--fares takes a whole number from 0 to 4294967295, not '-3'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--fps", "50"}, "--fps takes 20, 30, 60 or 144 frames a second, not '50'"},
        {{"--faults", "wreck,flood"}, "--faults: unknown fault kind 'flood'"},
        {{"--trace-fare", "3"}, "--trace-fare needs a file after the fare"},
        {{"--fares", "10", "--trace-fare", "11", "f"}, "--trace-fare takes a fare from 1 to the 10 played, not 11"},
        {{"--trace-fare", "0", "f"}, "--trace-fare takes a fare from 1 to the 1000 played, not 0"},
        {{"--slow"}, "unknown option '--slow'"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_FALSE(parsed.ok) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
