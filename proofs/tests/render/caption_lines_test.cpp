// A video's caption: shrunk to fit, down to a readable size, then set on more
// lines, broken between words.
#include <gtest/gtest.h>

#include "render/caption_lines.h"

namespace {

// Every character is half the font size wide.
double halfEm(const std::string& text, double px) { return static_cast<double>(text.size()) * px / 2; }

TEST(CaptionLines, ShrinksToFitThenBreaksBetweenWords) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        double fontPx;
        std::vector<std::string> lines;
    };
    // 100 wide: at 20 px 10 characters fit, at 10 px 20.
    const Case cases[] = {
        {"fits as it is", {"0:09  paid", "0:10  ok"}, 20, {"0:09  paid", "0:10  ok"}},
        {"fits a size smaller", {"0:09  paid $9"}, 15, {"0:09  paid $9"}},
        {"fits at the smallest size, kept whole", {"0:09  paid $9 for 2", "short"}, 10,
         {"0:09  paid $9 for 2", "short"}},
        {"too long: broken at the last space that fits", {"0:09  violation: $9 paid where the rules allow $5", "short"},
         10, {"0:09  violation: $9", "paid where the rules", "allow $5", "short"}},
        {"a word wider than a line keeps a line of its own", {"a 0123456789012345678901234 b"}, 10,
         {"a", "0123456789012345678901234", "b"}},
    };
    for (const Case& c : cases) {
        const CaptionLines caption = setCaption(c.texts, 100, 20, 10, halfEm);
        EXPECT_EQ(caption.fontPx, c.fontPx) << c.what;
        EXPECT_EQ(caption.lines, c.lines) << c.what;
    }
}

}  // namespace
