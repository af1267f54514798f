// A kept line shows exactly what formatting its value afresh would show,
// whatever the values before it: the panels format only when the text would
// change, and must never show a stale figure.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "hud/text_line.h"

namespace {

template <class T>
std::string keptDollars(KeptLine& kept, T value) {
    return keptText(kept, hundredthsShown(value), [value](TextLine& line) { formatInto(line, "${:.2f}", value); });
}

template <class T>
std::string fresh(T value) {
    return fmt::format("${:.2f}", value);
}

TEST(KeptLine, AMeterThatCreepsUpShowsWhatFormattingWould) {
    // A fare creeping up by less than a cent a frame, as a meter does, in
    // float and in double; every text as if made afresh.
    KeptLine asFloat;
    KeptLine asDouble;
    float fare = 2.5f;
    double miles = 0.0;
    for (int frame = 0; frame < 200000; ++frame) {
        fare += 0.00037f;
        miles += 0.000123;
        ASSERT_EQ(keptDollars(asFloat, fare), fresh(fare)) << frame;
        ASSERT_EQ(keptDollars(asDouble, miles), fresh(miles)) << frame;
    }
}

TEST(KeptLine, ValuesAtTheTurnOfTheRoundingAndOddValuesShowAsFormatted) {
    KeptLine kept;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cents(-100000, 100000);
    for (int i = 0; i < 100000; ++i) {
        // A half-cent and its neighbours either side, where rounding turns.
        const double tie = (cents(random) + 0.5) / 100.0;
        for (const double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9)}) {
            ASSERT_EQ(keptDollars(kept, v), fresh(v)) << v;
            const auto f = static_cast<float>(v);
            ASSERT_EQ(keptDollars(kept, f), fresh(f)) << f;
        }
    }
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const double v : {0.0, -0.0, -0.001, 0.001, -0.004999, 1e6, 1e12, -1e12, kInf, -kInf,
                           std::numeric_limits<double>::quiet_NaN(), 0.004999999, 0.005000001}) {
        EXPECT_EQ(keptDollars(kept, v), fresh(v)) << v;
        EXPECT_EQ(keptDollars(kept, v), fresh(v)) << v << " again";
    }
}

TEST(KeptLine, LongTextsAreCutAndStillTerminated) {
    TextLine line;
    formatInto(line, "{}", std::string(300, 'x'));
    EXPECT_EQ(std::string(line.text()), std::string(TextLine::kMostChars, 'x'));
}

}  // namespace
