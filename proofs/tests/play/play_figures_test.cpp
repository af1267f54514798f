// The bench's figures: a key press counts from its moment to the first frame
// shown that was played with it.
#include <gtest/gtest.h>

#include <vector>

#include "play/play_figures.h"

namespace {

TEST(PlayFigures, AKeyDelayRunsToTheFirstFrameShownThatCarriedIt) {
    PlayFigures figures;
    notePress(figures, 200, 1000);
    noteFramePlayed(figures, {});  // played before the press was taken
    noteFrameShown(figures, 1.010, 1010);
    EXPECT_TRUE(figures.keyDelays.empty());

    noteFramePlayed(figures, {18, 200});
    noteFramePlayed(figures, {200});  // played but not drawn: the press is still on its way
    notePress(figures, 203, 1030);
    noteFramePlayed(figures, {200, 203});
    noteFrameShown(figures, 1.041, 1041);
    EXPECT_EQ(figures.keyDelays, (std::vector<double>{41, 11}));
    EXPECT_EQ(figures.framesPlayed, 4u);

    noteFramePlayed(figures, {200, 203});
    noteFrameShown(figures, 1.058, 1058);
    EXPECT_EQ(figures.keyDelays.size(), 2u) << "a key held on is not pressed again";
}

TEST(PlayFigures, PercentilesByNearestRank) {
    const std::vector<double> values = {5, 1, 4, 2, 3, 10, 6, 9, 7, 8};
    const struct {
        double fraction;
        double value;
    } cases[] = {{0.0, 1}, {0.1, 1}, {0.5, 5}, {0.95, 10}, {0.99, 10}, {1.0, 10}};
    for (const auto& c : cases) EXPECT_EQ(percentile(values, c.fraction), c.value) << c.fraction;
    EXPECT_EQ(percentile({}, 0.5), 0.0);
    EXPECT_EQ(percentile({7}, 0.99), 7.0);
}

}  // namespace
