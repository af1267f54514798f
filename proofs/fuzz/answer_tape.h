#pragma once
// Answers written the way libFuzzer's FuzzedDataProvider reads them, so that
// a run of the job on the simulated host can be kept as an input of the
// hostile host: the provider takes every integer from the end of its data,
// the first byte it takes the most significant, as many bytes as the range
// asked for needs, and adds the minimum. The tape keeps the bytes in the
// order they will be taken; bytes() lays them out from the end.
#include <cstdint>
#include <vector>

struct AnswerTape {
    std::vector<std::uint8_t> taken;  // in the order the provider takes them

    // `value` as ConsumeIntegralInRange(min, max) gives it back.
    void integral(std::int64_t value, std::int64_t min, std::int64_t max);

    // The input whose provider gives the first `count` bytes back in order.
    std::vector<std::uint8_t> bytes(std::size_t count) const;
};
