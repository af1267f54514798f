#pragma once
// How each field of a draw-trace record is written and read as text: a
// number as the shortest text that reads back exactly (a float read must be
// finite), a flag as 0 or 1, a pedestrian's state and a timeline line's
// kind by name, a colour as its four numbers, and a text as the rest of the
// line, with a backslash, a line feed and a carriage return written as \\,
// \n and \r.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trace/draw_trace.h"

namespace trace_format {

std::string escaped(std::string_view text);
// Null for a backslash that starts none of the escapes.
std::optional<std::string> unescaped(std::string_view text);

// Each writes a space, then the field.
void putField(std::ostream& out, float value);
void putField(std::ostream& out, std::int32_t value);
void putField(std::ostream& out, std::uint32_t value);
void putField(std::ostream& out, bool value);
void putField(std::ostream& out, TracePedState value);
void putField(std::ostream& out, TraceEventKind value);
void putField(std::ostream& out, const TraceColour& colour);
void putField(std::ostream& out, const std::string& text);

// How many of a line's space-separated fields a field takes; a text takes
// none of them, being the rest of the line.
template <class Value>
inline constexpr std::size_t kFieldWidth = 1;
template <>
inline constexpr std::size_t kFieldWidth<TraceColour> = 4;
template <>
inline constexpr std::size_t kFieldWidth<std::string> = 0;

// A record line cut into its space-separated fields after the keyword; the
// text after them, when the record has one, is the rest of the line.
struct LineFields {
    std::vector<std::string_view> fields;
    std::string_view rest;
};

// False when fewer than `count` non-empty fields follow the keyword, or
// (without a text) when anything follows them.
bool splitLine(std::string_view line, std::size_t count, bool withText, LineFields& out);

// Each reads the field at `at` (a text: the rest of the line) and moves
// `at` past it; false when it does not read as its kind.
bool readField(const LineFields& line, std::size_t& at, float& value);
bool readField(const LineFields& line, std::size_t& at, std::int32_t& value);
bool readField(const LineFields& line, std::size_t& at, std::uint32_t& value);
bool readField(const LineFields& line, std::size_t& at, bool& value);
bool readField(const LineFields& line, std::size_t& at, TracePedState& value);
bool readField(const LineFields& line, std::size_t& at, TraceEventKind& value);
bool readField(const LineFields& line, std::size_t& at, TraceColour& colour);
bool readField(const LineFields& line, std::size_t& at, std::string& text);

}  // namespace trace_format
