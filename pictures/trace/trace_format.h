#pragma once
// The draw-trace format as a table of its record kinds: each line is a
// keyword and the fields of one value, in the order of its row, written and
// read by the field's type (trace/trace_fields.h). The writer and the
// reader both go by these rows.
//
// The file, line by line:
//   voruvoz-draw-trace 2
//   title <text>
//   street <x1> <y1> <x2> <y2>                       the road network, once
//   area <min x> <min y> <max x> <max y> <name>      named areas, once
//   frame <elapsed ms> <duration ms> <caption>       a screen state's picture
//   play <elapsed ms>                                a frame of the day as played
//     clock <day of week 0-6> <hour> <minute>
//     taxi <x> <y> <heading> <speed> <wrecked 0|1>
//     player <x> <y> <heading>                       the player on foot
//     ped <handle> <x> <y> <heading> <state> <seat>
//     gone <handle>                                  (played frames only)
//     marker <x> <y> <colour> <route 0|1> <ped handle, 0 for a place>
//     rect <centre x> <centre y> <width> <height> <r> <g> <b> <a>
//     text <x> <y> <scale x> <scale y> <r> <g> <b> <a> <text>
//     keep                                           (played frames only)
//   end
//   event <elapsed ms> <kind> <text>                 a line of the timeline
// A file written in a Windows text mode, with \r\n line ends, reads the
// same.
//
// A played frame lists its peds in handle order and says only what changed
// since the played frame before it: a `ped` line for each ped that is new or
// differs, `gone` for each that is no longer there; the others carry over.
// `keep` stands for the previous played frame's boxes and lines when they
// are the same. Most pedestrians stand still and the panels change seldom,
// so a day of played frames stays a few megabytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "trace/draw_trace.h"
#include "trace/trace_fields.h"

namespace trace_format {

// The file's first line, and the line that ends a frame (which the reader
// knows by its keyword alone).
inline constexpr std::string_view kTraceHeader = "voruvoz-draw-trace 2";
inline constexpr std::string_view kFrameEnd = "end";

// The values of the records that have no struct of draw_trace.h.
struct TraceTitle {
    std::string text;
    bool operator==(const TraceTitle&) const = default;
};
struct PedGone {  // a ped of the played frame before is no longer there
    std::int32_t handle = 0;
    bool operator==(const PedGone&) const = default;
};
struct KeepDrawing {  // the played frame before's boxes and lines, again
    bool operator==(const KeepDrawing&) const = default;
};

// A played frame's peds go in handle order.
inline bool pedBefore(const TracePed& a, const TracePed& b) { return a.handle < b.handle; }

// A field of a record: how the member of its value that it stands for is
// written and read (trace/trace_fields.h).
template <class Record>
struct Field {
    void (*write)(std::ostream& out, const Record& record);
    bool (*read)(const LineFields& line, std::size_t& at, Record& record);
    std::size_t width;  // how many of the line's space-separated fields it takes
    bool isText;        // the rest of the line; only ever the last field
};

template <class Member>
struct MemberOf;
template <class Record, class Value>
struct MemberOf<Value Record::*> {
    using Of = Record;
    using Type = Value;
};

template <auto member>
constexpr Field<typename MemberOf<decltype(member)>::Of> fieldOf() {
    using Record = typename MemberOf<decltype(member)>::Of;
    using Value = typename MemberOf<decltype(member)>::Type;
    return {
        [](std::ostream& out, const Record& record) { putField(out, record.*member); },
        [](const LineFields& line, std::size_t& at, Record& record) { return readField(line, at, record.*member); },
        kFieldWidth<Value>,
        std::is_same_v<Value, std::string>,
    };
}

// The fields of a record, in the order of its line.
template <auto... members>
constexpr auto fieldsOf() {
    return std::array{fieldOf<members>()...};
}

// Where a record may stand.
enum class Stands {
    outsideFrames,      // the map and the timeline
    inFrames,           // a picture's or a played frame's world and drawing
    inPlayedFrames,     // only a played frame
    afterPlayedFrames,  // only a played frame that has a played frame before it
};

// A row of the table: a record kind.
template <class Record, std::size_t N>
struct RecordKind {
    using Value = Record;
    std::string_view keyword;
    std::array<Field<Record>, N> fields;
    std::string_view badShape = {};   // a field missing, one too many, or one that does not read
    std::string_view badNumber = {};  // a number that does not read, when told apart from badShape
    std::string_view badEscape = {};  // a bad escape in the text
    Stands stands = Stands::inFrames;
    std::string_view misplaced = {};  // in a frame that is not of the kind it `stands` in

    // How many space-separated fields follow the keyword, and whether a text
    // follows them.
    constexpr std::size_t width() const {
        std::size_t width = 0;
        for (const Field<Record>& field : fields) width += field.width;
        return width;
    }
    constexpr bool endsWithText() const { return N > 0 && fields[N - 1].isText; }
};

// ---- the table ----

// The head of the file and of each frame.
inline constexpr RecordKind kTitle{.keyword = "title",
                                   .fields = fieldsOf<&TraceTitle::text>(),
                                   .badShape = "expected the title line",
                                   .badEscape = "bad escape in the title"};
inline constexpr RecordKind kPicture{.keyword = "frame",
                                     .fields = fieldsOf<&TraceFrame::elapsedMs, &TraceFrame::durationMs,
                                                        &TraceFrame::caption>(),
                                     .badShape = "a frame takes its elapsed and duration milliseconds",
                                     .badEscape = "bad escape in a caption"};
inline constexpr RecordKind kPlayed{.keyword = "play",
                                    .fields = fieldsOf<&TraceFrame::elapsedMs>(),
                                    .badShape = "a played frame takes its elapsed milliseconds"};

// The city and the timeline.
inline constexpr RecordKind kStreet{.keyword = "street",
                                    .fields = fieldsOf<&TraceStreet::x1, &TraceStreet::y1, &TraceStreet::x2,
                                                       &TraceStreet::y2>(),
                                    .badShape = "a street takes 4 finite numbers",
                                    .stands = Stands::outsideFrames};
inline constexpr RecordKind kArea{.keyword = "area",
                                  .fields = fieldsOf<&TraceArea::minX, &TraceArea::minY, &TraceArea::maxX,
                                                     &TraceArea::maxY, &TraceArea::name>(),
                                  .badShape = "an area takes 4 finite numbers before its name",
                                  .badEscape = "bad escape in an area name",
                                  .stands = Stands::outsideFrames};
inline constexpr RecordKind kEvent{.keyword = "event",
                                   .fields = fieldsOf<&TraceEvent::elapsedMs, &TraceEvent::kind, &TraceEvent::text>(),
                                   .badShape = "an event takes its elapsed milliseconds and kind before its text",
                                   .badEscape = "bad escape in an event",
                                   .stands = Stands::outsideFrames};

// The world in a frame.
inline constexpr RecordKind kClock{.keyword = "clock",
                                   .fields = fieldsOf<&TraceClock::dayOfWeek, &TraceClock::hour, &TraceClock::minute>(),
                                   .badShape = "a clock takes its day of week, hour and minute"};
inline constexpr RecordKind kTaxi{.keyword = "taxi",
                                  .fields = fieldsOf<&TraceTaxi::x, &TraceTaxi::y, &TraceTaxi::heading,
                                                     &TraceTaxi::speed, &TraceTaxi::wrecked>(),
                                  .badShape = "a taxi takes x, y, heading, speed and wrecked (0 or 1)"};
inline constexpr RecordKind kPlayer{.keyword = "player",
                                    .fields = fieldsOf<&TracePlayer::x, &TracePlayer::y, &TracePlayer::heading>(),
                                    .badShape = "a player takes x, y and heading"};
inline constexpr RecordKind kPed{.keyword = "ped",
                                 .fields = fieldsOf<&TracePed::handle, &TracePed::x, &TracePed::y,
                                                    &TracePed::heading, &TracePed::state, &TracePed::seat>(),
                                 .badShape = "a ped takes handle, x, y, heading, state and seat"};
inline constexpr RecordKind kGone{.keyword = "gone",
                                  .fields = fieldsOf<&PedGone::handle>(),
                                  .badShape = "a gone takes a ped handle",
                                  .stands = Stands::inPlayedFrames,
                                  .misplaced = "'gone' in a frame that is not played"};
inline constexpr RecordKind kMarker{.keyword = "marker",
                                    .fields = fieldsOf<&TraceMarker::x, &TraceMarker::y, &TraceMarker::colour,
                                                       &TraceMarker::route, &TraceMarker::ped>(),
                                    .badShape = "a marker takes x, y, colour, route (0 or 1) and ped"};

// The drawing of a frame.
inline constexpr RecordKind kRect{.keyword = "rect",
                                  .fields = fieldsOf<&TraceRect::centreX, &TraceRect::centreY, &TraceRect::width,
                                                     &TraceRect::height, &TraceRect::colour>(),
                                  .badShape = "a rect takes 8 numbers",
                                  .badNumber = "a rect field is not a finite number"};
inline constexpr RecordKind kText{.keyword = "text",
                                  .fields = fieldsOf<&TraceText::x, &TraceText::y, &TraceText::scaleX,
                                                     &TraceText::scaleY, &TraceText::colour, &TraceText::text>(),
                                  .badShape = "a text takes 8 numbers before its text",
                                  .badNumber = "a text field is not a finite number",
                                  .badEscape = "bad escape in a text"};
inline constexpr RecordKind kKeep{.keyword = "keep",
                                  .fields = std::array<Field<KeepDrawing>, 0>{},
                                  .badShape = "'keep' takes nothing",
                                  .stands = Stands::afterPlayedFrames,
                                  .misplaced = "'keep' without a played frame before it"};

// The records between the heads: the map, the timeline and the frames' bodies.
inline constexpr std::tuple kBodyRecords{kStreet, kArea,   kEvent,  kClock, kTaxi, kPlayer,
                                         kPed,    kGone,   kMarker, kRect,  kText, kKeep};

// ---- writing and reading a record by its row ----

template <class Record, std::size_t N>
void writeRecord(std::ostream& out, const RecordKind<Record, N>& kind, const Record& record) {
    out << kind.keyword;
    for (const Field<Record>& field : kind.fields) field.write(out, record);
    out << '\n';
}

// Reads a record's line, keyword and all, into `record`: what is wrong with
// it, or empty.
template <class Record, std::size_t N>
std::string_view readRecordFields(const RecordKind<Record, N>& kind, std::string_view line, Record& record) {
    LineFields split;
    if (!splitLine(line, kind.width(), kind.endsWithText(), split)) return kind.badShape;
    std::size_t at = 0;
    for (const Field<Record>& field : kind.fields) {
        if (field.read(split, at, record)) continue;
        if (field.isText) return kind.badEscape;
        return kind.badNumber.empty() ? kind.badShape : kind.badNumber;
    }
    return {};
}

}  // namespace trace_format
