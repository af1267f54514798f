// The table of record kinds: every row writes a line that it reads back,
// and refuses a line that does not have its shape.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "trace/draw_trace.h"
#include "trace/trace_format.h"

namespace {

// A value of every record kind, each with what is awkward to write: the
// extremes of its numbers and texts with every escape.
const std::tuple kSamples{
    TraceStreet{-2400.0f, 3.4e38f, std::numeric_limits<float>::denorm_min(), -1e-7f},
    TraceArea{-2400.0f, -1000.0f, -1400.0f, 33.333374f, "back\\slash\nline\r"},
    TraceEvent{4'294'967'295u, TraceEventKind::violation, "$9 paid where the rules allow $0 to $5 "},
    TraceClock{6, 23, 59},
    TraceTaxi{-2400.25f, 2100.5f, -179.9f, 16.25f, true},
    TracePlayer{0.01f, -0.01f, 360.0f},
    TracePed{-5, 3.4e38f, -1e-7f, 90.5f, TracePedState::hostile, kTraceNoSeat},
    trace_format::PedGone{std::numeric_limits<std::int32_t>::min()},
    TraceMarker{100.5f, -7.25f, 3, true, 4097},
    TraceRect{-1.5e-7f, 0.102f, 0.24f, 0.2f, {-3, 300, 7, 255}},
    TraceText{0.008f, 0.002f, 0.3f, 0.25f, {255, 235, 59, 255}, "  two  spaces \\n not a line feed "},
    trace_format::KeepDrawing{},
};

// Splits at each single space, so two spaces in a row give an empty word between them, and a space
// at the very end gives no word of its own: "a  b " becomes "a", "", "b".
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; std::getline(in, word, ' ');) words.push_back(word);
    return words;
}

// Puts the first `count` words back with one space between them, empty words included. `count`
// must not exceed the number of words, as nothing here checks it.
std::string joined(const std::vector<std::string>& words, std::size_t count) {
    std::string line;
    for (std::size_t i = 0; i < count; ++i) line += (i == 0 ? "" : " ") + words[i];
    return line;
}

// Takes one row through a write, a read back and a series of spoiled lines made from the written
// one. The ASSERT checks leave only this function when they fail, so the caller goes on to the
// next row.
template <class Kind>
void expectRowHolds(const Kind& kind, const typename Kind::Value& sample) {
    using Value = typename Kind::Value;
    SCOPED_TRACE(std::string(kind.keyword));
    std::ostringstream out;
    trace_format::writeRecord(out, kind, sample);
    std::string line = out.str();
    ASSERT_TRUE(line.ends_with('\n'));
    line.pop_back();
    // A raw line break inside the record would split it in two for a reader that goes line by
    // line, so the breaks in the sample texts must come out escaped.
    ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos) << "one line: " << line;
    const std::vector<std::string> words = wordsOf(line);
    // The keyword and `width()` fields must all be there, since the code below indexes words up to
    // `width()`.
    ASSERT_GT(words.size(), kind.width());
    EXPECT_EQ(words[0], kind.keyword);

    Value read{};
    EXPECT_EQ(trace_format::readRecordFields(kind, line, read), "") << line;
    EXPECT_EQ(read, sample) << line;

    // A row without a message of its own for bad numbers is expected to answer with its shape
    // message.
    const std::string_view badField = kind.badNumber.empty() ? kind.badShape : kind.badNumber;
    // Spoils one field at a time, starting at 1 to leave the keyword alone, so a field that the
    // reader skips or accepts unparsed shows up by its own line.
    for (std::size_t i = 1; i <= kind.width(); ++i) {
        std::vector<std::string> wrong = words;
        wrong[i] = "x";
        Value ignored{};
        const std::string wrongLine = joined(wrong, wrong.size());
        EXPECT_EQ(trace_format::readRecordFields(kind, wrongLine, ignored), badField) << wrongLine;
    }
    Value ignored{};
    // Keeping `width()` words, keyword included, drops exactly the last field: a row of width 4 is
    // cut to its keyword and three fields. A row of width 0 has no field to lose.
    if (kind.width() > 0) {
        const std::string cut = joined(words, kind.width());
        EXPECT_EQ(trace_format::readRecordFields(kind, cut, ignored), kind.badShape) << cut;
    }
    // After a closing text, further words would simply belong to the text, so an unknown escape is
    // appended instead of a surplus field.
    if (kind.endsWithText()) {
        EXPECT_EQ(trace_format::readRecordFields(kind, line + "\\q", ignored), kind.badEscape);
    } else {
        EXPECT_EQ(trace_format::readRecordFields(kind, line + " 0", ignored), kind.badShape) << "a field more";
    }
}

TEST(RecordKinds, EveryRowReadsBackWhatItWritesAndRefusesAnotherShape) {
    const auto withItsSample = [](const auto& kind) {
        // The sample is looked up by its type, so a row in kBodyRecords whose value type is
        // missing from kSamples, or stands there twice, does not compile.
        expectRowHolds(kind, std::get<typename std::remove_cvref_t<decltype(kind)>::Value>(kSamples));
    };
    std::apply([&](const auto&... kinds) { (withItsSample(kinds), ...); }, trace_format::kBodyRecords);
    expectRowHolds(trace_format::kTitle, trace_format::TraceTitle{"seed 7\\ with a\nbreak\r"});
    TraceFrame picture;
    picture.elapsedMs = 4'294'967'295u;
    picture.durationMs = 17;
    picture.caption = "Fare lost :(  \\ twice\nnext";
    expectRowHolds(trace_format::kPicture, picture);
    // Only elapsedMs is set: the line is read into a fresh TraceFrame, and the two must compare
    // equal.
    TraceFrame played;
    played.elapsedMs = 566;
    expectRowHolds(trace_format::kPlayed, played);
}

// Each record stands only where its row says, and a keyword no row has is
// refused for where it stands.
TEST(RecordKinds, ARecordOutOfItsPlaceIsRefused) {
    const std::string head = "voruvoz-draw-trace 2\ntitle t\n";
    const struct {
        std::string input;
        std::string error;
    } cases[] = {
        {head + "frame 0 0 a\nstreet 0 0 1 1\nend\n", "line 4: unknown record 'street' in a frame"},
        {head + "play 1\nevent 1 note x\nend\n", "line 4: unknown record 'event' in a frame"},
        {head + "gone 1\n", "line 3: 'gone' outside a frame"},
        {head + "keep\n", "line 3: 'keep' outside a frame"},
        {head + "title u\n", "line 3: 'title' outside a frame"},
        {head + "play 1\nend\nplay 2\nkeep 1\nend\n", "line 6: 'keep' takes nothing"},
        {head + "play 1\nend\nplay 2\ngone\nend\n", "line 6: a gone takes a ped handle"},
        {"voruvoz-draw-trace 2\ntitle a\\\n", "line 2: bad escape in the title"},
        {"voruvoz-draw-trace 2\ntitles t\n", "line 2: expected the title line"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        EXPECT_EQ(readTrace(in).error, c.error) << "input:\n" << c.input;
    }
}

}  // namespace
