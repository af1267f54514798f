/*
 * Keeps held and tapped keys in separate lists, so letting a key go clears it from the first while
 * its tap waits for takeFrameKeys to merge both and empty the second.
 */
#include "play/key_state.h"

#include <algorithm>

namespace {
bool contains(const std::vector<std::int32_t>& keys, std::int32_t code) {
    return std::find(keys.begin(), keys.end(), code) != keys.end();
}
}  // namespace

void pressKey(KeyState& keys, std::int32_t code) {
    if (!contains(keys.down, code)) keys.down.push_back(code);
    if (!contains(keys.tapped, code)) keys.tapped.push_back(code);
}

void releaseKey(KeyState& keys, std::int32_t code) { std::erase(keys.down, code); }

void releaseAll(KeyState& keys) { keys.down.clear(); }

std::vector<std::int32_t> takeFrameKeys(KeyState& keys) {
    std::vector<std::int32_t> frame = keys.down;
    // A key both held and tapped enters the frame once.
    for (const std::int32_t code : keys.tapped) {
        if (!contains(frame, code)) frame.push_back(code);
    }
    keys.tapped.clear();
    std::sort(frame.begin(), frame.end());
    return frame;
}
