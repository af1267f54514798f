// A person's hands on the keys: how long a press lasts, in game time and so
// in frames at each rate, the rest before a key goes down again, and what
// the world's input shows of the keys held.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/play/hands.h"
#include "sim/play/job_facts.h"

namespace {

// The frames of `frameMs` for which a key held `holdMs` is down.
int framesDown(std::uint32_t holdMs, std::uint32_t frameMs) {
    Hands hands;
    // Put in directly rather than through press, which takes no length, so that the hold is
    // exactly the one asked for.
    hands.held.push_back({keys::kQuit, holdMs});
    int frames = 0;
    // The key is looked at before any time is counted, so a frame the hold only partly fills
    // counts whole: a tap in a 500 ms frame gives 1, not 0.
    while (isHeld(hands, keys::kQuit)) {
        ++frames;
        countFrame(hands, frameMs);
    }
    return frames;
}

TEST(Hands, AHoldCoversTheFramesOfItsLengthAtEveryRate) {
    struct Case {
        std::uint32_t holdMs;
        std::uint32_t frameMs;
        int frames;
    };
    const Case cases[] = {
        {kShortestTapMs, 17, 5},  {kLongestTapMs, 17, 15},  // 5 to 15 frames at 60 fps
        {kShortestTapMs, 7, 12},  {kLongestTapMs, 7, 36},   // 144 fps
        {kShortestTapMs, 50, 2},  {kLongestTapMs, 50, 5},   // 20 fps
        {kShortestTapMs, 500, 1},                           // a hitch
        {kLongestHornMs, 33, 61},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framesDown(c.holdMs, c.frameMs), c.frames) << c.holdMs << " ms in frames of " << c.frameMs << " ms";
    }
}

TEST(Hands, TapsHornsAndNowAndThenSecondsTheSameForASeed) {
    // Both generators share a seed and must be drawn from in the same order; an extra draw on one
    // side would put them out of step.
    std::mt19937 random(3);
    std::mt19937 again(3);
    int taps = 0;
    int longHolds = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t tap = drawHoldMs(random, keys::kStart);
        ASSERT_EQ(tap, drawHoldMs(again, keys::kStart));
        if (tap >= kShortestTapMs && tap <= kLongestTapMs) {
            ++taps;
        } else {
            // A length between the longest tap and the shortest long hold fails here.
            ASSERT_GE(tap, kShortestLongHoldMs);
            ASSERT_LE(tap, kLongestLongHoldMs);
            ++longHolds;
        }
        const std::uint32_t horn = drawHoldMs(random, kHornControl);
        ASSERT_EQ(horn, drawHoldMs(again, kHornControl));
        ASSERT_GE(horn, kShortestHornMs);
        ASSERT_LE(horn, kLongestHornMs);
    }
    // The margin is a quarter of the expected count: if one in 20 were long, 100 give or take 25.
    EXPECT_NEAR(longHolds, 2000 / kLongHoldOneIn, 2000 / kLongHoldOneIn / 4) << "one in " << kLongHoldOneIn;
    EXPECT_EQ(taps + longHolds, 2000);
}

TEST(Hands, AKeyGoesDownAgainOnlyAfterItWasUpForARest) {
    Hands hands = makeHands(5);
    ASSERT_TRUE(press(hands, keys::kQuit));
    EXPECT_FALSE(press(hands, keys::kQuit)) << "held";
    EXPECT_TRUE(press(hands, kHornControl)) << "another key";
    int frames = 0;
    while (isHeld(hands, keys::kQuit)) {
        countFrame(hands, 10);
        ++frames;
    }
    int rested = 0;
    // Each refused press is followed by one 10 ms frame, and the press that succeeds ends the loop
    // with the key down again.
    while (!press(hands, keys::kQuit)) {
        ASSERT_FALSE(isHeld(hands, keys::kQuit));
        countFrame(hands, 10);
        ++rested;
        // Ends the test after a second of refusals instead of looping for ever.
        ASSERT_LT(rested, 100);
    }
    EXPECT_GE(rested * 10, static_cast<int>(kShortestRestMs));
    // A rest can end partway through a frame, so the count may run over by one frame: a rest of 95
    // ms takes ten.
    EXPECT_LE(rested * 10, static_cast<int>(kLongestRestMs) + 10);
    letGoAll(hands);
    EXPECT_FALSE(isHeld(hands, keys::kQuit));
    EXPECT_TRUE(press(hands, keys::kQuit)) << "let go at once: no rest";
}

TEST(Hands, TheKeysHeldAreTheWorldsInputOnTopOfWhatIsThere) {
    SimWorld world;
    world.keysDown = {30};
    Hands hands = makeHands(1);
    putKeysDown(hands, world);
    EXPECT_EQ(world.keysDown, (std::set<std::int32_t>{30}));
    EXPECT_FALSE(world.hornPressed);
    press(hands, keys::kQuit);
    press(hands, kHornControl);
    putKeysDown(hands, world);
    // The quit key shows as code 14 beside the 30 already there, while the horn sets its own flag
    // and adds no code.
    EXPECT_EQ(world.keysDown, (std::set<std::int32_t>{14, 30}));
    EXPECT_TRUE(world.hornPressed);
}

}  // namespace
