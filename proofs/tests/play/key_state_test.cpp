// The keys a frame carries: those held, and those tapped since the frame before.
#include <gtest/gtest.h>

#include <vector>

#include "play/key_state.h"

namespace {

TEST(KeyState, AFrameCarriesTheKeysHeldAndThoseTappedSinceTheFrameBefore) {
    KeyState keys;
    EXPECT_TRUE(takeFrameKeys(keys).empty());

    pressKey(keys, 200);
    pressKey(keys, 203);
    EXPECT_EQ(takeFrameKeys(keys), (std::vector<std::int32_t>{200, 203}));
    EXPECT_EQ(takeFrameKeys(keys), (std::vector<std::int32_t>{200, 203})) << "held on";

    pressKey(keys, 18);  // a tap between two frames
    releaseKey(keys, 18);
    releaseKey(keys, 203);
    EXPECT_EQ(takeFrameKeys(keys), (std::vector<std::int32_t>{18, 200})) << "the tap counts once";
    EXPECT_EQ(takeFrameKeys(keys), (std::vector<std::int32_t>{200}));

    pressKey(keys, 35);  // pressed twice within a frame: once
    releaseKey(keys, 35);
    pressKey(keys, 35);
    EXPECT_EQ(takeFrameKeys(keys), (std::vector<std::int32_t>{35, 200}));

    releaseAll(keys);
    EXPECT_TRUE(takeFrameKeys(keys).empty());
}

}  // namespace
