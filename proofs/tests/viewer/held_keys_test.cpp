// The keys a window sends the game for a frame: one line of scan codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/held_keys.h"

namespace {

// The cases cover no keys at all, keys out of numeric order, both ends of the range and a repeated
// key, which must come back twice.
TEST(HeldKeys, ALineReadsBackAsTheKeysWritten) {
    const std::vector<std::vector<std::int32_t>> cases = {
        {}, {18}, {200, 203, 35}, {1, kLargestScanCode}, {17, 17}};
    for (const auto& keys : cases) {
        const std::string line = heldKeysLine(keys);
        ASSERT_TRUE(line.ends_with('\n'));
        // Starts with a stale key, so a reader that appended to the vector instead of replacing
        // its contents would fail, even for the empty line.
        std::vector<std::int32_t> read = {99};
        std::string error;
        ASSERT_TRUE(readHeldKeys(std::string_view(line).substr(0, line.size() - 1), read, error)) << line << error;
        EXPECT_EQ(read, keys) << line;
    }
    // Fixes the exact text, because the loop above would also pass if writer and reader agreed on
    // some other format.
    EXPECT_EQ(heldKeysLine({200, 14}), "200 14\n");
}

TEST(HeldKeys, RejectsAnythingButScanCodesNamingTheWord) {
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"0", "'0' is not a scan code from 1 to 255"},
        {"256", "'256' is not a scan code from 1 to 255"},
        {"-3", "'-3' is not a scan code"},
        {"18 x", "'x' is not a scan code"},
        {"18  14", "'' is not a scan code"},
        {" 18", "'' is not a scan code"},
        {"18 ", "a space ends the line"},
        {"1e2", "'1e2' is not a scan code"},
        {"99999999999", "'99999999999' is not a scan code"},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> keys;
        std::string error;
        EXPECT_FALSE(readHeldKeys(c.line, keys, error)) << c.line;
        // Only the start of the message is compared, so it may go on after the expected text.
        EXPECT_TRUE(error.starts_with(c.error)) << c.line << ": " << error;
    }
    std::vector<std::int32_t> keys;
    std::string error;
    EXPECT_TRUE(readHeldKeys("18\r", keys, error)) << "a line written with a Windows line end";
    EXPECT_EQ(keys, std::vector<std::int32_t>{18});
}

}  // namespace
