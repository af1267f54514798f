#pragma once
// The file version in this executable's own version resource.
#include <array>
#include <cstdint>
#include <optional>

std::optional<std::array<std::uint16_t, 4>> ownFileVersion();
