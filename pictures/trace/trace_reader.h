#pragma once
// Reading a draw trace's records into the trace: each by its row of the
// table (trace/trace_format.h), then put where it belongs, in the map, the
// timeline or the frame being read. The stream (trace/trace_stream.cpp)
// cuts the input into lines, counts them for its errors and ends frames.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trace/draw_trace.h"

namespace trace_reading {

// A frame being read. A played frame starts from the played frame before
// it: its peds carry over, and `keep` takes that frame's drawing.
struct FrameReading {
    TraceFrame frame;
    bool played = false;
    const TraceFrame* previous = nullptr;  // the played frame before, for a played frame
    bool keep = false;
    std::vector<std::int32_t> pedsSeen;  // handles with a ped line in this frame
};

// What has been read of a trace, and the frame being read, if any.
struct TraceReading {
    DrawTrace& trace;
    std::optional<FrameReading> frame;
};

// Reads a record line other than a frame's end: a frame's head begins a
// frame, any other record goes into the trace or the frame. An error text,
// or empty.
std::string readRecord(TraceReading& reading, std::string_view line);

// The frame's drawing as it ends: the played frame before's when it says
// `keep`. An error text, or empty.
std::string_view finishFrame(FrameReading& frame);

}  // namespace trace_reading
