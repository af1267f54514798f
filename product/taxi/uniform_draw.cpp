/*
 * Builds the distribution afresh per call, so only the engine carries state between draws; low
 * must not exceed high.
 */
#include "taxi/uniform_draw.h"

std::int32_t drawUniform(std::mt19937& engine, std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(engine);
}
