#pragma once
// How the job draws its random numbers from its engines (MissionState's
// jobRandom and tipRandom).
#include <cstdint>
#include <random>

// A uniformly drawn integer in [low, high].
std::int32_t drawUniform(std::mt19937& engine, std::int32_t low, std::int32_t high);
