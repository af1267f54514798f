// A draw trace read line by line as it comes: its head, then on to the end
// of each played frame; a whole file is the same stream read to its end.
#include <istream>
#include <optional>
#include <string>
#include <utility>

#include "trace/draw_trace.h"
#include "trace/trace_format.h"
#include "trace/trace_reader.h"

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

bool failAt(TraceStream& stream, std::string_view what) {
    stream.error = "line " + std::to_string(stream.lineNumber) + ": " + std::string(what);
    return false;
}

}  // namespace

bool readTraceHead(TraceStream& stream) {
    using trace_format::kTitle;
    using trace_format::kTraceHeader;
    std::string line;
    if (!nextLine(stream, line) || line != kTraceHeader) {
        return failAt(stream, "not a draw trace (expected '" + std::string(kTraceHeader) + "')");
    }
    if (!nextLine(stream, line) || std::string_view(line).substr(0, line.find(' ')) != kTitle.keyword) {
        return failAt(stream, kTitle.badShape);
    }
    trace_format::TraceTitle title;
    if (const std::string_view error = trace_format::readRecordFields(kTitle, line, title); !error.empty()) {
        return failAt(stream, error);
    }
    stream.trace.title = std::move(title.text);
    return true;
}

bool readNextPlayedFrame(TraceStream& stream) {
    DrawTrace& trace = stream.trace;
    trace_reading::TraceReading reading{trace, std::nullopt};
    std::string line;
    while (nextLine(stream, line)) {
        const std::string_view view = line;
        if (view.substr(0, view.find(' ')) != trace_format::kFrameEnd) {
            if (const std::string error = trace_reading::readRecord(reading, view); !error.empty()) {
                return failAt(stream, error);
            }
            continue;
        }
        if (!reading.frame) return failAt(stream, "'end' outside a frame");
        if (const std::string_view error = trace_reading::finishFrame(*reading.frame); !error.empty()) {
            return failAt(stream, error);
        }
        TraceFrame& frame = reading.frame->frame;
        if (!reading.frame->played) {
            trace.frames.push_back(std::move(frame));
            reading.frame.reset();
            continue;
        }
        if (stream.keepEveryPlayed || trace.played.empty()) {
            trace.played.push_back(std::move(frame));
        } else {
            trace.played.back() = std::move(frame);
        }
        return true;
    }
    if (reading.frame) stream.error = "at the end: the last frame has no 'end'";
    return false;
}

TraceReadResult readTrace(std::istream& in) {
    TraceStream stream;
    stream.in = &in;
    if (readTraceHead(stream)) {
        while (readNextPlayedFrame(stream)) {
        }
    }
    return {std::move(stream.trace), std::move(stream.error)};
}
