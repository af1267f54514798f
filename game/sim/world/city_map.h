#pragma once
// The simulated city: a grid of streets with path nodes along them, a terrain
// with low water areas (a river and a harbour), and named districts, each
// with a wealth level. Pure functions of a position.
#include <cstdint>
#include <vector>

#include "host/host_types.h"

namespace city {

inline constexpr float kBlockSize = 100.0f;   // between parallel streets
inline constexpr float kNodeSpacing = 20.0f;  // between path nodes along a street
inline constexpr float kMinX = -2400.0f;      // the outermost streets
inline constexpr float kMaxX = 2600.0f;
inline constexpr float kMinY = -1000.0f;
inline constexpr float kMaxY = 2100.0f;

// Height of the walkable surface: streets, pavements, bridges and piers.
// Peds and vehicles stand on it, over water too.
float surfaceHeight(float x, float y);
// Height of the ground under a point: the water surface (below 2.0) over
// the river and the harbour, the land elsewhere.
float groundHeight(float x, float y);

// The nearest point on any street (street positions are continuous).
Vec3 closestStreetPoint(float x, float y);
// The nearest path node: nodes sit on the streets every kNodeSpacing metres,
// at every crossing among them.
Vec3 closestPathNode(float x, float y);
// Whether a point lies on a north-south street (x on a street line) or on an
// east-west street (y on a street line), within `tolerance` metres.
bool onNorthSouthStreet(const Vec3& p, float tolerance);
bool onEastWestStreet(const Vec3& p, float tolerance);
// The street line nearest a coordinate, along x or along y.
float nearestStreetX(float x);
float nearestStreetY(float y);

// Place keys: A names the district, B the borough. Key texts are static.
std::int32_t districtKeyAt(float x, float y);
std::int32_t boroughKeyAt(float x);  // boroughs run north to south
// The text of a place key; an empty text for a key the city does not know.
const char* placeKeyText(std::int32_t key);
// 0 (poor) to 3 (rich), by district.
std::int32_t wealthLevelAt(float x, float y);

// The whole map, as a player's map shows it: every street from end to end,
// and every district with its bounds and name.
struct StreetLine {
    float x1, y1, x2, y2;
};
struct DistrictArea {
    float minX, minY, maxX, maxY;
    const char* name;
};
std::vector<StreetLine> streetLines();
std::vector<DistrictArea> districtAreas();

}  // namespace city
