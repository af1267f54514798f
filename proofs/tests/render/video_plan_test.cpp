// How a video shows the day: real time around the key moments, the rest
// sped up evenly to the length asked; captions; the fare a preview shows.
#include <gtest/gtest.h>

#include <cmath>

#include "render/video_plan.h"

namespace {

constexpr int kFps = 30;

TraceEvent event(std::uint32_t ms, TraceEventKind kind, std::string text = "x") {
    return {ms, kind, std::move(text)};
}

double videoSeconds(const VideoPlan& plan) { return static_cast<double>(plan.frameCount) / plan.fps; }

TEST(VideoPlan, KeyMomentsInRealTimeTheRestSpedUpToTheLengthAsked) {
    // Ten minutes of game with a greeting and a payment, and a note that
    // slows nothing.
    const std::vector<TraceEvent> events = {event(60'000, TraceEventKind::greeting),
                                            event(61'000, TraceEventKind::horn),
                                            event(200'000, TraceEventKind::note),
                                            event(400'000, TraceEventKind::payment)};
    const VideoPlan plan = planVideo(events, 0, 600'000, 90, kFps);
    EXPECT_NEAR(videoSeconds(plan), 90, 1.0 / kFps);

    // The greeting and the horn make one real-time stretch, the payment another.
    std::vector<VideoStretch> slow;
    double fastSpeed = 0;
    for (const VideoStretch& stretch : plan.stretches) {
        if (stretch.speed == 1.0) {
            slow.push_back(stretch);
        } else {
            if (fastSpeed != 0) {
                EXPECT_DOUBLE_EQ(stretch.speed, fastSpeed) << "the rest goes evenly fast";
            }
            fastSpeed = stretch.speed;
        }
    }
    ASSERT_EQ(slow.size(), 2u);
    EXPECT_DOUBLE_EQ(slow[0].fromMs, 60'000.0 - kKeyMomentLeadMs);
    EXPECT_DOUBLE_EQ(slow[0].toMs, 61'000.0 + kKeyMomentTailMs);
    EXPECT_DOUBLE_EQ(slow[1].fromMs, 400'000.0 - kKeyMomentLeadMs);
    const double slowMs = (slow[0].toMs - slow[0].fromMs) + (slow[1].toMs - slow[1].fromMs);
    EXPECT_NEAR(fastSpeed, (600'000 - slowMs) / (90'000 - slowMs), 1e-9);

    // Frame by frame the game time goes forward from the start to the end,
    // one frame's worth of real time per frame at the key moments.
    double last = -1;
    for (int frame = 0; frame < plan.frameCount; ++frame) {
        const double ms = gameTimeAt(plan, frame);
        ASSERT_GT(ms, last) << frame;
        last = ms;
    }
    EXPECT_DOUBLE_EQ(gameTimeAt(plan, 0), 0.0);
    EXPECT_NEAR(last, 600'000, fastSpeed * 1000.0 / kFps);
    int atPayment = 0;
    while (gameTimeAt(plan, atPayment) < 400'000) ++atPayment;
    EXPECT_NEAR(gameTimeAt(plan, atPayment + 1) - gameTimeAt(plan, atPayment), 1000.0 / kFps, 1e-6);
    EXPECT_DOUBLE_EQ(speedAt(plan, atPayment), 1.0);
}

TEST(VideoPlan, AShortSpanPlaysInRealTimeAndCrowdedKeyMomentsShareTheSpeedUp) {
    const VideoPlan shortDay = planVideo({event(5'000, TraceEventKind::payment)}, 1'000, 31'000, 90, kFps);
    ASSERT_EQ(shortDay.stretches.size(), 1u);
    EXPECT_DOUBLE_EQ(shortDay.stretches[0].speed, 1.0);
    EXPECT_EQ(shortDay.frameCount, 900);

    // Key moments every 3 s for ten minutes: they cannot all be real time
    // in a 90 s video, yet the video still lasts 90 s.
    std::vector<TraceEvent> crowded;
    for (std::uint32_t ms = 0; ms < 600'000; ms += 3'000) crowded.push_back(event(ms, TraceEventKind::boarding));
    const VideoPlan plan = planVideo(crowded, 0, 600'000, 90, kFps);
    EXPECT_NEAR(videoSeconds(plan), 90, 1.0 / kFps);
    for (const VideoStretch& stretch : plan.stretches) EXPECT_GT(stretch.speed, 1.0);
}

TEST(VideoPlan, CaptionsTellTheLatestKeyMomentsForAWhile) {
    const std::vector<TraceEvent> events = {event(10'000, TraceEventKind::greeting, "greets"),
                                            event(10'500, TraceEventKind::note, "a hint"),
                                            event(11'000, TraceEventKind::horn, "horn"),
                                            event(11'200, TraceEventKind::boarding, "boards")};
    EXPECT_TRUE(captionAt(events, 9'999, 2).empty()) << "nothing before it happens";
    const auto atHorn = captionAt(events, 11'100, 2);
    ASSERT_EQ(atHorn.size(), 2u);
    EXPECT_EQ(atHorn[0].text, "greets");
    EXPECT_EQ(atHorn[1].text, "horn");
    const auto later = captionAt(events, 11'300, 2);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].text, "horn");
    EXPECT_EQ(later[1].text, "boards");
    EXPECT_TRUE(captionAt(events, 11'200 + kKeyMomentTailMs + 1, 2).empty()) << "gone after the tail";
}

TEST(VideoPlan, APreviewShowsTheShortestPaidFareWhole) {
    const std::vector<TraceEvent> events = {
        event(1'000, TraceEventKind::found),    event(90'000, TraceEventKind::payment),  // 89 s
        event(100'000, TraceEventKind::found),  event(110'000, TraceEventKind::found),   // the first given up
        event(150'000, TraceEventKind::payment),                                         // 40 s
        event(160'000, TraceEventKind::payment),                                         // no passenger found: none
    };
    const auto fare = shortestPaidFare(events, 0, 170'000);
    ASSERT_TRUE(fare);
    EXPECT_LT(fare->fromMs, 110'000);
    EXPECT_GT(fare->fromMs, 100'000);
    EXPECT_GT(fare->toMs, 150'000) << "the payment and the result after it";
    EXPECT_LT(fare->toMs, 160'000);
    EXPECT_FALSE(shortestPaidFare({event(5'000, TraceEventKind::payment)}, 0, 10'000));
}

}  // namespace
