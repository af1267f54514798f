#include "trace/draw_trace.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view kHeader = "voruvoz-draw-trace 1";
constexpr std::size_t kColourFields = 4;
constexpr std::size_t kRectFields = 4 + kColourFields;
constexpr std::size_t kTextFields = 4 + kColourFields;
constexpr std::size_t kFrameFields = 2;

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

template <class Number>
void put(std::ostream& out, Number value) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    out << ' ' << std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

void putColour(std::ostream& out, const TraceColour& colour) {
    put(out, colour.r);
    put(out, colour.g);
    put(out, colour.b);
    put(out, colour.a);
}

// One record line: its keyword, `count` numeric fields and the text after them.
struct Fields {
    std::vector<std::string_view> numbers;
    std::string_view rest;
};

// Splits off `count` space-separated fields after the keyword; the rest of
// the line (after one more space) is the text. False when fields are missing.
bool split(std::string_view line, std::size_t count, Fields& fields) {
    std::size_t at = line.find(' ');
    for (std::size_t i = 0; i < count; ++i) {
        if (at == std::string_view::npos) return false;
        const std::size_t begin = at + 1;
        at = line.find(' ', begin);
        const std::string_view field = line.substr(begin, at == std::string_view::npos ? line.npos : at - begin);
        if (field.empty()) return false;
        fields.numbers.push_back(field);
    }
    fields.rest = at == std::string_view::npos ? std::string_view{} : line.substr(at + 1);
    return true;
}

template <class Number>
bool parse(std::string_view field, Number& value) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return false;
    if constexpr (std::is_floating_point_v<Number>) return std::isfinite(value);
    return true;
}

bool parseColour(const std::vector<std::string_view>& numbers, std::size_t first, TraceColour& colour) {
    return parse(numbers[first], colour.r) && parse(numbers[first + 1], colour.g) &&
           parse(numbers[first + 2], colour.b) && parse(numbers[first + 3], colour.a);
}

// Reads one record of a frame into it; an error text, or empty.
std::string readRecord(std::string_view keyword, std::string_view line, TraceFrame& frame) {
    Fields fields;
    if (keyword == "rect") {
        TraceRect rect;
        if (!split(line, kRectFields, fields) || !fields.rest.empty()) return "a rect takes 8 numbers";
        const auto& n = fields.numbers;
        if (!parse(n[0], rect.centreX) || !parse(n[1], rect.centreY) || !parse(n[2], rect.width) ||
            !parse(n[3], rect.height) || !parseColour(n, 4, rect.colour)) {
            return "a rect field is not a finite number";
        }
        frame.rects.push_back(rect);
        return {};
    }
    if (keyword == "text") {
        TraceText text;
        if (!split(line, kTextFields, fields)) return "a text takes 8 numbers before its text";
        const auto& n = fields.numbers;
        if (!parse(n[0], text.x) || !parse(n[1], text.y) || !parse(n[2], text.scaleX) || !parse(n[3], text.scaleY) ||
            !parseColour(n, 4, text.colour)) {
            return "a text field is not a finite number";
        }
        const auto content = unescaped(fields.rest);
        if (!content) return "bad escape in a text";
        text.text = *content;
        frame.texts.push_back(std::move(text));
        return {};
    }
    return "unknown record '" + std::string(keyword) + "' in a frame";
}

}  // namespace

void writeTraceHeader(std::ostream& out, const std::string& title) {
    out << kHeader << '\n' << "title " << escaped(title) << '\n';
}

void writeTraceFrame(std::ostream& out, const TraceFrame& frame) {
    out << "frame";
    put(out, frame.elapsedMs);
    put(out, frame.durationMs);
    out << ' ' << escaped(frame.caption) << '\n';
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
        out << ' ' << escaped(text.text) << '\n';
    }
    out << "end\n";
}

TraceReadResult readTrace(std::istream& in) {
    TraceReadResult result;
    std::string line;
    std::size_t number = 0;
    auto fail = [&](const std::string& what) {
        result.error = "line " + std::to_string(number) + ": " + what;
        return result;
    };
    // A file written in a Windows text mode ends its lines with \r\n; a
    // text's own carriage returns are escaped, so a last \r is the line end.
    auto next = [&] {
        ++number;
        if (!std::getline(in, line)) return false;
        if (line.ends_with('\r')) line.pop_back();
        return true;
    };
    if (!next() || line != kHeader) return fail("not a draw trace (expected '" + std::string(kHeader) + "')");
    if (!next() || !(line == "title" || line.starts_with("title "))) return fail("expected the title line");
    const auto title = unescaped(std::string_view(line).substr(std::min<std::size_t>(line.size(), 6)));
    if (!title) return fail("bad escape in the title");
    result.trace.title = *title;

    std::optional<TraceFrame> frame;
    while (next()) {
        const std::string_view view = line;
        const std::string_view keyword = view.substr(0, view.find(' '));
        if (keyword == "frame") {
            if (frame) return fail("a frame begins before the previous one ended");
            Fields fields;
            frame.emplace();
            if (!split(view, kFrameFields, fields) || !parse(fields.numbers[0], frame->elapsedMs) ||
                !parse(fields.numbers[1], frame->durationMs)) {
                return fail("a frame takes its elapsed and duration milliseconds");
            }
            const auto caption = unescaped(fields.rest);
            if (!caption) return fail("bad escape in a caption");
            frame->caption = *caption;
        } else if (keyword == "end") {
            if (!frame) return fail("'end' outside a frame");
            result.trace.frames.push_back(std::move(*frame));
            frame.reset();
        } else {
            if (!frame) return fail("'" + std::string(keyword) + "' outside a frame");
            if (const std::string error = readRecord(keyword, view, *frame); !error.empty()) return fail(error);
        }
    }
    if (frame) result.error = "at the end: the last frame has no 'end'";
    return result;
}
