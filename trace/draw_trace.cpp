/*
 * Writes draw traces as lines of text and reads them back. Each record is a keyword followed by
 * its fields, and the records of a frame stand between its opening line and `end`. A played frame
 * is coded as changes from the played frame before it: the writer is handed that frame by its
 * caller, while the reader finds it at the back of trace.played, so both must go through the
 * frames in the same order. Reading starts with the head and then runs to one played frame per
 * call, storing pictures, map records and events met on the way, until the input ends or
 * stream.error is set.
 */
#include "trace/draw_trace.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <utility>

#include "trace/trace_fields.h"

namespace trace_format {
namespace {

// Written and compared as a whole, so changing it makes the reader refuse every file written with
// the old text.
constexpr std::string_view kHeader = "voruvoz-draw-trace 2";

// ---- writing ----

void putPed(std::ostream& out, const TracePed& ped) {
    // The order of the fields is the format: the `ped` branch of readRecord takes them in this
    // same order, so change both together.
    out << "ped";
    putField(out, ped.handle);
    putField(out, ped.x);
    putField(out, ped.y);
    putField(out, ped.heading);
    putField(out, ped.state);
    putField(out, ped.seat);
    out << '\n';
}

bool byHandle(const TracePed& a, const TracePed& b) { return a.handle < b.handle; }

// The peds that differ from `before`'s: `ped` lines for the new and the
// changed, `gone` lines for those no longer there.
void putPedChanges(std::ostream& out, std::vector<TracePed> now, std::vector<TracePed> before) {
    // The lists are copies, so sorting them leaves the caller's frames as they were. With both in
    // handle order one walk finds every change: from handles 3, 5, 8 to 5 (moved), 8 (unchanged),
    // 9 it writes gone 3, ped 5 and ped 9. A handle must occur only once in a frame, as the reader
    // refuses a second ped line for it.
    std::sort(now.begin(), now.end(), byHandle);
    std::sort(before.begin(), before.end(), byHandle);
    auto was = before.begin();
    for (const TracePed& ped : now) {
        for (; was != before.end() && was->handle < ped.handle; ++was) {
            out << "gone";
            putField(out, was->handle);
            out << '\n';
        }
        // Compares all of the ped, not just its handle, and has to be worked out before `was`
        // moves on.
        const bool same = was != before.end() && *was == ped;
        // Steps past the old ped even when it has changed. Otherwise the next ped, with a higher
        // handle, would find it still waiting and report it as gone.
        if (was != before.end() && was->handle == ped.handle) ++was;
        if (!same) putPed(out, ped);
    }
    // What is left has higher handles than every ped of now; when now is empty, that is the whole
    // frame before.
    for (; was != before.end(); ++was) {
        out << "gone";
        putField(out, was->handle);
        out << '\n';
    }
}

// A played frame's peds go as changes from the played frame before (from
// none for the first); a picture's as they are.
void writeWorld(std::ostream& out, const TraceWorld& world, bool played, const TraceWorld* previous) {
    // An absent clock, taxi or player is shown by writing no line. Only peds carry over between
    // played frames, so these three and the markers are written anew in each frame, changed or
    // not.
    if (world.clock) {
        out << "clock";
        putField(out, world.clock->dayOfWeek);
        putField(out, world.clock->hour);
        putField(out, world.clock->minute);
        out << '\n';
    }
    if (world.taxi) {
        out << "taxi";
        putField(out, world.taxi->x);
        putField(out, world.taxi->y);
        putField(out, world.taxi->heading);
        putField(out, world.taxi->speed);
        putField(out, world.taxi->wrecked);
        out << '\n';
    }
    if (world.playerOnFoot) {
        out << "player";
        putField(out, world.playerOnFoot->x);
        putField(out, world.playerOnFoot->y);
        putField(out, world.playerOnFoot->heading);
        out << '\n';
    }
    if (played) {
        putPedChanges(out, world.peds, previous != nullptr ? previous->peds : std::vector<TracePed>{});
    } else {
        for (const TracePed& ped : world.peds) putPed(out, ped);
    }
    for (const TraceMarker& marker : world.markers) {
        out << "marker";
        putField(out, marker.x);
        putField(out, marker.y);
        putField(out, marker.colour);
        putField(out, marker.route);
        putField(out, marker.ped);
        out << '\n';
    }
}

void writeDrawing(std::ostream& out, const TraceFrame& frame) {
    // Rects and texts are read back into separate lists, so the order within each kind is kept but
    // not how the two were mixed.
    for (const TraceRect& rect : frame.rects) {
        out << "rect";
        putField(out, rect.centreX);
        putField(out, rect.centreY);
        putField(out, rect.width);
        putField(out, rect.height);
        // The colour fills four fields, which brings the record to the 8 numbers that readRecord
        // asks for.
        putField(out, rect.colour);
        out << '\n';
    }
    for (const TraceText& text : frame.texts) {
        out << "text";
        putField(out, text.x);
        putField(out, text.y);
        putField(out, text.scaleX);
        putField(out, text.scaleY);
        putField(out, text.colour);
        // The text goes last because it may hold spaces: the reader takes the 8 numbers and then
        // the rest of the line.
        putField(out, text.text);
        out << '\n';
    }
}

// ---- reading ----

// The fields from `first` on, read into the given values in order.
template <class... Values>
bool numbers(const LineFields& f, std::size_t first, Values&... values) {
    std::size_t at = first;
    // Reads from left to right and stops at the first field that fails, with `at` moving along.
    // Values before the failure are already overwritten, which is why callers read into a fresh
    // local and store it only on success.
    return (readField(f, at, values) && ...);
}

// A frame being read. A played frame starts from the played frame before
// it: its peds carry over, and `keep` takes that frame's drawing.
struct FrameReading {
    TraceFrame frame;
    bool played = false;
    const TraceFrame* previous = nullptr;  // the played frame before, for a played frame
    // Only noted here and acted on at `end`, since a rect or text that conflicts with it may still
    // follow.
    bool keep = false;
    // Needed because a ped carried over from the frame before looks just like one set by a line of
    // this frame; only the first may be replaced.
    std::vector<std::int32_t> pedsSeen;  // handles with a ped line in this frame
};

// A played frame's ped line replaces the ped with its handle or joins the
// others in handle order.
std::string placePed(FrameReading& reading, const TracePed& ped) {
    std::vector<TracePed>& peds = reading.frame.world.peds;
    // A picture lists all its peds, so they stay in file order and repeated handles are not
    // checked.
    if (!reading.played) {
        peds.push_back(ped);
        return {};
    }
    if (std::find(reading.pedsSeen.begin(), reading.pedsSeen.end(), ped.handle) != reading.pedsSeen.end()) {
        return "a ped twice in a frame";
    }
    reading.pedsSeen.push_back(ped.handle);
    // The search needs peds in handle order. That holds because a played frame starts from an
    // empty list or a copy of one built here, and `gone` leaves the order intact. With 3 and 8
    // present, 5 goes in before 8.
    const auto at = std::lower_bound(peds.begin(), peds.end(), ped, byHandle);
    if (at != peds.end() && at->handle == ped.handle) {
        *at = ped;
    } else {
        peds.insert(at, ped);
    }
    return {};
}

// Reads one record of a frame into it; an error text, or empty.
std::string readRecord(std::string_view keyword, std::string_view line, FrameReading& reading) {
    LineFields f;
    TraceFrame& frame = reading.frame;
    TraceWorld& world = frame.world;
    if (keyword == "rect") {
        TraceRect rect;
        // The count and the values are checked apart so that each mistake gets its own message.
        if (!splitLine(line, 8, false, f)) return "a rect takes 8 numbers";
        if (!numbers(f, 0, rect.centreX, rect.centreY, rect.width, rect.height) || !numbers(f, 4, rect.colour)) {
            return "a rect field is not a finite number";
        }
        frame.rects.push_back(rect);
        return {};
    }
    if (keyword == "text") {
        TraceText text;
        if (!splitLine(line, 8, true, f)) return "a text takes 8 numbers before its text";
        if (!numbers(f, 0, text.x, text.y, text.scaleX, text.scaleY) || !numbers(f, 4, text.colour)) {
            return "a text field is not a finite number";
        }
        const auto content = unescaped(f.rest);
        // Tests whether unescaping worked, not whether there is text: an empty text is valid.
        if (!content) return "bad escape in a text";
        text.text = *content;
        frame.texts.push_back(std::move(text));
        return {};
    }
    if (keyword == "clock") {
        TraceClock clock;
        if (!splitLine(line, 3, false, f) || !numbers(f, 0, clock.dayOfWeek, clock.hour, clock.minute)) {
            return "a clock takes its day of week, hour and minute";
        }
        // The clock starts out empty even in a played frame, so a value here can only come from an
        // earlier line of this frame. The taxi and the player are checked in the same way.
        if (world.clock) return "a second clock in a frame";
        world.clock = clock;
        return {};
    }
    if (keyword == "taxi") {
        TraceTaxi taxi;
        if (!splitLine(line, 5, false, f) || !numbers(f, 0, taxi.x, taxi.y, taxi.heading, taxi.speed, taxi.wrecked)) {
            return "a taxi takes x, y, heading, speed and wrecked (0 or 1)";
        }
        if (world.taxi) return "a second taxi in a frame";
        world.taxi = taxi;
        return {};
    }
    if (keyword == "player") {
        TracePlayer player;
        if (!splitLine(line, 3, false, f) || !numbers(f, 0, player.x, player.y, player.heading)) {
            return "a player takes x, y and heading";
        }
        if (world.playerOnFoot) return "a second player in a frame";
        world.playerOnFoot = player;
        return {};
    }
    if (keyword == "ped") {
        TracePed ped;
        if (!splitLine(line, 6, false, f) || !numbers(f, 0, ped.handle, ped.x, ped.y, ped.heading, ped.state, ped.seat)) {
            return "a ped takes handle, x, y, heading, state and seat";
        }
        return placePed(reading, ped);
    }
    if (keyword == "gone") {
        std::int32_t handle = 0;
        if (!reading.played) return "'gone' in a frame that is not played";
        if (!splitLine(line, 1, false, f) || !numbers(f, 0, handle)) return "a gone takes a ped handle";
        std::vector<TracePed>& peds = world.peds;
        const auto at =
            std::find_if(peds.begin(), peds.end(), [&](const TracePed& ped) { return ped.handle == handle; });
        if (at == peds.end()) return "'gone' names no ped of the frame before";
        peds.erase(at);
        return {};
    }
    if (keyword == "keep") {
        // The pointer is null both in a picture and in the first played frame, so this one test
        // refuses `keep` in either.
        if (reading.previous == nullptr) return "'keep' without a played frame before it";
        if (line != keyword) return "'keep' takes nothing";
        reading.keep = true;
        return {};
    }
    if (keyword == "marker") {
        TraceMarker marker;
        if (!splitLine(line, 5, false, f) || !numbers(f, 0, marker.x, marker.y, marker.colour, marker.route, marker.ped)) {
            return "a marker takes x, y, colour, route (0 or 1) and ped";
        }
        world.markers.push_back(marker);
        return {};
    }
    // Unknown records are errors and are not skipped, so a file with a new kind of record cannot
    // be read until it gets a branch here.
    return "unknown record '" + std::string(keyword) + "' in a frame";
}

// Reads a record outside a frame into the trace; an error text, or empty.
std::string readTopRecord(std::string_view keyword, std::string_view line, DrawTrace& trace) {
    // Streets, areas and events are accepted in any order and between frames, and are added to
    // what the trace already holds.
    LineFields f;
    if (keyword == "street") {
        TraceStreet street;
        if (!splitLine(line, 4, false, f) || !numbers(f, 0, street.x1, street.y1, street.x2, street.y2)) {
            return "a street takes 4 finite numbers";
        }
        trace.map.streets.push_back(street);
        return {};
    }
    if (keyword == "area") {
        TraceArea area;
        if (!splitLine(line, 4, true, f) || !numbers(f, 0, area.minX, area.minY, area.maxX, area.maxY)) {
            return "an area takes 4 finite numbers before its name";
        }
        const auto name = unescaped(f.rest);
        if (!name) return "bad escape in an area name";
        area.name = *name;
        trace.map.areas.push_back(std::move(area));
        return {};
    }
    if (keyword == "event") {
        TraceEvent event;
        if (!splitLine(line, 2, true, f) || !numbers(f, 0, event.elapsedMs, event.kind)) {
            return "an event takes its elapsed milliseconds and kind before its text";
        }
        const auto text = unescaped(f.rest);
        if (!text) return "bad escape in an event";
        event.text = *text;
        trace.events.push_back(std::move(event));
        return {};
    }
    return std::string("'").append(keyword).append("' outside a frame");
}

}  // namespace
}  // namespace trace_format

// Written as exclusions, so a new event kind counts as a key moment unless it is added here.
bool isKeyMoment(TraceEventKind kind) { return kind != TraceEventKind::note && kind != TraceEventKind::found; }

void writeTraceHeader(std::ostream& out, const std::string& title) {
    using namespace trace_format;
    // Escaping keeps the title on one line; a raw line feed in it would be read as the start of
    // another record.
    out << kHeader << '\n' << "title " << escaped(title) << '\n';
}

void writeTraceMap(std::ostream& out, const TraceMap& map) {
    using namespace trace_format;
    for (const TraceStreet& street : map.streets) {
        out << "street";
        putField(out, street.x1);
        putField(out, street.y1);
        putField(out, street.x2);
        putField(out, street.y2);
        out << '\n';
    }
    for (const TraceArea& area : map.areas) {
        out << "area";
        putField(out, area.minX);
        putField(out, area.minY);
        putField(out, area.maxX);
        putField(out, area.maxY);
        putField(out, area.name);
        out << '\n';
    }
}

void writeTraceFrame(std::ostream& out, const TraceFrame& frame) {
    using namespace trace_format;
    out << "frame";
    putField(out, frame.elapsedMs);
    putField(out, frame.durationMs);
    putField(out, frame.caption);
    out << '\n';
    // A picture is written in full, without regard to other frames, so it can stand anywhere
    // between them.
    writeWorld(out, frame.world, false, nullptr);
    writeDrawing(out, frame);
    out << "end\n";
}

// `previous` must be the played frame last written to this same stream, or null for the first; any
// other frame makes the reader rebuild the wrong peds or drawing. The caption and duration are not
// written and read back as their defaults.
void writePlayedFrame(std::ostream& out, const TraceFrame& frame, const TraceFrame* previous) {
    using namespace trace_format;
    out << "play";
    putField(out, frame.elapsedMs);
    out << '\n';
    writeWorld(out, frame.world, true, previous != nullptr ? &previous->world : nullptr);
    // A frame that draws nothing needs no `keep`, as having no drawing lines already says so. With
    // 4 rects and 10 texts unchanged, one `keep` stands in for 14 lines.
    const bool drawn = !frame.rects.empty() || !frame.texts.empty();
    if (drawn && previous != nullptr && frame.rects == previous->rects && frame.texts == previous->texts) {
        out << "keep\n";
    } else {
        writeDrawing(out, frame);
    }
    out << "end\n";
}

void writeTraceEvent(std::ostream& out, const TraceEvent& event) {
    using namespace trace_format;
    // Goes between frames, never inside one, where readRecord would refuse it as unknown.
    out << "event";
    putField(out, event.elapsedMs);
    putField(out, event.kind);
    putField(out, event.text);
    out << '\n';
}

namespace {

// The next line of the stream, without a line end. A file written in a
// Windows text mode ends its lines with \r\n; a text's own carriage returns
// are escaped, so a last \r is the line end.
bool nextLine(TraceStream& stream, std::string& line) {
    ++stream.lineNumber;
    if (!std::getline(*stream.in, line)) return false;
    if (line.ends_with('\r')) line.pop_back();
    return true;
}

bool failAt(TraceStream& stream, const std::string& what) {
    // Returns false so that a reader can leave with `return failAt(...)`. What was stored in the
    // trace before the error stays there.
    stream.error = "line " + std::to_string(stream.lineNumber) + ": " + what;
    return false;
}

}  // namespace

// Call it once, with stream.in set, before the first readNextPlayedFrame.
bool readTraceHead(TraceStream& stream) {
    using namespace trace_format;
    std::string line;
    if (!nextLine(stream, line) || line != kHeader) {
        return failAt(stream, "not a draw trace (expected '" + std::string(kHeader) + "')");
    }
    if (!nextLine(stream, line) || !(line == "title" || line.starts_with("title "))) {
        return failAt(stream, "expected the title line");
    }
    // Skips the 6 characters of `title `. A bare `title` has only 5, and substr(6) would throw on
    // it; the minimum gives substr(5), an empty title.
    const auto title = unescaped(std::string_view(line).substr(std::min<std::size_t>(line.size(), 6)));
    if (!title) return failAt(stream, "bad escape in the title");
    stream.trace.title = *title;
    return true;
}

// True means a played frame is complete at the back of trace.played. False means either the end of
// the input or an error, told apart by whether stream.error is empty.
bool readNextPlayedFrame(TraceStream& stream) {
    using namespace trace_format;
    DrawTrace& trace = stream.trace;
    std::string line;
    std::optional<FrameReading> reading;
    while (nextLine(stream, line)) {
        const std::string_view view = line;
        // Without a space find gives npos, so the whole line is the keyword, as for `end`. An
        // empty line has an empty keyword and is refused.
        const std::string_view keyword = view.substr(0, view.find(' '));
        LineFields fields;
        if (keyword == "frame" || keyword == "play") {
            if (reading) return failAt(stream, "a frame begins before the previous one ended");
            reading.emplace();
            TraceFrame& frame = reading->frame;
            reading->played = keyword == "play";
            if (reading->played) {
                if (!splitLine(view, 1, false, fields) || !numbers(fields, 0, frame.elapsedMs)) {
                    return failAt(stream, "a played frame takes its elapsed milliseconds");
                }
                if (!trace.played.empty()) {
                    // The pointer stays valid while the frame is read, because trace.played
                    // changes only at this frame's `end`.
                    reading->previous = &trace.played.back();
                    // A copy, so that `ped` and `gone` lines leave the frame before untouched. A
                    // ped with no line in this frame stays as it was.
                    frame.world.peds = reading->previous->world.peds;
                }
            } else {
                if (!splitLine(view, 2, true, fields) || !numbers(fields, 0, frame.elapsedMs, frame.durationMs)) {
                    return failAt(stream, "a frame takes its elapsed and duration milliseconds");
                }
                const auto caption = unescaped(fields.rest);
                if (!caption) return failAt(stream, "bad escape in a caption");
                frame.caption = *caption;
            }
        } else if (keyword == "end") {
            if (!reading) return failAt(stream, "'end' outside a frame");
            TraceFrame& frame = reading->frame;
            if (reading->keep) {
                if (!frame.rects.empty() || !frame.texts.empty()) return failAt(stream, "'keep' in a frame that draws");
                // Copied, not moved, because the frame before may stay in the trace.
                frame.rects = reading->previous->rects;
                frame.texts = reading->previous->texts;
            }
            if (!reading->played) {
                trace.frames.push_back(std::move(frame));
                // A picture does not end the call. Clearing the reading lets the next frame begin;
                // otherwise it would be refused as starting inside this one.
                reading.reset();
                continue;
            }
            // Without keepEveryPlayed the list never grows past one entry: after 600 frames it
            // holds just the last, which is all the next frame needs. The first frame is added
            // either way, so that back() exists.
            if (stream.keepEveryPlayed || trace.played.empty()) {
                trace.played.push_back(std::move(frame));
            } else {
                // Overwrites the frame that `previous` points to, so it has to come after `keep`
                // has taken that frame's drawing.
                trace.played.back() = std::move(frame);
            }
            return true;
        } else if (reading) {
            if (const std::string error = readRecord(keyword, view, *reading); !error.empty()) {
                return failAt(stream, error);
            }
        } else {
            if (const std::string error = readTopRecord(keyword, view, trace); !error.empty()) {
                return failAt(stream, error);
            }
        }
    }
    // Reached when the input runs out. An open frame is reported and not stored; otherwise the
    // error is left as it was and the end counts as normal.
    if (reading) stream.error = "at the end: the last frame has no 'end'";
    return false;
}

TraceReadResult readTrace(std::istream& in) {
    TraceStream stream;
    stream.in = &in;
    if (readTraceHead(stream)) {
        // The body is empty because each call stores its results in stream.trace.
        while (readNextPlayedFrame(stream)) {
        }
    }
    // After an error the trace still holds everything stored before the faulty line, so callers
    // must look at the error before they take it as complete.
    return {std::move(stream.trace), std::move(stream.error)};
}
