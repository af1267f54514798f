#pragma once
// A simulated world attached as the host, with no ambient pedestrians unless
// a test asks for them, so that every ped in it is one the test made.
#include <gtest/gtest.h>

#include "sim/commands/sim_host.h"
#include "sim/world/world.h"

class SimHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.ambientPeds = 0;
        attachSimHost(world);
    }
    void TearDown() override { detachSimHost(); }

    // Runs frames of dtMs until the world has moved on by `ms`.
    void run(std::uint32_t ms, std::uint32_t dtMs = 50) {
        for (std::uint32_t t = 0; t < ms; t += dtMs) beginFrame(world, dtMs);
    }

    SimWorld world{7};
};
