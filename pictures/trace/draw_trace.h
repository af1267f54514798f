#pragma once
// A draw trace: what the host drew in chosen frames (text lines and boxes,
// in screen fractions, with their colours and text scales) and what the
// player would see of the world around them (the taxi, the player on foot,
// the pedestrians near the taxi, the map markers, the clock), with the
// city's streets and areas once and the day's timeline. Written as text by
// the 32-bit side and read back by the picture renderer. Depends on the
// standard library only, so that any build can read and write it.
//
// The file is line based, a record a line; its record kinds are the table
// of trace/trace_format.h. World positions are in metres (x east, y north);
// headings in degrees, 0 facing north, counter-clockwise. Numbers are
// written so that they read back exactly, and any text reads back as it was.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TraceColour {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::int32_t a = 0;
    bool operator==(const TraceColour&) const = default;
};

struct TraceText {
    float x = 0.0f;  // top-left corner
    float y = 0.0f;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    TraceColour colour;
    std::string text;
    bool operator==(const TraceText&) const = default;
};

struct TraceRect {
    float centreX = 0.0f;
    float centreY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    TraceColour colour;
    bool operator==(const TraceRect&) const = default;
};

// ---- the city, once per trace ----

struct TraceStreet {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    bool operator==(const TraceStreet&) const = default;
};

struct TraceArea {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    std::string name;
    bool operator==(const TraceArea&) const = default;
};

struct TraceMap {
    std::vector<TraceStreet> streets;
    std::vector<TraceArea> areas;
    bool operator==(const TraceMap&) const = default;
};

// ---- the world in a frame ----

struct TraceClock {
    std::int32_t dayOfWeek = 0;  // 0..6
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    bool operator==(const TraceClock&) const = default;
};

struct TraceTaxi {
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
    float speed = 0.0f;  // metres per second
    bool wrecked = false;
    bool operator==(const TraceTaxi&) const = default;
};

struct TracePlayer {
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
    bool operator==(const TracePlayer&) const = default;
};

// What a pedestrian is doing, the first that applies in this order.
enum class TracePedState {
    dead,
    hostile,   // turned against the player
    seated,    // sits in a vehicle
    boarding,  // walking to a vehicle door on orders
    kept,      // held by a script (the job's waiting passengers)
    walking,   // anybody else on the pavement
};

inline constexpr std::int32_t kTraceNoSeat = -1;

struct TracePed {
    std::int32_t handle = 0;
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
    TracePedState state = TracePedState::walking;
    std::int32_t seat = kTraceNoSeat;  // the taxi's passenger seat it sits in (alive or dead)
    bool operator==(const TracePed&) const = default;
};

struct TraceMarker {
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t colour = 0;  // the host's marker colour index
    bool route = false;       // the host shows a route to it
    std::int32_t ped = 0;     // the ped it sits on, 0 for a place
    bool operator==(const TraceMarker&) const = default;
};

struct TraceWorld {
    std::optional<TraceClock> clock;
    std::optional<TraceTaxi> taxi;
    std::optional<TracePlayer> playerOnFoot;
    std::vector<TracePed> peds;  // those near the taxi
    std::vector<TraceMarker> markers;
    bool operator==(const TraceWorld&) const = default;
};

struct TraceFrame {
    std::uint32_t elapsedMs = 0;   // a picture: when the state it shows began; a played frame: when it ran
    std::uint32_t durationMs = 0;  // a picture: how long that state lasted
    std::string caption;           // a picture: the state it shows
    TraceWorld world;
    std::vector<TraceRect> rects;  // in draw order
    std::vector<TraceText> texts;  // in draw order
    bool operator==(const TraceFrame&) const = default;
};

// ---- the timeline ----

// What a timeline line tells; all but `note` and `found` are the day's key
// moments, around which the played frames are kept densely. A `violation`
// is a promise of the job the soak's checks found broken in that frame.
enum class TraceEventKind { note, found, greeting, horn, boarding, payment, death, abandon, quit, violation };

inline bool isKeyMoment(TraceEventKind kind) { return kind != TraceEventKind::note && kind != TraceEventKind::found; }
// Its name in the trace.
std::string_view eventKindName(TraceEventKind kind);

struct TraceEvent {
    std::uint32_t elapsedMs = 0;
    TraceEventKind kind = TraceEventKind::note;
    std::string text;
    bool operator==(const TraceEvent&) const = default;
};

// Played frames are kept every frame from this long before a key moment to
// this long after it, and about every kPlayedSparseMs elsewhere.
inline constexpr std::uint32_t kKeyMomentLeadMs = 1000;
inline constexpr std::uint32_t kKeyMomentTailMs = 2000;
inline constexpr std::uint32_t kPlayedSparseMs = 500;
// Pedestrians are recorded within this distance of the taxi (metres).
inline constexpr float kTracePedRadius = 120.0f;

struct DrawTrace {
    std::string title;
    TraceMap map;
    std::vector<TraceFrame> frames;  // the screen states' pictures, in order
    std::vector<TraceFrame> played;  // the day as played, in time order
    std::vector<TraceEvent> events;  // the timeline, in time order
    bool operator==(const DrawTrace&) const = default;
};

// Writes the header line and the title; the map, frames and events follow.
void writeTraceHeader(std::ostream& out, const std::string& title);
void writeTraceMap(std::ostream& out, const TraceMap& map);
// A screen state's picture.
void writeTraceFrame(std::ostream& out, const TraceFrame& frame);
// A frame of the day as played: its time, world and drawing; no caption.
// `previous` is the played frame written before it to the same stream, or
// null for the first.
void writePlayedFrame(std::ostream& out, const TraceFrame& frame, const TraceFrame* previous);
void writeTraceEvent(std::ostream& out, const TraceEvent& event);

struct TraceReadResult {
    DrawTrace trace;
    std::string error;  // empty when the whole input was read; else what and on which line
};

TraceReadResult readTrace(std::istream& in);

// Reading a trace as it comes, a played frame at a time: a live game streams
// its played frames through a pipe as it plays them.
struct TraceStream {
    std::istream* in = nullptr;
    std::size_t lineNumber = 0;
    // The title, the map, the pictures and the timeline read so far, and
    // the played frames: every one, or only the latest.
    DrawTrace trace;
    bool keepEveryPlayed = true;
    std::string error;  // what was wrong, and on which line
};

// The header and the title. False, with `error`, when they are not there.
bool readTraceHead(TraceStream& stream);
// Reads on to the end of the next played frame: true with the frame at
// `trace.played.back()`. False at the end of the input (with `error` set
// when it ends inside a frame) and at the first mistake (with `error`).
bool readNextPlayedFrame(TraceStream& stream);
