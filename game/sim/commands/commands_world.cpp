// Distances, the street network, the ground, place names and the calendar.
#include <cmath>

#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"
#include "sim/world/city_map.h"

namespace sim_commands {

void GetDistance2D(SimWorld&, NativeCallContext& ctx) {
    const float dx = argFloat(ctx, 2) - argFloat(ctx, 0);
    const float dy = argFloat(ctx, 3) - argFloat(ctx, 1);
    writeOutput<float>(ctx, 4, std::hypot(dx, dy));
}

// The node goes back to the caller through the call block's vector copy-back
// rather than being written directly; the four further outputs carry nothing
// in this world and are left as they are.
void GetClosestPathNode(SimWorld&, NativeCallContext& ctx) {
    const Vec3 node = city::closestPathNode(argFloat(ctx, 0), argFloat(ctx, 1));
    float* const destination = argPointer<float>(ctx, 5);
    const std::int32_t pending = ctx.vectorCopyCount;
    if (destination == nullptr || pending < 0 || pending >= kNativeVectorCount) {
        returnBool(ctx, false);
        return;
    }
    ctx.vectorCopyDest[pending] = destination;
    ctx.vectorCopyScratch[pending] = {node.x, node.y, node.z, 0};
    ctx.vectorCopyCount = pending + 1;
    returnBool(ctx, true);
}

// The ground under (x, y), below the probe height of the third slot.
void GetGroundHeight(SimWorld&, NativeCallContext& ctx) {
    writeOutput<float>(ctx, 3, city::groundHeight(argFloat(ctx, 0), argFloat(ctx, 1)));
}

// Key A names the district, key B the borough.
void GetPlaceKeysAt(SimWorld&, NativeCallContext& ctx) {
    const float x = argFloat(ctx, 0);
    const float y = argFloat(ctx, 1);
    writeOutput<std::int32_t>(ctx, 3, city::districtKeyAt(x, y));
    writeOutput<std::int32_t>(ctx, 4, city::boroughKeyAt(x));
}

// A pointer to static text; an empty text for a key the city does not know.
void GetKeyText(SimWorld&, NativeCallContext& ctx) { returnText(ctx, city::placeKeyText(argInt(ctx, 0))); }

void GetTimeOfDay(SimWorld& world, NativeCallContext& ctx) {
    writeOutput<std::int32_t>(ctx, 0, calendarHour(world));
    writeOutput<std::int32_t>(ctx, 1, calendarMinute(world));
}

void GetDayOfWeek(SimWorld& world, NativeCallContext& ctx) { returnInt(ctx, calendarDayOfWeek(world)); }

}  // namespace sim_commands
