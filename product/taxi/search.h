#pragma once
// Looking for a pedestrian who wants a ride, and the companions who come
// along.
#include <array>

#include "host/host_types.h"

// Pedestrian models never taken as passengers.
inline constexpr std::array<ModelId, 4> excludedPedModels{0xF5148AB2, 0xA576D885, 0xE9EC3678, 0xFAAD5B99};

void searchFrame();
// A pedestrian near the point from at most mostPedDraws host draws, or -1.
PedHandle pickPedNear(Vec3 point, float radius);
// Up to (free passenger seats - 1) companions told to follow the lead.
void addCompanions(PedHandle lead);
