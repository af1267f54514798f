// The draw trace: what the 32-bit side writes, the renderer reads back.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "trace/draw_trace.h"

namespace {

// Writes frames to a string stream and reads them back, expecting equality down to the last float,
// and feeds the reader broken traces to check the error it reports. The round-trip tests share one
// frame full of values that a line-based text format could easily damage. Reading gives either an
// empty error and the trace, or a message that names the line.
TraceFrame awkwardFrame() {
    TraceFrame frame;
    // The largest 32-bit value; parsing it as a signed int would fail.
    frame.elapsedMs = 4'294'967'295u;
    frame.durationMs = 0;
    // The line feed and the backslash need escaping to stay within one record line, and the double
    // space must not shrink.
    frame.caption = "Fare lost :(  \\ twice\nnext";
    // The floats go from the smallest denormal to nearly the largest finite value, and the colours
    // -3 and 300 must come back unclamped.
    frame.rects = {{0.123f, 0.102f, 0.24f, 0.2f, {0, 0, 0, 182}},
                   {-1.5e-7f, 3.4e38f, std::numeric_limits<float>::denorm_min(), 0.1f, {-3, 300, 7, 255}}};
    // An empty text, outer spaces, and a backslash followed by n beside a real line feed: the
    // reader has to keep these apart from separators and escapes.
    frame.texts = {{0.008f, 0.002f, 0.3f, 0.25f, {255, 235, 59, 255}, "Revi Voruvoz"},
                   {0.91f, 0.96f, 0.3f, 0.3f, {204, 229, 255, 255}, ""},
                   {0.1f, 0.2f, 1.0f, 1.0f, {1, 2, 3, 4}, "  leading, trailing  "},
                   {0.1f, 0.2f, 1.0f, 1.0f, {1, 2, 3, 4}, "back\\slash \\n not a line feed\r\nend"}};
    return frame;
}

TEST(DrawTrace, WhatIsWrittenReadsBackExactly) {
    std::stringstream file;
    writeTraceHeader(file, "seed 7\\ with a\nbreak");
    writeTraceFrame(file, awkwardFrame());
    writeTraceFrame(file, TraceFrame{});  // nothing drawn: the idle screen

    const TraceReadResult read = readTrace(file);
    // Stops the test on an error, so the frames below are not indexed after a failed read.
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.trace.title, "seed 7\\ with a\nbreak");
    ASSERT_EQ(read.trace.frames.size(), 2u);
    EXPECT_EQ(read.trace.frames[0], awkwardFrame());
    EXPECT_EQ(read.trace.frames[1], TraceFrame{});
}

TEST(DrawTrace, ReadsAFileWithWindowsLineEnds) {
    std::stringstream file;
    writeTraceHeader(file, "title");
    writeTraceFrame(file, awkwardFrame());
    std::string crlf;
    // Only the line ends of the file change. The frame has a text with its own carriage return, so
    // the reader must drop those at line ends and still keep that one.
    for (const char c : file.str()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::istringstream in(crlf);

    const TraceReadResult read = readTrace(in);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.trace.frames.size(), 1u);
    EXPECT_EQ(read.trace.frames[0], awkwardFrame());
}

TEST(DrawTrace, RejectsMalformedInputNamingTheLine) {
    const std::string head = "voruvoz-draw-trace 1\ntitle t\n";
    // Two spaces in a row do not pass as one separator, and a colour of 2.5 is refused with the
    // same message as nan or inf.
    const struct {
        std::string input;
        std::string error;
    } cases[] = {
        {"", "line 1: not a draw trace"},
        {"voruvoz-draw-trace 2\ntitle t\n", "line 1: not a draw trace"},
        {"voruvoz-draw-trace 1\nframe 0 0 x\n", "line 2: expected the title line"},
        {head + "rect 0 0 1 1 0 0 0 255\n", "line 3: 'rect' outside a frame"},
        {head + "frame 0 0 a\nframe 0 0 b\n", "line 4: a frame begins before the previous one ended"},
        {head + "frame -1 0 a\nend\n", "line 3: a frame takes its elapsed and duration milliseconds"},
        {head + "frame 0\nend\n", "line 3: a frame takes its elapsed and duration milliseconds"},
        {head + "frame 0 0 a\nrect 0 0 1 1 0 0 0\nend\n", "line 4: a rect takes 8 numbers"},
        {head + "frame 0 0 a\nrect 0 0 1 1 0 0 0 255 9\nend\n", "line 4: a rect takes 8 numbers"},
        {head + "frame 0 0 a\nrect 0 nan 1 1 0 0 0 255\nend\n", "line 4: a rect field is not a finite number"},
        {head + "frame 0 0 a\ntext 0 0 inf 1 0 0 0 255 x\nend\n", "line 4: a text field is not a finite number"},
        {head + "frame 0 0 a\ntext 0  0 1 1 0 0 0 255 x\nend\n", "line 4: a text takes 8 numbers"},
        {head + "frame 0 0 a\ntext 0 0 1 1 0 0 0 2.5 x\nend\n", "line 4: a text field is not a finite number"},
        {head + "frame 0 0 a\ntext 0 0 1 1 0 0 0 255 x\\q\nend\n", "line 4: bad escape in a text"},
        {head + "frame 0 0 a\\\nend\n", "line 3: bad escape in a caption"},
        {head + "frame 0 0 a\nbox 0 0 1 1\nend\n", "line 4: unknown record 'box' in a frame"},
        {head + "end\n", "line 3: 'end' outside a frame"},
        {head + "frame 0 0 a\ntext 0 0 1 1 0 0 0 255 x\n", "at the end: the last frame has no 'end'"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        const TraceReadResult read = readTrace(in);
        // Only the beginning has to match, so a message may go on with more detail. Input that is
        // wrongly accepted fails too, since an empty error starts with none of these.
        EXPECT_TRUE(read.error.starts_with(c.error)) << "input:\n" << c.input << "\nerror: " << read.error;
    }
}

}  // namespace
