#pragma once
// Which frames of the day as played go into the draw trace: every frame from
// kKeyMomentLeadMs before a key moment (a greeting, the horn, a boarding, a
// payment, a death, a dropped ride, the quit) to kKeyMomentTailMs after it,
// and one about every kPlayedSparseMs elsewhere, so that a video can show
// the key moments in real time and the rest sped up. A frame waits until it
// is known whether a key moment follows within the lead.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <optional>

#include "trace/draw_trace.h"

struct PlayedFrames {
    std::deque<TraceFrame> waiting;  // the latest frames, not yet written or dropped
    std::uint32_t denseUntilMs = 0;
    bool dense = false;  // within a key moment's tail
    std::optional<TraceFrame> lastWritten;  // played frames say what changed since it
    int written = 0;
};

// Offers the frame just run (its elapsedMs set); `keyMoment` when the frame
// saw one. Frames are written in time order.
void offerPlayedFrame(PlayedFrames& played, TraceFrame frame, bool keyMoment, std::ostream& out);
// The day is over: writes what is due of the waiting frames, the last one
// always.
void finishPlayedFrames(PlayedFrames& played, std::ostream& out);
