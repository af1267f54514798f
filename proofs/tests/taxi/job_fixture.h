#pragma once
// A taxi job on the simulated host: the player sits in a taxi on a street of
// an empty city (no ambient pedestrians unless a test wants them) and every
// frame runs the world step, then the job's onFrame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "sim/commands/sim_host.h"
#include "sim/play/autopilot.h"
#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"
#include "taxi/keys.h"
#include "taxi/mission_state.h"
#include "taxi/tick.h"

inline constexpr ModelId kTaxiModel = sim_models::kTaxis[2];
inline constexpr ModelId kWalkerModel = sim_models::kOrdinaryPeds[0];

class JobTest : public ::testing::Test {
public:
    static constexpr JobSeeds kSeeds{5, 6};

    SimWorld world{11};
    VehicleHandle taxi = 0;
    Autopilot pilot;

    void SetUp() override {
        world.ambientPeds = 0;
        world.clockMs = 1'000'000;
        taxi = spawnVehicle(world, onStreet(0.0f, 20.0f), 0.0f, kTaxiModel, 3);
        putPlayerInVehicle(world, taxi);
        startJobSession(world, kSeeds);
    }
    void TearDown() override { endJobSession(); }

    static Vec3 onStreet(float x, float y) { return {x, y, city::surfaceHeight(x, y)}; }

    // A fresh world of `seed` with the player in a taxi of `seats` seats, the
    // job's record cleared and its draws seeded alike; the game start is the
    // caller's, once the scene is set.
    void restartInTaxi(std::uint32_t seed, std::int32_t seats) {
        world = SimWorld(seed);
        world.ambientPeds = 0;
        attachSimHost(world);
        resetMission(seed, kSeeds.tip);
        taxi = spawnVehicle(world, onStreet(0.0f, 20.0f), 0.0f, kTaxiModel, seats);
        putPlayerInVehicle(world, taxi);
    }

    void frame(std::uint32_t dtMs = kSimFrameMs) {
        beginFrame(world, dtMs);
        onFrame();
    }
    void frameWithKey(std::int32_t scanCode) {
        world.keysDown = {scanCode};
        frame();
        world.keysDown.clear();
    }
    // One frame played by the autopilot: it reacts to what the job drew.
    void playFrame() {
        frame();
        playAutopilot(pilot, world);
    }
    // Plays frames until `done` holds; fails after `maxFrames`.
    template <class Done>
    void playUntil(Done done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return;
            playFrame();
        }
        FAIL() << "condition not reached in " << maxFrames << " frames";
    }

    void startJob() {
        frameWithKey(kStartKey);
        ASSERT_TRUE(mission.active);
    }

    PedHandle spawnWalker(float x, float y) { return spawnPed(world, onStreet(x, y), kWalkerModel); }

    // A single passenger found, greeted, boarded and on the way: the taxi
    // stands still right after the trip started.
    PedHandle startRide() {
        const PedHandle walker = spawnWalker(4.0f, 40.0f);
        startJob();
        frame();
        EXPECT_EQ(listed(), std::vector<PedHandle>{walker});
        frame();
        world.hornPressed = true;
        frame();
        world.hornPressed = false;
        for (int i = 0; i < 900 && !mission.riding; ++i) frame();
        EXPECT_TRUE(mission.riding);
        return walker;
    }

    // The job's passenger list, in order.
    static std::vector<PedHandle> listed() { return {mission.passengers.begin(), mission.passengers.end()}; }
    static void setPassengers(const std::vector<PedHandle>& peds) {
        mission.passengers.clear();
        for (const PedHandle ped : peds) mission.passengers.push_back(ped);
    }

    const DrawnText* line(std::string_view text) const {
        const auto it = std::find_if(world.drawnTexts.begin(), world.drawnTexts.end(),
                                     [text](const DrawnText& t) { return t.text == text; });
        return it == world.drawnTexts.end() ? nullptr : &*it;
    }
    bool shows(std::string_view text) const { return line(text) != nullptr; }

    std::vector<std::string> spoken(PedHandle ped) const {
        std::vector<std::string> lines;
        for (const SpeechLine& s : world.speech) {
            if (s.ped == ped) lines.push_back(s.context);
        }
        return lines;
    }
    std::int64_t paidTotal() const {
        std::int64_t total = 0;
        for (const MoneyPayment& p : world.payments) total += p.amount;
        return total;
    }
    std::size_t blipCount() const { return world.blips.size(); }
};
