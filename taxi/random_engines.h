#pragma once
// The job's two random engines, each seeded once at load from the platform's
// random device. jobRandom serves the search, the companions, the destination
// and the chatter; tipRandom serves only tips. Tests reseed them directly.
#include <cstdint>
#include <random>

extern std::mt19937 jobRandom;
extern std::mt19937 tipRandom;

// A uniformly drawn integer in [low, high].
std::int32_t drawUniform(std::mt19937& engine, std::int32_t low, std::int32_t high);
