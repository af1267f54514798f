/*
 * Builds a trace from its record lines, one call of readRecord a line. A frame or play line opens
 * `reading.frame`; any other keyword is looked up in the table of body records, checked for
 * whether it may stand there, read by its row and handed to the `place` overload for its value
 * type. finishFrame completes an open frame by resolving `keep`, so it has to run after the
 * frame's last record. Errors come back as text, with empty meaning success. The title and end
 * lines are not among these records, and readRecord would report them as foreign.
 */
#include "trace/trace_reader.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "trace/trace_format.h"

namespace trace_reading {
namespace {

using trace_format::KeepDrawing;
using trace_format::PedGone;
using trace_format::Stands;

// Each value read goes where it belongs: an error text, or empty. The
// values of a frame's records come here only inside a frame.

std::string_view place(TraceReading& reading, TraceStreet&& street) {
    reading.trace.map.streets.push_back(street);
    return {};
}

std::string_view place(TraceReading& reading, TraceArea&& area) {
    reading.trace.map.areas.push_back(std::move(area));
    return {};
}

std::string_view place(TraceReading& reading, TraceEvent&& event) {
    reading.trace.events.push_back(std::move(event));
    return {};
}

template <class Value>
std::string_view placeOnce(std::optional<Value>& slot, const Value& value, std::string_view second) {
    // The first value stays in place when a second one is refused.
    if (slot) return second;
    slot = value;
    return {};
}

std::string_view place(TraceReading& reading, TraceClock&& clock) {
    return placeOnce(reading.frame->frame.world.clock, clock, "a second clock in a frame");
}

std::string_view place(TraceReading& reading, TraceTaxi&& taxi) {
    return placeOnce(reading.frame->frame.world.taxi, taxi, "a second taxi in a frame");
}

std::string_view place(TraceReading& reading, TracePlayer&& player) {
    return placeOnce(reading.frame->frame.world.playerOnFoot, player, "a second player in a frame");
}

// A played frame's ped line replaces the ped with its handle or joins the
// others in handle order.
std::string_view place(TraceReading& reading, TracePed&& ped) {
    FrameReading& frame = *reading.frame;
    std::vector<TracePed>& peds = frame.frame.world.peds;
    // A picture's peds are kept in file order, with no check for a repeated handle.
    if (!frame.played) {
        peds.push_back(ped);
        return {};
    }
    // The list already holds peds carried over from the played frame before, so finding a handle
    // there does not show a repeat; `pedsSeen` records the handles this frame's own lines have
    // named.
    if (std::find(frame.pedsSeen.begin(), frame.pedsSeen.end(), ped.handle) != frame.pedsSeen.end()) {
        return "a ped twice in a frame";
    }
    frame.pedsSeen.push_back(ped.handle);
    // The binary search needs `peds` sorted by handle, and replacing or inserting at `at` keeps it
    // so. With 3, 7 and 9 present, a line for 7 replaces that ped, and one for 8 goes in before 9.
    const auto at = std::lower_bound(peds.begin(), peds.end(), ped, trace_format::pedBefore);
    if (at != peds.end() && at->handle == ped.handle) {
        *at = ped;
    } else {
        peds.insert(at, ped);
    }
    return {};
}

std::string_view place(TraceReading& reading, PedGone&& gone) {
    std::vector<TracePed>& peds = reading.frame->frame.world.peds;
    const auto at =
        std::find_if(peds.begin(), peds.end(), [&](const TracePed& ped) { return ped.handle == gone.handle; });
    if (at == peds.end()) return "'gone' names no ped of the frame before";
    // Erasing leaves the others in handle order, as the search for later ped lines requires. A
    // second `gone` for the same handle then finds nothing and is refused.
    peds.erase(at);
    return {};
}

std::string_view place(TraceReading& reading, KeepDrawing&&) {
    // Only a flag for now: rect or text lines may still follow, and finishFrame can judge that
    // once the frame is complete.
    reading.frame->keep = true;
    return {};
}

std::string_view place(TraceReading& reading, TraceMarker&& marker) {
    reading.frame->frame.world.markers.push_back(marker);
    return {};
}

std::string_view place(TraceReading& reading, TraceRect&& rect) {
    reading.frame->frame.rects.push_back(rect);
    return {};
}

std::string_view place(TraceReading& reading, TraceText&& text) {
    reading.frame->frame.texts.push_back(std::move(text));
    return {};
}

// A line whose keyword no record of the table has here.
std::string foreign(std::string_view keyword, const TraceReading& reading) {
    if (reading.frame) return std::string("unknown record '").append(keyword).append("' in a frame");
    return std::string("'").append(keyword).append("' outside a frame");
}

// Why a record of `kind` cannot stand here, or empty.
template <class Kind>
std::string refusal(const Kind& kind, const TraceReading& reading) {
    // Refuses both mismatches: a street while a frame is open, and a ped while none is. Past this
    // line a kind that stands in frames has an open frame, so the checks below may dereference it.
    if (reading.frame.has_value() != (kind.stands != Stands::outsideFrames)) return foreign(kind.keyword, reading);
    if (kind.stands == Stands::inPlayedFrames && !reading.frame->played) return std::string(kind.misplaced);
    // `previous` is set by beginFrame for a played frame that has one before it, so the day's
    // first played frame cannot keep.
    if (kind.stands == Stands::afterPlayedFrames && reading.frame->previous == nullptr) {
        return std::string(kind.misplaced);
    }
    return {};
}

// A line of `kind`: refused where the kind may not stand, else read by its
// row and put in place.
template <class Kind>
std::string readAsKind(const Kind& kind, std::string_view line, TraceReading& reading) {
    // This has to come before `place`, whose overloads for frame records dereference
    // `reading.frame` without checking it.
    if (std::string refused = refusal(kind, reading); !refused.empty()) return refused;
    typename Kind::Value value;
    if (const std::string_view error = trace_format::readRecordFields(kind, line, value); !error.empty()) {
        return std::string(error);
    }
    return std::string(place(reading, std::move(value)));
}

std::string beginFrame(TraceReading& reading, bool played, std::string_view line) {
    if (reading.frame) return "a frame begins before the previous one ended";
    FrameReading& frame = reading.frame.emplace();
    frame.played = played;
    // A picture stands alone: it returns before anything is carried over from a played frame.
    if (!played) return std::string(trace_format::readRecordFields(trace_format::kPicture, line, frame.frame));
    if (const std::string_view error = trace_format::readRecordFields(trace_format::kPlayed, line, frame.frame);
        !error.empty()) {
        return std::string(error);
    }
    if (!reading.trace.played.empty()) {
        // This points into the `played` vector, so that vector must not grow or shrink until
        // finishFrame has used the pointer.
        frame.previous = &reading.trace.played.back();
        // Only the peds carry over, as a copy that this frame's ped and gone lines then amend. The
        // clock, taxi, player and markers start empty and must be written again in each played
        // frame.
        frame.frame.world.peds = frame.previous->world.peds;
    }
    return {};
}

}  // namespace

std::string readRecord(TraceReading& reading, std::string_view line) {
    // A line without a space, such as "keep", is all keyword: find gives npos and substr takes the
    // whole line.
    const std::string_view keyword = line.substr(0, line.find(' '));
    if (keyword == trace_format::kPicture.keyword || keyword == trace_format::kPlayed.keyword) {
        return beginFrame(reading, keyword == trace_format::kPlayed.keyword, line);
    }
    // Unset means that no row had the keyword, while an empty string means that a row matched and
    // read well.
    std::optional<std::string> error;
    const auto readAs = [&](const auto& kind) {
        if (kind.keyword != keyword) return false;
        error = readAsKind(kind, line, reading);
        return true;
    };
    // Each row has its own type, so the tuple is unfolded instead of looped over; the || stops at
    // the first row whose keyword matches, even if reading it failed.
    std::apply([&](const auto&... kinds) { (readAs(kinds) || ...); }, trace_format::kBodyRecords);
    return error ? *error : foreign(keyword, reading);
}

std::string_view finishFrame(FrameReading& reading) {
    if (!reading.keep) return {};
    TraceFrame& frame = reading.frame;
    // A frame either repeats the earlier drawing or draws its own; a mixture is refused, whichever
    // lines came first.
    if (!frame.rects.empty() || !frame.texts.empty()) return "'keep' in a frame that draws";
    // `previous` is not null here, since refusal lets `keep` through only when it is set. The
    // earlier frame must itself have been finished: its lists are then complete, so a run of
    // frames that all keep passes the same drawing along.
    frame.rects = reading.previous->rects;
    frame.texts = reading.previous->texts;
    return {};
}

}  // namespace trace_reading
