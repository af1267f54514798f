/*
 * Turns the simulated world into plain trace records: the static city map on one side, a single
 * frame on the other. A frame is built in two passes, first copying the boxes and texts the world
 * holds as drawn, then filling in the clock, taxi, player, peds and markers around a centre point.
 * The world is only read and nothing is kept between calls, so a frame reflects the world at the
 * moment of the call.
 */
#include "sim/play/trace_capture.h"

#include <cmath>

#include "sim/world/city_map.h"

namespace {

// 12.3456 m becomes 1234.56 steps, rounds to 1235 and is stored as 12.35; the taxi's speed uses
// the same step.
constexpr float kPositionStep = 100.0f;  // steps per metre
constexpr float kHeadingStep = 10.0f;    // steps per degree

// Rounded to whole steps, so that the trace carries no digits a picture
// cannot show: the nearest float to a short decimal is written as that decimal.
float rounded(float value, float stepsPerUnit) { return std::round(value * stepsPerUnit) / stepsPerUnit; }

TraceColour colourOf(const SimColour& colour) { return {colour.r, colour.g, colour.b, colour.a}; }

// The first match wins, so the order ranks the states: a hostile ped sitting in a vehicle is told
// as hostile, and one kept by the script shows as kept only when it is neither seated nor
// boarding.
TracePedState pedState(const SimPed& ped) {
    if (ped.dead) return TracePedState::dead;
    if (ped.hostileToPlayer) return TracePedState::hostile;
    if (ped.vehicle != 0) return TracePedState::seated;
    if (ped.task.kind == PedTaskKind::enterVehicle) return TracePedState::boarding;
    if (ped.keptByScript) return TracePedState::kept;
    return TracePedState::walking;
}

void captureWorld(const SimWorld& world, VehicleHandle taxiHandle, TraceWorld& out) {
    out.clock = TraceClock{calendarDayOfWeek(world), calendarHour(world), calendarMinute(world)};
    Vec3 centre = playerPosition(world);
    // Without a taxi the player's position stays the centre and out.taxi is left untouched.
    if (const auto taxi = world.vehicles.find(taxiHandle); taxi != world.vehicles.end()) {
        const SimVehicle& vehicle = taxi->second;
        centre = vehicle.position;
        out.taxi = TraceTaxi{rounded(vehicle.position.x, kPositionStep), rounded(vehicle.position.y, kPositionStep),
                             rounded(vehicle.heading, kHeadingStep), rounded(vehicle.speed, kPositionStep),
                             vehicle.wrecked};
    }
    if (const auto me = world.peds.find(world.playerPed); me != world.peds.end() && me->second.vehicle == 0) {
        out.playerOnFoot = TracePlayer{rounded(me->second.position.x, kPositionStep),
                                       rounded(me->second.position.y, kPositionStep),
                                       rounded(me->second.heading, kHeadingStep)};
    }
    for (const auto& [handle, ped] : world.peds) {
        if (handle == world.playerPed) continue;
        // Height is ignored: a ped on a bridge above the taxi counts by its flat distance.
        if (std::hypot(ped.position.x - centre.x, ped.position.y - centre.y) > kTracePedRadius) continue;
        // A ped on foot has vehicle 0, so with a taxi handle of 0 the first test alone would match
        // it. A driver gets no seat here either.
        const bool inTaxi = ped.vehicle == taxiHandle && taxiHandle != 0 && ped.seat != kDriverSeat;
        out.peds.push_back({handle, rounded(ped.position.x, kPositionStep), rounded(ped.position.y, kPositionStep),
                            rounded(ped.heading, kHeadingStep), pedState(ped), inTaxi ? ped.seat : kTraceNoSeat});
    }
    for (const auto& [handle, blip] : world.blips) {
        const auto at = blipPosition(world, blip);
        if (!at) continue;
        out.markers.push_back(
            {rounded(at->x, kPositionStep), rounded(at->y, kPositionStep), blip.colour, blip.route, blip.ped});
    }
}

}  // namespace

TraceMap cityTraceMap() {
    TraceMap map;
    for (const city::StreetLine& line : city::streetLines()) {
        map.streets.push_back({line.x1, line.y1, line.x2, line.y2});
    }
    for (const city::DistrictArea& area : city::districtAreas()) {
        map.areas.push_back({area.minX, area.minY, area.maxX, area.maxY, area.name});
    }
    return map;
}

TraceFrame captureFrame(const SimWorld& world, VehicleHandle taxi) {
    TraceFrame frame;
    for (const DrawnRect& rect : world.drawnRects) {
        frame.rects.push_back({rect.centreX, rect.centreY, rect.width, rect.height, colourOf(rect.colour)});
    }
    for (const DrawnText& text : world.drawnTexts) {
        frame.texts.push_back({text.x, text.y, text.scaleX, text.scaleY, colourOf(text.colour), text.text});
    }
    captureWorld(world, taxi, frame.world);
    return frame;
}
