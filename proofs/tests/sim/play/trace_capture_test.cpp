// What the draw trace records of the simulated world: each ped's state and
// seat, only the peds near the taxi, every marker whose place is known.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/world/models.h"
#include "sim/play/trace_capture.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"

namespace {

// Null when the frame has no such ped. The pointer leads into the frame's own list, so the frame
// must outlive it.
const TracePed* tracedPed(const TraceFrame& frame, PedHandle handle) {
    const auto& peds = frame.world.peds;
    const auto at = std::find_if(peds.begin(), peds.end(), [&](const TracePed& ped) { return ped.handle == handle; });
    return at == peds.end() ? nullptr : &*at;
}

TEST(TraceCapture, RecordsThePedsNearTheTaxiByStateAndSeatAndEveryMarker) {
    SimWorld world(3);
    world.ambientPeds = 0;
    const Vec3 kerb{100.0f, 0.0f, 14.0f};
    const VehicleHandle taxi = spawnVehicle(world, kerb, 90.0f, sim_models::kTaxis[0], 3);
    putPlayerInVehicle(world, taxi);
    // Places a ped x metres along from the taxi and 5 m to its side, so ped(12) stands at 112, 5.
    auto ped = [&](float x) { return spawnPed(world, {100.0f + x, 5.0f, 14.0f}, sim_models::kOrdinaryPeds[0]); };
    const PedHandle walking = ped(10);
    const PedHandle kept = ped(12);
    world.peds.at(kept).keptByScript = true;
    const PedHandle boarding = ped(14);
    world.peds.at(boarding).keptByScript = true;
    // Kept as well, but on the way to a seat: boarding must win over kept, and seat 1 must not be
    // recorded before the ped sits in it.
    world.peds.at(boarding).task = {.kind = PedTaskKind::enterVehicle, .vehicle = taxi, .seat = 1};
    const PedHandle hostileAndKept = ped(16);
    world.peds.at(hostileAndKept).keptByScript = true;
    makeHostile(world, hostileAndKept);
    const PedHandle seated = ped(0);
    ASSERT_TRUE(seatPed(world, seated, taxi, 2));
    const PedHandle deadInSeat = ped(0);
    ASSERT_TRUE(seatPed(world, deadInSeat, taxi, 0));
    // Killed only after sitting down, so the ped must be traced as dead and still in seat 0.
    killPed(world, deadInSeat);
    const PedHandle far = ped(kTracePedRadius + 10);
    const VehicleHandle other = spawnVehicle(world, {100.0f, 50.0f, 14.0f}, 0.0f, sim_models::kSaloon, 1);
    const PedHandle elsewhere = ped(-20);
    ASSERT_TRUE(seatPed(world, elsewhere, other, 0));
    // This marker has no position of its own; its place has to come from the ped it follows.
    world.blips[issueHandle(world)] = SimBlip{.ped = kept, .colour = 3, .route = true};
    // Far outside the radius that limits the peds, which must not apply to markers.
    world.blips[issueHandle(world)] = SimBlip{.position = {2200.0f, -880.0f, 10.0f}, .colour = 5};
    world.blips[issueHandle(world)] = SimBlip{.ped = 0x7FFF, .colour = 3};  // its ped is gone

    const TraceFrame frame = captureFrame(world, taxi);

    // Where several states fit a ped, the table fixes which one is told: hostile and boarding
    // before kept, dead before seated.
    const struct {
        PedHandle handle;
        TracePedState state;
        std::int32_t seat;
    } expected[] = {
        {walking, TracePedState::walking, kTraceNoSeat},      {kept, TracePedState::kept, kTraceNoSeat},
        {boarding, TracePedState::boarding, kTraceNoSeat},    {hostileAndKept, TracePedState::hostile, kTraceNoSeat},
        {seated, TracePedState::seated, 2},                   {deadInSeat, TracePedState::dead, 0},
        {elsewhere, TracePedState::seated, kTraceNoSeat},  // another vehicle's seat is none of the taxi's
    };
    for (const auto& e : expected) {
        const TracePed* traced = tracedPed(frame, e.handle);
        // Stops the test before the null pointer would be read below.
        ASSERT_NE(traced, nullptr) << e.handle;
        EXPECT_EQ(traced->state, e.state) << e.handle;
        EXPECT_EQ(traced->seat, e.seat) << e.handle;
    }
    EXPECT_EQ(tracedPed(frame, far), nullptr) << "beyond the radius";
    EXPECT_EQ(tracedPed(frame, world.playerPed), nullptr) << "the player at the wheel is the taxi's driver";
    EXPECT_FALSE(frame.world.playerOnFoot);
    ASSERT_TRUE(frame.world.taxi);
    EXPECT_FLOAT_EQ(frame.world.taxi->x, 100.0f);
    EXPECT_FLOAT_EQ(frame.world.taxi->heading, 90.0f);

    // Three were added, but the one whose ped is gone has no known place and is dropped. The
    // checks by index below also need the order in which they were added.
    ASSERT_EQ(frame.world.markers.size(), 2u);
    // 112 is the taxi's 100 plus the 12 m at which the kept ped was placed.
    EXPECT_EQ(frame.world.markers[0], (TraceMarker{112.0f, 5.0f, 3, true, kept}));
    EXPECT_EQ(frame.world.markers[1], (TraceMarker{2200.0f, -880.0f, 5, false, 0}));
    ASSERT_TRUE(frame.world.clock);
    EXPECT_EQ(frame.world.clock->hour, calendarHour(world));

    // Out of the taxi: the player on foot, and the peds around the taxi still.
    playerLeaveVehicle(world);
    // The taxi's handle is passed as before, so the peds are still chosen around it although the
    // player is no longer inside.
    const TraceFrame onFoot = captureFrame(world, taxi);
    ASSERT_TRUE(onFoot.world.playerOnFoot);
    EXPECT_NE(tracedPed(onFoot, walking), nullptr);
}

}  // namespace
