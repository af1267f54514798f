// A stalled soak names its state: what the job shows, the fare the checks
// follow, where the driver is and what it knows of its taxi.
#include <fmt/format.h>

#include "sim/soak/run_state.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

// Sets up a run, a taxi and a driver by hand and compares the whole sentence that describes them.
// Each test changes the run's own records and the world separately, since the sentence draws on
// both: fare, known taxi and walk from the run, position and screen text from the world.
class RunState : public SimHostTest {
protected:
    ChaosRun run;
    VehicleHandle taxi = 0;

    void SetUp() override {
        SimHostTest::SetUp();
        taxi = spawnVehicle(world, {0.0f, 20.0f, 0.0f}, 0.0f, sim_models::kTaxis[0], 3);
        putPlayerInVehicle(world, taxi);
    }
    // Lines add up in the order drawn. With a title and a hint on screen, the sentence quotes the
    // hint, the last one.
    void shows(const char* line) { world.drawnTexts.push_back({line}); }
};

TEST_F(RunState, ADriverOnFootWhoKnowsNoTaxi) {
    playerLeaveVehicle(world);
    // Placed by hand after getting out, so the coordinates in the sentence do not depend on where
    // the door leaves the player.
    findPed(world, world.playerPed)->position = {12.0f, 30.0f, 0.0f};
    run.chaos.walk.to = Vec3{40.0f, 30.0f, 0.0f};
    EXPECT_EQ(describeRunState(run, world),
              "the job shows nothing (idle), no fare under way; the driver is on foot at (12, 30), knows no taxi, "
              "walking away");
}

TEST_F(RunState, ADriverAtTheWheelOfItsTaxiMidFare) {
    run.pilot.taxi = taxi;
    // The fare's number is named only while a fare is open, so both fields are set.
    run.checks.fareOpen = true;
    run.checks.faresBegun = 3;
    shows("Revi Voruvoz");
    shows("Go to destination");
    EXPECT_EQ(describeRunState(run, world),
              fmt::format("the job shows \"Go to destination\", fare 3 under way; the driver drives its taxi {}", taxi));
}

TEST_F(RunState, ADriverBesideItsWreckWaitingForANewTaxi) {
    run.pilot.taxi = taxi;
    run.chaos.wreck.newTaxiFramesLeft = 5;
    wreckVehicle(world, taxi);
    playerLeaveVehicle(world);
    // The taxi stands at (0, 20), so the driver at (0, 26) is the 6 m away that the sentence
    // gives.
    findPed(world, world.playerPed)->position = {0.0f, 26.0f, 0.0f};
    shows("Fare lost :(");
    EXPECT_EQ(describeRunState(run, world),
              fmt::format("the job shows \"Fare lost :(\", no fare under way; the driver is on foot at (0, 26), its taxi "
                          "{} (wrecked) is 6 m away, a new taxi in 5 frames",
                          taxi));
}

}  // namespace
