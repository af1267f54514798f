#pragma once
// Records play as a draw trace, frame by frame: the city's map once, the
// last frame of each screen state as that state's picture, and the frames as
// played (every one around a key moment, about one every kPlayedSparseMs
// elsewhere). The timeline's lines are the caller's to write
// (writeTraceEvent), before the frame they belong to is recorded.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "sim/play/played_frames.h"
#include "sim/world/world.h"
#include "trace/draw_trace.h"

struct TraceRecorder {
    std::ostream* out = nullptr;
    std::string state;          // the screen state shown, empty before the first
    std::uint32_t sinceMs = 0;  // when it began
    TraceFrame stateFrame;      // its latest frame
    PlayedFrames played;
    int statePictures = 0;      // written
};

// Writes the map; the trace's header is the caller's.
void startTraceRecording(TraceRecorder& recorder, std::ostream& out);
// The frame the world has just run, at `elapsedMs`, showing `state` (none
// for a frame without a state of its own); `keyMoment` when the timeline told
// one in it. `taxi` is the vehicle the pictures follow.
void recordTraceFrame(TraceRecorder& recorder, const SimWorld& world, VehicleHandle taxi, std::uint32_t elapsedMs,
                      const std::optional<std::string>& state, bool keyMoment);
// The play ends at `elapsedMs`: the last state's picture and the played
// frames still due are written.
void finishTraceRecording(TraceRecorder& recorder, std::uint32_t elapsedMs);
