// Moments between two played frames: things move straight and turn the
// short way; who gets into a seat or jumps does not slide.
#include <gtest/gtest.h>

#include <cmath>

#include "render/frame_blend.h"

namespace {

TEST(FrameBetween, MovesTheTaxiAndPedsStraightAndTurnsTheShortWay) {
    TraceFrame a;
    a.world.taxi = TraceTaxi{0, 0, 170, 10, false};
    // The first number is the ped's id, which pairs its two places. Each of the four takes a
    // different way through the blend.
    a.world.peds = {{1, 10, 10, 0, TracePedState::boarding, kTraceNoSeat},
                    {2, 20, 20, 0, TracePedState::boarding, kTraceNoSeat},
                    {3, 30, 30, 0, TracePedState::walking, kTraceNoSeat},
                    {4, 40, 40, 0, TracePedState::walking, kTraceNoSeat}};
    // The last number ties a marker to a ped. The frame b keeps these same markers, so the first
    // can reach x 11 only by following ped 1 on its way from 10 to 12.
    a.world.markers = {{10, 10, 3, true, 1}, {500, 500, 5, true, 0}};
    a.texts = {{0.1f, 0.1f, 0.3f, 0.3f, {1, 2, 3, 255}, "Wait..."}};
    TraceFrame b = a;
    // From 170 to -170 is 20 degrees through 180 but 340 through 0. The halfway speed is (10 + 6)
    // / 2 = 8.
    b.world.taxi = TraceTaxi{4, -2, -170, 6, false};
    b.world.peds = {{1, 12, 10, 90, TracePedState::boarding, kTraceNoSeat},
                    {2, 4, -2, 0, TracePedState::seated, 1},              // got in
                    {3, 130, 30, 0, TracePedState::walking, kTraceNoSeat}};  // a jump; 4 is gone
    b.texts.clear();

    const TraceFrame half = frameBetween(a, b, 0.5);
    EXPECT_FLOAT_EQ(half.world.taxi->x, 2);
    EXPECT_FLOAT_EQ(half.world.taxi->y, -1);
    EXPECT_FLOAT_EQ(half.world.taxi->speed, 8);
    // 180 and -180 are the same heading, so the sign is dropped.
    EXPECT_NEAR(std::fabs(half.world.taxi->heading), 180, 1e-3) << "170 to -170 through 180, not through 0";
    // Ped 4 is missing from b but still belongs to the moments before it.
    ASSERT_EQ(half.world.peds.size(), 4u);
    EXPECT_FLOAT_EQ(half.world.peds[0].x, 11);
    EXPECT_FLOAT_EQ(half.world.peds[0].heading, 45);
    EXPECT_FLOAT_EQ(half.world.peds[1].x, 20) << "getting into a seat is no walk";
    EXPECT_FLOAT_EQ(half.world.peds[2].x, 30) << "a jump is no walk";
    EXPECT_FLOAT_EQ(half.world.markers[0].x, 11) << "a marker stays on its ped";
    EXPECT_FLOAT_EQ(half.world.markers[1].x, 500);
    EXPECT_EQ(half.texts, a.texts) << "the drawing is the earlier frame's";
    EXPECT_EQ(frameBetween(a, b, 0.0), a);
}

}  // namespace
