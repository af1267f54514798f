/*
 * Computes the city from formulas and one small table, with no stored map: streets come from
 * snapping to a grid, heights from sine waves, districts from dividing the bounds into 5 by 3
 * cells. Coordinates are clamped to the outermost streets before they are snapped or turned into a
 * cell, so positions outside the city get the nearest edge's answer. Keys, names and wealth share
 * one district index, which ties the order of the table to the cell arithmetic.
 */
#include "sim/world/city_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace city {
namespace {

constexpr int kDistrictColumns = 5;
constexpr int kDistrictRows = 3;
// Districts take the keys 1001 to 1015 and boroughs 2001 to 2003. The ranges must stay apart, as
// placeKeyText tells the two kinds by range alone.
constexpr std::int32_t kDistrictKeyBase = 1001;
constexpr std::int32_t kBoroughKeyBase = 2001;
constexpr float kWaterLevel = 0.8f;

struct District {
    const char* name;
    std::int32_t wealth;
};

// South to north, west to east.
constexpr std::array<District, kDistrictColumns * kDistrictRows> kDistricts = {{
    {"Harbour Flats", 0}, {"Saltmarsh", 0}, {"Foundry Row", 1}, {"Kettle Bay", 1}, {"Southgate", 0},
    {"Old Mill", 1}, {"Lantern Quarter", 2}, {"Market Square", 3}, {"Copper Hill", 2}, {"Riverside", 1},
    {"Cedar Heights", 2}, {"Stonegate", 3}, {"Fairview", 3}, {"Willow End", 2}, {"North Meadow", 1},
}};
constexpr std::array<const char*, 3> kBoroughs = {"Westbank", "Midtown", "Eastbank"};

// The waves add at most 6 m either way and the slope rises from 0 in the south to 12.4 m in the
// north, so land within the bounds lies between 8 and 32.4 m, well above the water level.
float landHeight(float x, float y) {
    return 14.0f + 6.0f * std::sin(x / 310.0f) * std::cos(y / 270.0f) + 0.004f * (y - kMinY);
}

// The river winds between y = 330 and y = 570.
float riverCentreY(float x) { return 450.0f + 120.0f * std::sin(x / 600.0f); }

float clampX(float x) { return std::clamp(x, kMinX, kMaxX); }
float clampY(float y) { return std::clamp(y, kMinY, kMaxY); }

// The city's bounds are whole multiples of both the block size and the node spacing, so snapping a
// clamped coordinate cannot push it past the outermost streets. Bounds that broke this would break
// the street functions.
float snap(float value, float step) { return std::round(value / step) * step; }

int districtColumn(float x) {
    const int column = static_cast<int>(std::floor((clampX(x) - kMinX) / ((kMaxX - kMinX) / kDistrictColumns)));
    // At x = kMaxX the division gives 5, one past the last column, so the result is clamped to 4.
    // The row needs the same care.
    return std::clamp(column, 0, kDistrictColumns - 1);
}

// For (100, 500) the column is 2500 / 1000, so 2, and the row is 1500 / 1033.3, so 1. The index 1
// * 5 + 2 = 7 is Market Square, with key 1008.
int districtIndex(float x, float y) {
    const int row = static_cast<int>(std::floor((clampY(y) - kMinY) / ((kMaxY - kMinY) / kDistrictRows)));
    return std::clamp(row, 0, kDistrictRows - 1) * kDistrictColumns + districtColumn(x);
}

bool isWater(float x, float y) {
    const bool river = std::fabs(y - riverCentreY(x)) < 35.0f;
    const bool harbour = x < -1700.0f && y < -550.0f;
    return river || harbour;
}

Vec3 onSurface(float x, float y) { return {x, y, surfaceHeight(x, y)}; }

// The nearer of a point on the north-south street through x and a point on
// the east-west street through y.
Vec3 nearer(float x, float y, Vec3 alongNorthSouth, Vec3 alongEastWest) {
    // Distances run from the point as given, not the clamped one, and a tie goes to the
    // north-south street.
    const float dNs = std::hypot(alongNorthSouth.x - x, alongNorthSouth.y - y);
    const float dEw = std::hypot(alongEastWest.x - x, alongEastWest.y - y);
    return dNs <= dEw ? alongNorthSouth : alongEastWest;
}

}  // namespace

float surfaceHeight(float x, float y) { return landHeight(x, y); }

float groundHeight(float x, float y) { return isWater(x, y) ? kWaterLevel : landHeight(x, y); }

float nearestStreetX(float x) { return snap(clampX(x), kBlockSize); }
float nearestStreetY(float y) { return snap(clampY(y), kBlockSize); }

// From (130, 40) the candidates are (100, 40), 30 m away, and (130, 0), 40 m away, so the first is
// returned.
Vec3 closestStreetPoint(float x, float y) {
    const float cx = clampX(x);
    const float cy = clampY(y);
    return nearer(x, y, onSurface(nearestStreetX(x), cy), onSurface(cx, nearestStreetY(y)));
}

Vec3 closestPathNode(float x, float y) {
    const float cx = clampX(x);
    const float cy = clampY(y);
    return nearer(x, y, onSurface(nearestStreetX(x), snap(cy, kNodeSpacing)),
                  onSurface(snap(cx, kNodeSpacing), nearestStreetY(y)));
}

// The tolerance also stretches the street's two ends. At a crossing both this test and the
// east-west one hold.
bool onNorthSouthStreet(const Vec3& p, float tolerance) {
    return std::fabs(p.x - nearestStreetX(p.x)) <= tolerance && p.y >= kMinY - tolerance && p.y <= kMaxY + tolerance;
}

bool onEastWestStreet(const Vec3& p, float tolerance) {
    return std::fabs(p.y - nearestStreetY(p.y)) <= tolerance && p.x >= kMinX - tolerance && p.x <= kMaxX + tolerance;
}

std::int32_t districtKeyAt(float x, float y) { return kDistrictKeyBase + districtIndex(x, y); }

std::int32_t boroughKeyAt(float x) {
    const int column = districtColumn(x);
    // Boroughs group the district columns 2, 1 and 2: the first reaches to x = -400, the second to
    // x = 600.
    const int borough = column < 2 ? 0 : column == 2 ? 1 : 2;
    return kBoroughKeyBase + borough;
}

const char* placeKeyText(std::int32_t key) {
    const std::int64_t district = std::int64_t{key} - kDistrictKeyBase;  // any key, no overflow
    if (district >= 0 && district < std::ssize(kDistricts)) return kDistricts[district].name;
    const std::int64_t borough = std::int64_t{key} - kBoroughKeyBase;
    if (borough >= 0 && borough < std::ssize(kBoroughs)) return kBoroughs[borough];
    return "";
}

std::int32_t wealthLevelAt(float x, float y) { return kDistricts[districtIndex(x, y)].wealth; }

std::vector<StreetLine> streetLines() {
    std::vector<StreetLine> lines;
    // The steps are whole numbers that a float holds exactly, so the last street is not lost to
    // rounding: 51 lines here and 32 below.
    for (float x = kMinX; x <= kMaxX; x += kBlockSize) lines.push_back({x, kMinY, x, kMaxY});
    for (float y = kMinY; y <= kMaxY; y += kBlockSize) lines.push_back({kMinX, y, kMaxX, y});
    return lines;
}

// Must divide the bounds just as districtIndex does, or the drawn map would name a different
// district than the keys.
std::vector<DistrictArea> districtAreas() {
    constexpr float width = (kMaxX - kMinX) / kDistrictColumns;
    constexpr float height = (kMaxY - kMinY) / kDistrictRows;
    std::vector<DistrictArea> areas;
    for (int row = 0; row < kDistrictRows; ++row) {
        for (int column = 0; column < kDistrictColumns; ++column) {
            const float x = kMinX + column * width;
            const float y = kMinY + row * height;
            areas.push_back({x, y, x + width, y + height, kDistricts[row * kDistrictColumns + column].name});
        }
    }
    return areas;
}

}  // namespace city
