/*
 * Turns each kind of trace field into text and back, so that a value written here reads back the
 * same. The putField overloads write a space and then the field; splitLine cuts a record line into
 * views, and the readField overloads consume those in order through a shared index, `at`. The
 * split must come first and ask for at least as many fields as will be read, because the readers
 * index without a bounds check. Writing and reading share the name tables and mirror each other's
 * escapes, so a change to one direction needs its match in the other.
 */
#include "trace/trace_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <type_traits>
#include <utility>

namespace trace_format {
namespace {

// These names are part of the file format: after a rename, files that hold the old name no longer
// read.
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

template <class Enum, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Enum, std::string_view>, N>& names, Enum value) {
    for (const auto& [each, name] : names) {
        if (each == value) return name;
    }
    // A value without a row is written as ?, which valueOf then refuses, so a new enumerator needs
    // a row in its table.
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

template <class Number>
void putNumber(std::ostream& out, Number value) {
    // 32 characters are ample, so the error code is not looked at: the longest integer,
    // -2147483648, takes 11, and a float's shortest exact form also fits. The stream's precision
    // and locale do not affect these digits.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    out << ' ' << std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

template <class Number>
bool readNumber(const LineFields& line, std::size_t& at, Number& value) {
    const std::string_view field = line.fields[at++];
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field has to be used up: for 12x the parse stops at the x and the field is
    // refused. A number out of range for its type fails through the error code.
    if (error != std::errc{} || end != field.data() + field.size()) return false;
    // from_chars accepts inf and nan as floats, so they have to be refused separately.
    if constexpr (std::is_floating_point_v<Number>) return std::isfinite(value);
    return true;
}

}  // namespace

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // The backslash itself is escaped so that a backslash followed by the letter n in the
            // text stays distinct from an escaped line feed.
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a text that ends in a lone backslash is
        // refused here, before the index could run past the end.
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

void putField(std::ostream& out, float value) { putNumber(out, value); }
void putField(std::ostream& out, std::int32_t value) { putNumber(out, value); }
void putField(std::ostream& out, std::uint32_t value) { putNumber(out, value); }
void putField(std::ostream& out, bool value) { out << (value ? " 1" : " 0"); }
void putField(std::ostream& out, TracePedState value) { out << ' ' << nameOf(kPedStates, value); }
void putField(std::ostream& out, TraceEventKind value) { out << ' ' << nameOf(kEventKinds, value); }

void putField(std::ostream& out, const TraceColour& colour) {
    putNumber(out, colour.r);
    putNumber(out, colour.g);
    putNumber(out, colour.b);
    putNumber(out, colour.a);
}

// The space is written even for an empty text. The text may hold spaces of its own, which is why
// it has to be the last field of its record.
void putField(std::ostream& out, const std::string& text) { out << ' ' << escaped(text); }

bool splitLine(std::string_view line, std::size_t count, bool withText, LineFields& out) {
    // Finds the space after the keyword. For "play 1500" with a count of 1 it is at 4, the field
    // begins at 5, and the next search finds nothing, so the field runs to the end of the line.
    // The views point into `line`, whose characters must outlive `out`.
    std::size_t at = line.find(' ');
    out.fields.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (at == std::string_view::npos) return false;
        const std::size_t begin = at + 1;
        at = line.find(' ', begin);
        const std::string_view field = line.substr(begin, at == std::string_view::npos ? line.npos : at - begin);
        // Two spaces in a row, or a space at the end where a field is due, give an empty field.
        if (field.empty()) return false;
        out.fields.push_back(field);
    }
    out.rest = at == std::string_view::npos ? std::string_view{} : line.substr(at + 1);
    // Without a text even one trailing space is refused, since `at` then still points at it. With
    // a text, a line that stops after its last field is accepted and the text is empty.
    return withText || at == std::string_view::npos;
}

bool readField(const LineFields& line, std::size_t& at, float& value) { return readNumber(line, at, value); }
bool readField(const LineFields& line, std::size_t& at, std::int32_t& value) { return readNumber(line, at, value); }
bool readField(const LineFields& line, std::size_t& at, std::uint32_t& value) { return readNumber(line, at, value); }

bool readField(const LineFields& line, std::size_t& at, bool& value) {
    const std::string_view field = line.fields[at++];
    if (field != "0" && field != "1") return false;
    value = field == "1";
    return true;
}

bool readField(const LineFields& line, std::size_t& at, TracePedState& value) {
    return valueOf(kPedStates, line.fields[at++], value);
}

bool readField(const LineFields& line, std::size_t& at, TraceEventKind& value) {
    return valueOf(kEventKinds, line.fields[at++], value);
}

bool readField(const LineFields& line, std::size_t& at, TraceColour& colour) {
    // Reads in the order putField writes; the first channel that fails stops the rest, and the
    // channels before it stay set.
    return readNumber(line, at, colour.r) && readNumber(line, at, colour.g) && readNumber(line, at, colour.b) &&
           readNumber(line, at, colour.a);
}

bool readField(const LineFields& line, std::size_t&, std::string& text) {
    // Takes the rest of the line, not a counted field, so `at` stays where it is.
    auto read = unescaped(line.rest);
    if (!read) return false;
    text = std::move(*read);
    return true;
}

}  // namespace trace_format

std::string_view eventKindName(TraceEventKind kind) { return trace_format::nameOf(trace_format::kEventKinds, kind); }
