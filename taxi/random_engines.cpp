#include "taxi/random_engines.h"

namespace {
std::uint32_t seedFromDevice() { return std::random_device{}(); }
}  // namespace

std::mt19937 jobRandom{seedFromDevice()};
std::mt19937 tipRandom{seedFromDevice()};
