// The simulated host's frames: fps frames make exactly one second at every
// rate a run may take, hitches are single long frames, and the rate is read
// from the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sim/world/frame_clock.h"

namespace {

// Draws frames from the simulated clock at each rate in the table and adds up their lengths. The
// sum is checked after every second, so an error cannot even out over the ten. At 60 fps, for
// example, 40 frames of 17 ms and 20 of 16 ms make 1000. Further tests cover hitches, chances per
// second spread over frames of different lengths, and reading the rate from text.
TEST(FrameClock, EveryRateMakesWholeSecondsOfFramesAsEvenAsTheClockAllows) {
    for (const std::uint32_t fps : kFrameRates) {
        FrameClock clock = makeFrameClock(fps, false, 1);
        std::uint64_t total = 0;
        for (std::uint32_t second = 1; second <= 10; ++second) {
            for (std::uint32_t i = 0; i < fps; ++i) {
                const std::uint32_t ms = nextFrameMs(clock);
                EXPECT_TRUE(ms == 1000 / fps || ms == frameMsAt(fps)) << fps << " fps: " << ms << " ms";
                total += ms;
            }
            EXPECT_EQ(total, second * 1000u) << fps << " fps";
        }
    }
    EXPECT_EQ(frameMsAt(60), 17u);
    EXPECT_EQ(frameMsAt(20), 50u);
}

TEST(FrameClock, HitchesAreLongFramesNowAndThenTheSameForASeed) {
    FrameClock clock = makeFrameClock(30, true, 7);
    // Stepped side by side with the first clock, so a difference shows at the very frame where it
    // arises.
    FrameClock again = makeFrameClock(30, true, 7);
    int hitches = 0;
    std::uint64_t gameMs = 0;
    while (gameMs < 3'600'000) {  // an hour of game time
        const std::uint32_t ms = nextFrameMs(clock);
        ASSERT_EQ(ms, nextFrameMs(again)) << "the same seed, the same frames";
        // A plain frame is never longer than the rounded-up length, so anything above it is a
        // hitch.
        const bool hitch = ms > frameMsAt(30);
        if (hitch) {
            ++hitches;
            EXPECT_GE(ms, kShortestHitchMs);
            EXPECT_LE(ms, kLongestHitchMs);
        }
        gameMs += ms;
    }
    EXPECT_GT(hitches, 30) << "about one a minute";
    EXPECT_LT(hitches, 100) << "about one a minute";
    // The same rate and seed with hitches off, so only the switch makes the difference.
    FrameClock plain = makeFrameClock(30, false, 7);
    for (int i = 0; i < 10'000; ++i) ASSERT_LE(nextFrameMs(plain), frameMsAt(30)) << "no hitch unless asked";
}

TEST(FrameClock, AChancePerSecondIsTheSameSpreadOverAnyFrames) {
    EXPECT_EQ(chanceInFrame(0.0, 500), 0.0);
    EXPECT_EQ(chanceInFrame(1.0, 7), 1.0);
    EXPECT_NEAR(chanceInFrame(0.5, 1000), 0.5, 1e-12);
    // Each length divides 1000, so a whole number of frames fills the second. At 500 ms a chance
    // of 0.01 becomes about 0.005013 a frame, and two frames together give 0.01 again.
    for (const std::uint32_t frameMs : {1u, 8u, 50u, 125u, 500u}) {
        const double perFrame = chanceInFrame(0.01, frameMs);
        EXPECT_NEAR(1.0 - std::pow(1.0 - perFrame, 1000 / frameMs), 0.01, 1e-9) << "frames of " << frameMs << " ms";
    }
}

TEST(FrameClock, WhetherItHappensIsTheDrawAgainstTheChance) {
    for (const double perSecond : {0.0, 0.0007, 0.01, 0.3, 0.999, 1.0}) {
        for (const std::uint32_t frameMs : {0u, 7u, 17u, 50u, 500u, 1000u, 2500u}) {
            const double chance = chanceInFrame(perSecond, frameMs);
            for (int i = 0; i < 1000; ++i) {
                // Draws run from 0 to about three times the chance, capped at 1, so small chances
                // are tried on both sides of their edge. The tiny addition keeps the draws apart
                // when the chance is 0, where even a draw of 0 must not count as happening.
                const double draw = i / 1000.0 * std::min(1.0, 3.0 * chance + 1e-6);
                ASSERT_EQ(happensInFrame(perSecond, frameMs, draw), draw < chance)
                    << perSecond << " a second, " << frameMs << " ms, draw " << draw;
            }
        }
    }
}

TEST(FrameClock, TheRateIsOneOfTheTable) {
    for (const std::uint32_t fps : kFrameRates) {
        std::uint32_t read = 0;
        std::string error;
        EXPECT_TRUE(parseFrameRate(std::to_string(fps), read, error)) << error;
        EXPECT_EQ(read, fps);
    }
    // The last number is 2^32 + 60, which would pass for 60 if it were cut to 32 bits.
    for (const char* text : {"0", "59", "61", "60x", "", "-60", "144.0", "4294967356"}) {
        // 33 is not a rate in the table, so a value written despite the failure would show.
        std::uint32_t read = 33;
        std::string error;
        EXPECT_FALSE(parseFrameRate(text, read, error)) << text;
        EXPECT_EQ(read, 33u) << text;
        EXPECT_EQ(error, "--fps takes 20, 30, 60 or 144 frames a second, not '" + std::string(text) + "'");
    }
}

}  // namespace
