// Writing a draw trace: the head, the map, the pictures, the played frames
// (each as what changed since the one before) and the timeline.
#include <algorithm>
#include <ostream>
#include <vector>

#include "trace/draw_trace.h"
#include "trace/trace_format.h"

namespace trace_format {
namespace {

// The peds that differ from `before`'s: `ped` lines for the new and the
// changed, `gone` lines for those no longer there.
void writePedChanges(std::ostream& out, std::vector<TracePed> now, std::vector<TracePed> before) {
    std::sort(now.begin(), now.end(), pedBefore);
    std::sort(before.begin(), before.end(), pedBefore);
    auto was = before.begin();
    for (const TracePed& ped : now) {
        for (; was != before.end() && was->handle < ped.handle; ++was) writeRecord(out, kGone, PedGone{was->handle});
        const bool same = was != before.end() && *was == ped;
        if (was != before.end() && was->handle == ped.handle) ++was;
        if (!same) writeRecord(out, kPed, ped);
    }
    for (; was != before.end(); ++was) writeRecord(out, kGone, PedGone{was->handle});
}

// A played frame's peds go as changes from the played frame before (from
// none for the first); a picture's as they are.
void writeWorld(std::ostream& out, const TraceWorld& world, bool played, const TraceWorld* previous) {
    if (world.clock) writeRecord(out, kClock, *world.clock);
    if (world.taxi) writeRecord(out, kTaxi, *world.taxi);
    if (world.playerOnFoot) writeRecord(out, kPlayer, *world.playerOnFoot);
    if (played) {
        writePedChanges(out, world.peds, previous != nullptr ? previous->peds : std::vector<TracePed>{});
    } else {
        for (const TracePed& ped : world.peds) writeRecord(out, kPed, ped);
    }
    for (const TraceMarker& marker : world.markers) writeRecord(out, kMarker, marker);
}

void writeDrawing(std::ostream& out, const TraceFrame& frame) {
    for (const TraceRect& rect : frame.rects) writeRecord(out, kRect, rect);
    for (const TraceText& text : frame.texts) writeRecord(out, kText, text);
}

}  // namespace
}  // namespace trace_format

void writeTraceHeader(std::ostream& out, const std::string& title) {
    out << trace_format::kTraceHeader << '\n';
    trace_format::writeRecord(out, trace_format::kTitle, trace_format::TraceTitle{title});
}

void writeTraceMap(std::ostream& out, const TraceMap& map) {
    for (const TraceStreet& street : map.streets) trace_format::writeRecord(out, trace_format::kStreet, street);
    for (const TraceArea& area : map.areas) trace_format::writeRecord(out, trace_format::kArea, area);
}

void writeTraceFrame(std::ostream& out, const TraceFrame& frame) {
    trace_format::writeRecord(out, trace_format::kPicture, frame);
    trace_format::writeWorld(out, frame.world, false, nullptr);
    trace_format::writeDrawing(out, frame);
    out << trace_format::kFrameEnd << '\n';
}

void writePlayedFrame(std::ostream& out, const TraceFrame& frame, const TraceFrame* previous) {
    trace_format::writeRecord(out, trace_format::kPlayed, frame);
    trace_format::writeWorld(out, frame.world, true, previous != nullptr ? &previous->world : nullptr);
    const bool drawn = !frame.rects.empty() || !frame.texts.empty();
    if (drawn && previous != nullptr && frame.rects == previous->rects && frame.texts == previous->texts) {
        trace_format::writeRecord(out, trace_format::kKeep, trace_format::KeepDrawing{});
    } else {
        trace_format::writeDrawing(out, frame);
    }
    out << trace_format::kFrameEnd << '\n';
}

void writeTraceEvent(std::ostream& out, const TraceEvent& event) {
    trace_format::writeRecord(out, trace_format::kEvent, event);
}
