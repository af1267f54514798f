// The draw trace: what the 32-bit side writes, the renderer reads back.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "trace/draw_trace.h"

namespace {

// Checks the text form of a draw trace by writing frames, maps and events to string streams and
// reading them back. Single pictures are written whole, while played frames are written as
// differences from the one before, so the reader has to rebuild each from its predecessor. The
// helpers here supply the data: values that are hard to carry in text, and a short played day in
// which things come, go and stay. The remaining tests cover reading a stream piece by piece,
// Windows line ends and the errors for malformed input.
TraceFrame awkwardFrame() {
    TraceFrame frame;
    // The largest 32-bit value, which a signed parse would lose.
    frame.elapsedMs = 4'294'967'295u;
    frame.durationMs = 0;
    // Holds a backslash and a line feed; unescaped, the line feed would split the record in two.
    frame.caption = "Fare lost :(  \\ twice\nnext";
    // The second rect runs from the smallest denormal to nearly the largest float, and its colour
    // has channels of -3 and 300: values outside 0 to 255 are carried as they are, not clamped.
    frame.rects = {{0.123f, 0.102f, 0.24f, 0.2f, {0, 0, 0, 182}},
                   {-1.5e-7f, 3.4e38f, std::numeric_limits<float>::denorm_min(), 0.1f, {-3, 300, 7, 255}}};
    // The texts include an empty one, one whose outer spaces must survive, and one that holds both
    // a backslash followed by the letter n and a real line feed, which the escaping has to keep
    // apart.
    frame.texts = {{0.008f, 0.002f, 0.3f, 0.25f, {255, 235, 59, 255}, "Revi Voruvoz"},
                   {0.91f, 0.96f, 0.3f, 0.3f, {204, 229, 255, 255}, ""},
                   {0.1f, 0.2f, 1.0f, 1.0f, {1, 2, 3, 4}, "  leading, trailing  "},
                   {0.1f, 0.2f, 1.0f, 1.0f, {1, 2, 3, 4}, "back\\slash \\n not a line feed\r\nend"}};
    return frame;
}

TraceWorld awkwardWorld() {
    TraceWorld world;
    world.clock = TraceClock{6, 23, 59};
    // The taxi and the player on foot are both set, so each record is exercised in a single frame.
    world.taxi = TraceTaxi{-2400.25f, 2100.5f, -179.9f, 16.25f, true};
    world.playerOnFoot = TracePlayer{0.01f, -0.01f, 360.0f};
    // Ped handles may be negative, and a ped without a seat is told apart from one in seat 0.
    world.peds = {{7, 1.5f, -2.25f, 90.0f, TracePedState::seated, 2},
                  {-5, 3.4e38f, -1e-7f, 0.0f, TracePedState::hostile, kTraceNoSeat},
                  {4097, 10.0f, 20.0f, 45.5f, TracePedState::dead, 0}};
    world.markers = {{100.5f, -7.25f, 3, true, 7}, {2200.0f, -880.0f, 5, false, 0}};
    return world;
}

// A day as played: the peds come and go and move, the drawing changes or
// stays, the taxi and the player come and go.
std::vector<TraceFrame> playedDay() {
    // Each frame starts as a copy of an earlier one, so the edits that follow are exactly the
    // differences the writer should find.
    std::vector<TraceFrame> played(5);
    played[0].elapsedMs = 33;
    played[0].world.taxi = TraceTaxi{0, 20, 0, 0, false};
    played[0].world.peds = {{1, 5, 5, 0, TracePedState::walking, kTraceNoSeat},
                            {2, 6, 6, 0, TracePedState::walking, kTraceNoSeat},
                            {3, 7, 7, 0, TracePedState::kept, kTraceNoSeat}};
    played[0].texts = {{0.008f, 0.002f, 0.3f, 0.3f, {255, 255, 255, 255}, "Revi Voruvoz"}};
    played[1] = played[0];  // nothing changes
    played[1].elapsedMs = 66;
    played[2] = played[1];  // one ped moves, one goes, one comes; the drawing changes
    played[2].elapsedMs = 566;
    played[2].world.peds = {{1, 5, 5, 0, TracePedState::walking, kTraceNoSeat},
                            {3, 7.5f, 7, 10, TracePedState::boarding, kTraceNoSeat},
                            {9, 1, 1, 0, TracePedState::walking, kTraceNoSeat}};
    played[2].texts.push_back({0.008f, 0.028f, 0.3f, 0.3f, {255, 235, 59, 255}, "Wait..."});
    played[3] = played[2];  // the player on foot, the taxi gone, nothing drawn, nobody near
    played[3].elapsedMs = 1066;
    played[3].world.taxi.reset();
    played[3].world.playerOnFoot = TracePlayer{1, 2, 3};
    played[3].world.peds.clear();
    played[3].texts.clear();
    // Copied from frame 2, not 3: the peds, taxi and texts cleared in frame 3 must all be written
    // again, since there is nothing left to carry over.
    played[4] = played[2];  // back as before
    played[4].elapsedMs = 1566;
    return played;
}

TEST(DrawTrace, WhatIsWrittenReadsBackExactly) {
    TraceFrame picture = awkwardFrame();
    picture.world = awkwardWorld();
    // The second area's name holds a backslash and a line feed, so names need the same escaping as
    // texts.
    const TraceMap map = {{{-2400, -1000, -2400, 2100}, {0.5f, -1e-7f, 3.4e38f, 7}},
                          {{-2400, -1000, -1400, 33.33f, "Harbour Flats"}, {0, 0, 1, 1, "back\\slash\nline"}}};
    // Five events for five played frames, so one is written after each. They include an empty text
    // and one that ends in a carriage return and a line feed.
    const std::vector<TraceEvent> events = {{0, TraceEventKind::note, "job started"},
                                            {9700, TraceEventKind::greeting, "ped 4246 greets the driver (GENERIC_HI)"},
                                            {16900, TraceEventKind::horn, ""},
                                            {20100, TraceEventKind::violation, "$9 paid where the rules allow $0 to $5"},
                                            {4'294'967'295u, TraceEventKind::quit, "job quit\\ \r\n"}};
    std::stringstream file;
    writeTraceHeader(file, "seed 7\\ with a\nbreak");
    writeTraceMap(file, map);
    writeTraceFrame(file, picture);
    const std::vector<TraceFrame> played = playedDay();
    for (std::size_t i = 0; i < played.size(); ++i) {
        // The first frame has no predecessor and passes null, so it is written in full.
        writePlayedFrame(file, played[i], i == 0 ? nullptr : &played[i - 1]);
        if (i < events.size()) writeTraceEvent(file, events[i]);
    }
    writeTraceFrame(file, TraceFrame{});  // nothing drawn, no world: the idle screen of a host without one

    const TraceReadResult read = readTrace(file);
    // Comparing with an empty string, rather than testing for success, prints the reader's message
    // when this fails.
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.trace.title, "seed 7\\ with a\nbreak");
    EXPECT_EQ(read.trace.map, map);
    // Pictures and played frames share the file but are kept in separate lists: the two here are
    // the one written before the played day and the empty one after it.
    ASSERT_EQ(read.trace.frames.size(), 2u);
    EXPECT_EQ(read.trace.frames[0], picture);
    EXPECT_EQ(read.trace.frames[1], TraceFrame{});
    ASSERT_EQ(read.trace.played.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(read.trace.played[i], played[i]) << "played " << i;
    EXPECT_EQ(read.trace.events, events);
}

// A played frame says only what changed; the rest carries over.
TEST(DrawTrace, APlayedFrameWritesOnlyWhatChanged) {
    const std::vector<TraceFrame> played = playedDay();
    auto written = [&](std::size_t i) {
        std::ostringstream out;
        writePlayedFrame(out, played[i], i == 0 ? nullptr : &played[i - 1]);
        return out.str();
    };
    // The peds are unchanged and go unmentioned, and the unchanged drawing shrinks to 'keep'. The
    // taxi line is written even though the taxi has not moved.
    EXPECT_EQ(written(1), "play 66\ntaxi 0 20 0 0 0\nkeep\nend\n");
    // Ped 1 is unchanged and left out, ped 2 is 'gone', ped 3 is given whole with its new place
    // and state, and ped 9 is new. The drawing is all or nothing: one added text makes the writer
    // repeat the old one too.
    EXPECT_EQ(written(2),
              "play 566\ntaxi 0 20 0 0 0\ngone 2\nped 3 7.5 7 10 boarding -1\nped 9 1 1 0 walking -1\n"
              "text 0.008 0.002 0.3 0.3 255 255 255 255 Revi Voruvoz\n"
              "text 0.008 0.028 0.3 0.3 255 235 59 255 Wait...\nend\n");
}

// A live game's stream: each played frame is read as soon as it has ended,
// and only the latest is kept.
TEST(DrawTrace, AStreamIsReadAPlayedFrameAtATime) {
    const std::vector<TraceFrame> played = playedDay();
    const TraceMap map = {{{0, 0, 0, 100}}, {{0, 0, 50, 50, "Harbour Flats"}}};
    std::stringstream pipe;
    writeTraceHeader(pipe, "played by hand");
    writeTraceMap(pipe, map);
    TraceStream stream;
    // The stream only points at its input, so the pipe has to outlive it.
    stream.in = &pipe;
    stream.keepEveryPlayed = false;
    // The head is read while the pipe holds nothing beyond the map, as when a live game has not
    // yet played a frame.
    ASSERT_TRUE(readTraceHead(stream)) << stream.error;
    EXPECT_EQ(stream.trace.title, "played by hand");
    for (std::size_t i = 0; i < played.size(); ++i) {
        // Writing and reading alternate, so the reader must finish a frame at its 'end' without
        // needing the next one to be there.
        writePlayedFrame(pipe, played[i], i == 0 ? nullptr : &played[i - 1]);
        // The event comes after frame 2 has ended, between two frames, and must be kept without
        // disturbing either.
        if (i == 2) writeTraceEvent(pipe, {566, TraceEventKind::horn, "driver sounds the horn"});
        ASSERT_TRUE(readNextPlayedFrame(stream)) << "frame " << i << ": " << stream.error;
        ASSERT_EQ(stream.trace.played.size(), 1u);
        // Although one frame is kept, it equals the full frame: the kept one is also what the next
        // difference is applied to.
        EXPECT_EQ(stream.trace.played.back(), played[i]) << "frame " << i;
    }
    EXPECT_EQ(stream.trace.map, map);
    EXPECT_FALSE(readNextPlayedFrame(stream)) << "the stream has ended";
    // The reader returns false both at a proper end and on failure, so a caller has to look at the
    // error to tell them apart; the cut stream below gives the other case.
    EXPECT_EQ(stream.error, "");
    ASSERT_EQ(stream.trace.events.size(), 1u);

    std::istringstream cut("voruvoz-draw-trace 2\ntitle t\nplay 5\ntaxi 0 0 0 0 0\n");
    TraceStream broken;
    broken.in = &cut;
    ASSERT_TRUE(readTraceHead(broken));
    EXPECT_FALSE(readNextPlayedFrame(broken));
    EXPECT_EQ(broken.error, "at the end: the last frame has no 'end'");
}

TEST(DrawTrace, ReadsAFileWithWindowsLineEnds) {
    std::stringstream file;
    writeTraceHeader(file, "title");
    writeTraceFrame(file, awkwardFrame());
    std::string crlf;
    // Every line feed in the written text becomes a carriage return and a line feed. The frame
    // also has a carriage return inside a text, which must come through while those at the line
    // ends are dropped.
    for (const char c : file.str()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::istringstream in(crlf);

    const TraceReadResult read = readTrace(in);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.trace.frames.size(), 1u);
    EXPECT_EQ(read.trace.frames[0], awkwardFrame());
}

TEST(DrawTrace, RejectsMalformedInputNamingTheLine) {
    const std::string head = "voruvoz-draw-trace 2\ntitle t\n";
    const struct {
        std::string input;
        std::string error;
    } cases[] = {
        {"", "line 1: not a draw trace"},
        {"voruvoz-draw-trace 1\ntitle t\n", "line 1: not a draw trace"},
        {"voruvoz-draw-trace 2\nframe 0 0 x\n", "line 2: expected the title line"},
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
        {head + "street 0 0 1\n", "line 3: a street takes 4 finite numbers"},
        {head + "street 0 0 1 inf\n", "line 3: a street takes 4 finite numbers"},
        {head + "area 0 0 1\n", "line 3: an area takes 4 finite numbers before its name"},
        {head + "event 5\n", "line 3: an event takes"},
        {head + "event 5 wave hello\n", "line 3: an event takes"},
        {head + "play\nend\n", "line 3: a played frame takes its elapsed milliseconds"},
        {head + "play 5 x\nend\n", "line 3: a played frame takes its elapsed milliseconds"},
        {head + "frame 0 0 a\ntaxi 0 0 0 0 2\nend\n", "line 4: a taxi takes"},
        {head + "frame 0 0 a\ntaxi 0 0 0 0 0\ntaxi 0 0 0 0 0\nend\n", "line 5: a second taxi in a frame"},
        {head + "frame 0 0 a\nclock 1 2\nend\n", "line 4: a clock takes"},
        {head + "frame 0 0 a\nplayer 0 0\nend\n", "line 4: a player takes"},
        {head + "frame 0 0 a\nped 1 0 0 0 asleep -1\nend\n", "line 4: a ped takes"},
        {head + "frame 0 0 a\nped 1 0 0 0 dead\nend\n", "line 4: a ped takes"},
        {head + "frame 0 0 a\nmarker 0 0 3 yes 0\nend\n", "line 4: a marker takes"},
        {head + "frame 0 0 a\ngone 1\nend\n", "line 4: 'gone' in a frame that is not played"},
        {head + "frame 0 0 a\nkeep\nend\n", "line 4: 'keep' without a played frame before it"},
        {head + "play 1\nkeep\nend\n", "line 4: 'keep' without a played frame before it"},
        {head + "play 1\nped 1 0 0 0 dead -1\nend\nplay 2\ngone 2\nend\n", "line 7: 'gone' names no ped"},
        {head + "play 1\nped 1 0 0 0 dead -1\nped 1 0 0 0 dead -1\nend\n", "line 5: a ped twice in a frame"},
        {head + "play 1\ntext 0 0 1 1 0 0 0 255 x\nend\nplay 2\nkeep\ntext 0 0 1 1 0 0 0 255 x\nend\n",
         "line 9: 'keep' in a frame that draws"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        const TraceReadResult read = readTrace(in);
        // Only the beginning is compared, so entries such as 'a taxi takes' need not repeat the
        // whole list of fields.
        EXPECT_TRUE(read.error.starts_with(c.error)) << "input:\n" << c.input << "\nerror: " << read.error;
    }
}

}  // namespace
