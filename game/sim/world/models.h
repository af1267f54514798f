#pragma once
// Model identifiers the simulated world spawns. Vehicle models include the
// three the job counts as taxis; pedestrian models include four that the job
// never takes as passengers, so that its model filter has something to do.
#include <array>

#include "host/host_types.h"

namespace sim_models {

inline constexpr std::array<ModelId, 3> kTaxis = {0xC703DB5F, 0x480DAF95, 0x705A3E41};
inline constexpr ModelId kSaloon = 0x2B6E0F3C;  // an ordinary car: not a taxi

// Pedestrians the job refuses as passengers.
inline constexpr std::array<ModelId, 4> kRefusedPeds = {0xF5148AB2, 0xA576D885, 0xE9EC3678, 0xFAAD5B99};
// Ordinary pedestrians.
inline constexpr std::array<ModelId, 12> kOrdinaryPeds = {
    0x1C3A5E71, 0x2D4B6F82, 0x3E5C7093, 0x4F6D81A4, 0x507E92B5, 0x618FA3C6,
    0x7290B4D7, 0x83A1C5E8, 0x94B2D6F9, 0xA5C3E70A, 0xB6D4F81B, 0xC7E5092C,
};
inline constexpr ModelId kPlayer = 0x6F0783F5;

}  // namespace sim_models
