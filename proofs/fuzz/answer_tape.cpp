/*
 * Appends each answer's offset from its minimum, high byte first, to a tape later cut and reversed
 * into input.
 */
#include "fuzz/answer_tape.h"

#include <algorithm>

void AnswerTape::integral(std::int64_t value, std::int64_t min, std::int64_t max) {
    const auto range = static_cast<std::uint64_t>(max - min);
    const auto offset = static_cast<std::uint64_t>(value - min);
    // A range of 300 takes two bytes; min equal to max takes none.
    int bytes = 0;
    while (bytes < 8 && (range >> (8 * bytes)) > 0) ++bytes;
    for (int i = bytes - 1; i >= 0; --i) taken.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
}

std::vector<std::uint8_t> AnswerTape::bytes(std::size_t count) const {
    count = std::min(count, taken.size());
    // Cutting before the reversal keeps the earliest answers.
    std::vector<std::uint8_t> input(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(count));
    std::reverse(input.begin(), input.end());
    return input;
}
