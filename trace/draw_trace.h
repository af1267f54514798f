#pragma once
// A draw trace: what the host drew in chosen frames (text lines and boxes,
// in screen fractions, with their colours and text scales), written as text
// by the 32-bit side and read back by the picture renderer. Depends on the
// standard library only, so that any build can read and write it.
//
// The file is line based:
//   voruvoz-draw-trace 1
//   title <text>
//   frame <elapsed ms> <duration ms> <caption>
//   rect <centre x> <centre y> <width> <height> <r> <g> <b> <a>
//   text <x> <y> <scale x> <scale y> <r> <g> <b> <a> <text>
//   end
// Numbers are written so that they read back exactly; a backslash, a line
// feed or a carriage return in a text is written as \\, \n or \r.
#include <cstdint>
#include <iosfwd>
#include <string>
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

struct TraceFrame {
    std::uint32_t elapsedMs = 0;   // when the state it shows began
    std::uint32_t durationMs = 0;  // how long that state lasted
    std::string caption;
    std::vector<TraceRect> rects;  // in draw order
    std::vector<TraceText> texts;  // in draw order
    bool operator==(const TraceFrame&) const = default;
};

struct DrawTrace {
    std::string title;
    std::vector<TraceFrame> frames;
    bool operator==(const DrawTrace&) const = default;
};

// Writes the header line and the title; frames follow one by one.
void writeTraceHeader(std::ostream& out, const std::string& title);
void writeTraceFrame(std::ostream& out, const TraceFrame& frame);

struct TraceReadResult {
    DrawTrace trace;
    std::string error;  // empty when the whole input was read; else what and on which line
};

TraceReadResult readTrace(std::istream& in);
