/*
 * Writes a draw trace as lines of text and reads it back. Each record begins with a keyword, and
 * the writing and reading halves must agree on its fields and their order. A `frame` stands alone,
 * while a `play` frame holds changes from the `play` frame before it, so played frames must be
 * read in the order written, each written against its true predecessor. Reading runs on a
 * TraceStream, which carries the input, line count, error and growing trace: readTraceHead comes
 * first, then readNextPlayedFrame until it returns false, as readTrace does.
 */
#include "trace/draw_trace.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <type_traits>
#include <utility>

namespace {

// readTraceHead compares the whole first line with this, so a file with any other header is
// refused before its records are looked at.
constexpr std::string_view kHeader = "voruvoz-draw-trace 2";

// These names are the words stored in the file, and the table serves both directions. Renaming one
// makes traces already written with the old word unreadable.
constexpr std::array<std::pair<TracePedState, std::string_view>, 6> kPedStates = {{
    {TracePedState::dead, "dead"},
    {TracePedState::hostile, "hostile"},
    {TracePedState::seated, "seated"},
    {TracePedState::boarding, "boarding"},
    {TracePedState::kept, "kept"},
    {TracePedState::walking, "walking"},
}};

constexpr std::array<std::pair<TraceEventKind, std::string_view>, 10> kEventKinds = {{
    {TraceEventKind::note, "note"},
    {TraceEventKind::found, "found"},
    {TraceEventKind::greeting, "greeting"},
    {TraceEventKind::horn, "horn"},
    {TraceEventKind::boarding, "boarding"},
    {TraceEventKind::payment, "payment"},
    {TraceEventKind::death, "death"},
    {TraceEventKind::abandon, "abandon"},
    {TraceEventKind::quit, "quit"},
    {TraceEventKind::violation, "violation"},
}};

// A value missing from its table is written as \"?\", which valueOf does not find, so the reader
// refuses that record. A new enumerator therefore needs a table row too.
template <class Enum, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Enum, std::string_view>, N>& names, Enum value) {
    for (const auto& [each, name] : names) {
        if (each == value) return name;
    }
    return "?";
}

template <class Enum, std::size_t N>
bool valueOf(const std::array<std::pair<Enum, std::string_view>, N>& names, std::string_view name, Enum& value) {
    for (const auto& [each, eachName] : names) {
        if (eachName == name) {
            value = each;
            return true;
        }
    }
    return false;
}

// Records are one line each, so line breaks inside a text must be hidden. The backslash is doubled
// as well; otherwise a text holding a backslash followed by an n would come back as a line break.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// The exact reverse of escaped. A backslash before any other character, or as the last one, gives
// nullopt, so that damaged text is reported rather than altered.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// ---- writing ----

template <class Number>
void put(std::ostream& out, Number value) {
    // to_chars ignores the locale and gives a floating-point number the shortest digits that read
    // back as the same value. That keeps the decimal point a point and lets a reread trace compare
    // equal to the written one.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    out << ' ' << std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

// Chosen over the template for a bool, which std::to_chars does not accept. parse expects just
// these two digits.
void put(std::ostream& out, bool value) { out << (value ? " 1" : " 0"); }

void putColour(std::ostream& out, const TraceColour& colour) {
    put(out, colour.r);
    put(out, colour.g);
    put(out, colour.b);
    put(out, colour.a);
}

// Ends the line, so the text must be the last field of its record. That position lets it contain
// spaces without quoting.
void putText(std::ostream& out, std::string_view text) { out << ' ' << escaped(text) << '\n'; }

void putPed(std::ostream& out, const TracePed& ped) {
    out << "ped";
    put(out, ped.handle);
    put(out, ped.x);
    put(out, ped.y);
    put(out, ped.heading);
    out << ' ' << nameOf(kPedStates, ped.state);
    put(out, ped.seat);
    out << '\n';
}

bool byHandle(const TracePed& a, const TracePed& b) { return a.handle < b.handle; }

// The peds that differ from `before`'s: `ped` lines for the new and the
// changed, `gone` lines for those no longer there.
void putPedChanges(std::ostream& out, std::vector<TracePed> now, std::vector<TracePed> before) {
    // Both lists are copies, sorted so that one pass can walk them side by side. With handles 1,
    // 2, 4 before and 2, 3 now, and ped 2 unchanged, it writes gone 1, ped 3 and gone 4.
    std::sort(now.begin(), now.end(), byHandle);
    std::sort(before.begin(), before.end(), byHandle);
    auto was = before.begin();
    for (const TracePed& ped : now) {
        for (; was != before.end() && was->handle < ped.handle; ++was) {
            out << "gone";
            put(out, was->handle);
            out << '\n';
        }
        const bool same = was != before.end() && *was == ped;
        // Step past the matching ped whether or not it changed; left in place, it would be written
        // as gone further on.
        if (was != before.end() && was->handle == ped.handle) ++was;
        if (!same) putPed(out, ped);
    }
    for (; was != before.end(); ++was) {
        out << "gone";
        put(out, was->handle);
        out << '\n';
    }
}

// A played frame's peds go as changes from the played frame before (from
// none for the first); a picture's as they are.
void writeWorld(std::ostream& out, const TraceWorld& world, bool played, const TraceWorld* previous) {
    // Clock, taxi, player and markers are written in full even in a played frame, and an absent
    // one simply has no line. Just the peds carry over, so for the others a missing line means
    // there is none.
    if (world.clock) {
        out << "clock";
        put(out, world.clock->dayOfWeek);
        put(out, world.clock->hour);
        put(out, world.clock->minute);
        out << '\n';
    }
    if (world.taxi) {
        out << "taxi";
        put(out, world.taxi->x);
        put(out, world.taxi->y);
        put(out, world.taxi->heading);
        put(out, world.taxi->speed);
        put(out, world.taxi->wrecked);
        out << '\n';
    }
    if (world.playerOnFoot) {
        out << "player";
        put(out, world.playerOnFoot->x);
        put(out, world.playerOnFoot->y);
        put(out, world.playerOnFoot->heading);
        out << '\n';
    }
    if (played) {
        putPedChanges(out, world.peds, previous != nullptr ? previous->peds : std::vector<TracePed>{});
    } else {
        for (const TracePed& ped : world.peds) putPed(out, ped);
    }
    for (const TraceMarker& marker : world.markers) {
        out << "marker";
        put(out, marker.x);
        put(out, marker.y);
        put(out, marker.colour);
        put(out, marker.route);
        put(out, marker.ped);
        out << '\n';
    }
}

void writeDrawing(std::ostream& out, const TraceFrame& frame) {
    for (const TraceRect& rect : frame.rects) {
        out << "rect";
        put(out, rect.centreX);
        put(out, rect.centreY);
        put(out, rect.width);
        put(out, rect.height);
        putColour(out, rect.colour);
        out << '\n';
    }
    for (const TraceText& text : frame.texts) {
        out << "text";
        put(out, text.x);
        put(out, text.y);
        put(out, text.scaleX);
        put(out, text.scaleY);
        putColour(out, text.colour);
        putText(out, text.text);
    }
}

// ---- reading ----

// A record line cut into its space-separated fields after the keyword; the
// text after them, when the record has one, is the rest of the line.
struct Fields {
    // Views into the line that was split, not copies: they are valid only until that line's buffer
    // is changed or read into again.
    std::vector<std::string_view> fields;
    std::string_view rest;
};

// False when fewer than `count` non-empty fields follow the keyword, or
// (without a text) when anything follows them.
bool split(std::string_view line, std::size_t count, bool withText, Fields& out) {
    // `at` is the space before the next field. Splitting \"area 0 0 5 5 Old Town\" with a count of
    // 4 and a text gives the fields 0, 0, 5, 5 and the rest \"Old Town\". Two spaces in a row make
    // an empty field, which is refused.
    std::size_t at = line.find(' ');
    out.fields.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (at == std::string_view::npos) return false;
        const std::size_t begin = at + 1;
        at = line.find(' ', begin);
        const std::string_view field = line.substr(begin, at == std::string_view::npos ? line.npos : at - begin);
        if (field.empty()) return false;
        out.fields.push_back(field);
    }
    out.rest = at == std::string_view::npos ? std::string_view{} : line.substr(at + 1);
    // Without a text even a trailing space fails, since `at` then still points at it.
    return withText || at == std::string_view::npos;
}

template <class Number>
bool parse(std::string_view field, Number& value) {
    if constexpr (std::is_same_v<Number, bool>) {
        if (field != "0" && field != "1") return false;
        value = field == "1";
        return true;
    } else {
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // The whole field must be used up: from_chars alone would accept \"12x\" as 12.
        if (error != std::errc{} || end != field.data() + field.size()) return false;
        // from_chars also reads \"inf\" and \"nan\", which are refused here so that later
        // arithmetic and drawing get finite numbers.
        if constexpr (std::is_floating_point_v<Number>) return std::isfinite(value);
        return true;
    }
}

// The fields from `first` on, read into the given numbers in order.
template <class... Numbers>
bool numbers(const Fields& f, std::size_t first, Numbers&... values) {
    // The && fold runs left to right and stops at the first bad field, which keeps i in step with
    // the values. There is no bounds check on the fields, so split must have succeeded with a
    // large enough count first. Values before a failing field have already been overwritten.
    std::size_t i = first;
    return (parse(f.fields[i++], values) && ...);
}

bool readColour(const Fields& f, std::size_t first, TraceColour& colour) {
    return numbers(f, first, colour.r, colour.g, colour.b, colour.a);
}

// A frame being read. A played frame starts from the played frame before
// it: its peds carry over, and `keep` takes that frame's drawing.
struct FrameReading {
    TraceFrame frame;
    bool played = false;
    // Points into the trace's played list, so that list must not change until this frame has
    // ended.
    const TraceFrame* previous = nullptr;  // the played frame before, for a played frame
    bool keep = false;
    // Needed because peds carried over are already in the frame: finding a handle there does not
    // show that it had a line in this one.
    std::vector<std::int32_t> pedsSeen;  // handles with a ped line in this frame
};

// A played frame's ped line replaces the ped with its handle or joins the
// others in handle order.
std::string placePed(FrameReading& reading, const TracePed& ped) {
    std::vector<TracePed>& peds = reading.frame.world.peds;
    // A picture's peds stay in file order, and repeated handles are not checked.
    if (!reading.played) {
        peds.push_back(ped);
        return {};
    }
    if (std::find(reading.pedsSeen.begin(), reading.pedsSeen.end(), ped.handle) != reading.pedsSeen.end()) {
        return "a ped twice in a frame";
    }
    reading.pedsSeen.push_back(ped.handle);
    // The search needs the peds sorted by handle. That holds because a played frame starts from
    // none or from its predecessor's sorted list, and both this insertion and the erasing for
    // `gone` keep the order.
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
    // Each branch first splits the line into the number of fields its record needs, then parses
    // them into a local value, and adds that to the frame once everything is valid. A refused
    // record thus leaves the frame without a half-read item.
    Fields f;
    TraceFrame& frame = reading.frame;
    TraceWorld& world = frame.world;
    if (keyword == "rect") {
        TraceRect rect;
        if (!split(line, 8, false, f)) return "a rect takes 8 numbers";
        if (!numbers(f, 0, rect.centreX, rect.centreY, rect.width, rect.height) || !readColour(f, 4, rect.colour)) {
            return "a rect field is not a finite number";
        }
        frame.rects.push_back(rect);
        return {};
    }
    if (keyword == "text") {
        TraceText text;
        if (!split(line, 8, true, f)) return "a text takes 8 numbers before its text";
        if (!numbers(f, 0, text.x, text.y, text.scaleX, text.scaleY) || !readColour(f, 4, text.colour)) {
            return "a text field is not a finite number";
        }
        const auto content = unescaped(f.rest);
        if (!content) return "bad escape in a text";
        text.text = *content;
        frame.texts.push_back(std::move(text));
        return {};
    }
    if (keyword == "clock") {
        TraceClock clock;
        if (!split(line, 3, false, f) || !numbers(f, 0, clock.dayOfWeek, clock.hour, clock.minute)) {
            return "a clock takes its day of week, hour and minute";
        }
        if (world.clock) return "a second clock in a frame";
        world.clock = clock;
        return {};
    }
    if (keyword == "taxi") {
        TraceTaxi taxi;
        if (!split(line, 5, false, f) || !numbers(f, 0, taxi.x, taxi.y, taxi.heading, taxi.speed, taxi.wrecked)) {
            return "a taxi takes x, y, heading, speed and wrecked (0 or 1)";
        }
        if (world.taxi) return "a second taxi in a frame";
        world.taxi = taxi;
        return {};
    }
    if (keyword == "player") {
        TracePlayer player;
        if (!split(line, 3, false, f) || !numbers(f, 0, player.x, player.y, player.heading)) {
            return "a player takes x, y and heading";
        }
        if (world.playerOnFoot) return "a second player in a frame";
        world.playerOnFoot = player;
        return {};
    }
    if (keyword == "ped") {
        TracePed ped;
        // The state is a word between numbers, so the fields are read in three steps: numbers 0 to
        // 3, the name in 4, the seat in 5.
        if (!split(line, 6, false, f) || !numbers(f, 0, ped.handle, ped.x, ped.y, ped.heading) ||
            !valueOf(kPedStates, f.fields[4], ped.state) || !numbers(f, 5, ped.seat)) {
            return "a ped takes handle, x, y, heading, state and seat";
        }
        return placePed(reading, ped);
    }
    if (keyword == "gone") {
        std::int32_t handle = 0;
        if (!reading.played) return "'gone' in a frame that is not played";
        if (!split(line, 1, false, f) || !numbers(f, 0, handle)) return "a gone takes a ped handle";
        std::vector<TracePed>& peds = world.peds;
        const auto at =
            std::find_if(peds.begin(), peds.end(), [&](const TracePed& ped) { return ped.handle == handle; });
        if (at == peds.end()) return "'gone' names no ped of the frame before";
        peds.erase(at);
        return {};
    }
    if (keyword == "keep") {
        // previous is null for a `frame` and for the first played frame, so this one test refuses
        // `keep` in both.
        if (reading.previous == nullptr) return "'keep' without a played frame before it";
        if (line != keyword) return "'keep' takes nothing";
        // Copying the drawing waits for `end`, so that a rect or text in the same frame is noticed
        // whether it comes before or after this line.
        reading.keep = true;
        return {};
    }
    if (keyword == "marker") {
        TraceMarker marker;
        if (!split(line, 5, false, f) || !numbers(f, 0, marker.x, marker.y, marker.colour, marker.route, marker.ped)) {
            return "a marker takes x, y, colour, route (0 or 1) and ped";
        }
        world.markers.push_back(marker);
        return {};
    }
    return "unknown record '" + std::string(keyword) + "' in a frame";
}

// Reads a record outside a frame into the trace; an error text, or empty.
std::string readTopRecord(std::string_view keyword, std::string_view line, DrawTrace& trace) {
    // Streets, areas and events may appear between frames as well as before them; each is appended
    // to the trace in file order.
    Fields f;
    if (keyword == "street") {
        TraceStreet street;
        if (!split(line, 4, false, f) || !numbers(f, 0, street.x1, street.y1, street.x2, street.y2)) {
            return "a street takes 4 finite numbers";
        }
        trace.map.streets.push_back(street);
        return {};
    }
    if (keyword == "area") {
        TraceArea area;
        if (!split(line, 4, true, f) || !numbers(f, 0, area.minX, area.minY, area.maxX, area.maxY)) {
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
        if (!split(line, 2, true, f) || !numbers(f, 0, event.elapsedMs) ||
            !valueOf(kEventKinds, f.fields[1], event.kind)) {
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

// Kinds are excluded by name, so a newly added one counts as a key moment, slowing the video and
// appearing in captions, unless it is listed here.
bool isKeyMoment(TraceEventKind kind) { return kind != TraceEventKind::note && kind != TraceEventKind::found; }

std::string_view eventKindName(TraceEventKind kind) { return nameOf(kEventKinds, kind); }

void writeTraceHeader(std::ostream& out, const std::string& title) {
    out << kHeader << '\n' << "title " << escaped(title) << '\n';
}

void writeTraceMap(std::ostream& out, const TraceMap& map) {
    for (const TraceStreet& street : map.streets) {
        out << "street";
        put(out, street.x1);
        put(out, street.y1);
        put(out, street.x2);
        put(out, street.y2);
        out << '\n';
    }
    for (const TraceArea& area : map.areas) {
        out << "area";
        put(out, area.minX);
        put(out, area.minY);
        put(out, area.maxX);
        put(out, area.maxY);
        putText(out, area.name);
    }
}

void writeTraceFrame(std::ostream& out, const TraceFrame& frame) {
    out << "frame";
    put(out, frame.elapsedMs);
    put(out, frame.durationMs);
    putText(out, frame.caption);
    writeWorld(out, frame.world, false, nullptr);
    writeDrawing(out, frame);
    out << "end\n";
}

// `previous` must be the played frame written just before this one, or null for the first, since
// the reader applies the changes to that frame. The duration and caption are not written.
void writePlayedFrame(std::ostream& out, const TraceFrame& frame, const TraceFrame* previous) {
    out << "play";
    put(out, frame.elapsedMs);
    out << '\n';
    writeWorld(out, frame.world, true, previous != nullptr ? &previous->world : nullptr);
    // An undrawn frame needs no `keep`: having no drawing lines already reads back as an empty
    // drawing.
    const bool drawn = !frame.rects.empty() || !frame.texts.empty();
    if (drawn && previous != nullptr && frame.rects == previous->rects && frame.texts == previous->texts) {
        out << "keep\n";
    } else {
        writeDrawing(out, frame);
    }
    out << "end\n";
}

void writeTraceEvent(std::ostream& out, const TraceEvent& event) {
    out << "event";
    put(out, event.elapsedMs);
    out << ' ' << eventKindName(event.kind);
    putText(out, event.text);
}

namespace {

// The next line of the stream, without a line end. A file written in a
// Windows text mode ends its lines with \r\n; a text's own carriage returns
// are escaped, so a last \r is the line end.
bool nextLine(TraceStream& stream, std::string& line) {
    // Counted before the read, even if that fails, so an error about a missing line names the
    // place where it was expected.
    ++stream.lineNumber;
    if (!std::getline(*stream.in, line)) return false;
    if (line.ends_with('\r')) line.pop_back();
    return true;
}

// Returns false so that a reader can record the error and give up in one return statement.
bool failAt(TraceStream& stream, const std::string& what) {
    stream.error = "line " + std::to_string(stream.lineNumber) + ": " + what;
    return false;
}

}  // namespace

bool readTraceHead(TraceStream& stream) {
    std::string line;
    if (!nextLine(stream, line) || line != kHeader) {
        return failAt(stream, "not a draw trace (expected '" + std::string(kHeader) + "')");
    }
    // The bare word is accepted too, as an empty title may have lost its trailing space.
    if (!nextLine(stream, line) || !(line == "title" || line.starts_with("title "))) {
        return failAt(stream, "expected the title line");
    }
    // 6 is the length of \"title \". For the bare word, 5 characters long, the min keeps substr
    // from throwing for a start past the end.
    const auto title = unescaped(std::string_view(line).substr(std::min<std::size_t>(line.size(), 6)));
    if (!title) return failAt(stream, "bad escape in the title");
    stream.trace.title = *title;
    return true;
}

// Reads on to the end of the next `play` frame and returns true with it last in trace.played.
// Pictures, streets, areas and events met on the way are added to the trace without stopping.
// False means either the end of the input or a failure; stream.error tells which.
bool readNextPlayedFrame(TraceStream& stream) {
    DrawTrace& trace = stream.trace;
    std::string line;
    std::optional<FrameReading> reading;
    while (nextLine(stream, line)) {
        const std::string_view view = line;
        const std::string_view keyword = view.substr(0, view.find(' '));
        Fields fields;
        if (keyword == "frame" || keyword == "play") {
            if (reading) return failAt(stream, "a frame begins before the previous one ended");
            // The frame is built apart from the trace and moved in at its `end`, so one that fails
            // halfway is never added.
            reading.emplace();
            TraceFrame& frame = reading->frame;
            reading->played = keyword == "play";
            if (reading->played) {
                if (!split(view, 1, false, fields) || !numbers(fields, 0, frame.elapsedMs)) {
                    return failAt(stream, "a played frame takes its elapsed milliseconds");
                }
                if (!trace.played.empty()) {
                    reading->previous = &trace.played.back();
                    // Copied rather than moved, because the previous frame must stay whole: `keep`
                    // may still need its drawing at the end of this one.
                    frame.world.peds = reading->previous->world.peds;
                }
            } else {
                if (!split(view, 2, true, fields) || !numbers(fields, 0, frame.elapsedMs, frame.durationMs)) {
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
                // Must happen before the frame is stored below, where the previous frame may be
                // overwritten.
                frame.rects = reading->previous->rects;
                frame.texts = reading->previous->texts;
            }
            if (!reading->played) {
                trace.frames.push_back(std::move(frame));
                reading.reset();
                continue;
            }
            // When not every played frame is kept, the list holds just the latest one. It cannot
            // be emptied, because the next frame's changes are applied to it.
            if (stream.keepEveryPlayed || trace.played.empty()) {
                trace.played.push_back(std::move(frame));
            } else {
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
    // The loop also ends when the input runs out. An open frame at that point means the trace was
    // cut short; otherwise the end is a normal one and no error is set.
    if (reading) stream.error = "at the end: the last frame has no 'end'";
    return false;
}

TraceReadResult readTrace(std::istream& in) {
    TraceStream stream;
    stream.in = &in;
    if (readTraceHead(stream)) {
        // The body is empty because each call already leaves its results in stream.trace.
        while (readNextPlayedFrame(stream)) {
        }
    }
    // After a failure the trace still holds what was read before it, so a caller has to look at
    // the error to know whether it is complete.
    return {std::move(stream.trace), std::move(stream.error)};
}
