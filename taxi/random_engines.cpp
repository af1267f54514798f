/*
 * Seeds the two engines separately while static objects are initialised, and draws from closed
 * ranges.
 */
#include "taxi/random_engines.h"

namespace {
std::uint32_t seedFromDevice() { return std::random_device{}(); }
}  // namespace

std::mt19937 jobRandom{seedFromDevice()};
std::mt19937 tipRandom{seedFromDevice()};

// low must not exceed high.
std::int32_t drawUniform(std::mt19937& engine, std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(engine);
}
