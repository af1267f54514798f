// Which frames of the day as played go into the trace: every frame around a
// key moment, including those just before it, about two a second elsewhere,
// and the last one.
#include <gtest/gtest.h>

#include <sstream>

#include "sim/play/played_frames.h"
#include "sim/world/world.h"

namespace {

TEST(PlayedFrames, EveryFrameAroundAKeyMomentAFewElsewhereAndTheLast) {
    const std::uint32_t keyAt = 5016;  // a frame's time
    const std::uint32_t endAt = 9999;
    std::stringstream out;
    writeTraceHeader(out, "t");
    PlayedFrames played;
    for (std::uint32_t ms = kSimFrameMs; ms <= endAt; ms += kSimFrameMs) {
        TraceFrame frame;
        frame.elapsedMs = ms;
        offerPlayedFrame(played, frame, ms == keyAt, out);
    }
    finishPlayedFrames(played, out);

    const TraceReadResult read = readTrace(out);
    ASSERT_EQ(read.error, "");
    const auto& frames = read.trace.played;
    ASSERT_EQ(static_cast<int>(frames.size()), played.written);
    // A frame waits for a key moment up to the lead and one frame more.
    auto around = [&](std::uint32_t at) {
        return at + kKeyMomentLeadMs + kSimFrameMs >= keyAt && at <= keyAt + kKeyMomentTailMs;
    };
    int dense = around(frames.front().elapsedMs) ? 1 : 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const std::uint32_t at = frames[i].elapsedMs;
        const std::uint32_t gap = at - frames[i - 1].elapsedMs;
        dense += around(at);
        if (around(at) && around(frames[i - 1].elapsedMs)) {
            EXPECT_EQ(gap, kSimFrameMs) << "at " << at;
        } else if (!around(at) && !around(frames[i - 1].elapsedMs) && i + 1 < frames.size()) {
            EXPECT_GE(gap, kPlayedSparseMs) << "at " << at;
            EXPECT_LE(gap, kPlayedSparseMs + kSimFrameMs) << "at " << at;
        }
    }
    EXPECT_GE(dense, static_cast<int>((kKeyMomentLeadMs + kKeyMomentTailMs) / kSimFrameMs) - 1);
    EXPECT_EQ(frames.front().elapsedMs, kSimFrameMs);
    EXPECT_GE(frames.back().elapsedMs + kSimFrameMs, endAt) << "the day's last frame";
}

}  // namespace
