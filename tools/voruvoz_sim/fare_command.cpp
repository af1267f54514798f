// `voruvoz-sim fare`: one fare played by the autopilot, narrated.
#include <cstdio>
#include <string_view>

#include "sim/play/autopilot.h"
#include "sim/play/job_facts.h"
#include "sim/play/narrator.h"
#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"
#include "voruvoz_sim/commands.h"
#include "voruvoz_sim/options.h"

namespace {
// Long enough for the slowest fare the autopilot can meet.
constexpr std::uint64_t kMostGameMs = 30 * 60 * 1000;

// Plays one fare in a simulated world and prints its events as they happen. The player has to sit
// in a taxi before the loop, which then advances the clock, begins a world frame, runs the job,
// narrates what changed and lets the autopilot act, so the job meets the pilot's input in the next
// frame. The exit code is 0 for a paid fare, 1 for none and 2 for a bad option.
void printFrameLines(const SimWorld& world, std::uint64_t frame) {
    std::printf("  frame %llu:", static_cast<unsigned long long>(frame));
    for (const DrawnText& text : world.drawnTexts) std::printf(" [%s]", text.text.c_str());
    std::printf("\n");
}
}  // namespace

int runFareCommand(int argc, char** argv) {
    std::uint32_t seed = 1;
    std::uint32_t fps = kDefaultFrameRate;
    bool hitches = false;
    bool everyFrame = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed") {
            if (!numberOption("fare", argc, argv, i, seed)) return 2;
        } else if (arg == "--fps") {
            if (!fpsOption("fare", argc, argv, i, fps)) return 2;
        } else if (arg == "--hitches") {
            hitches = true;
        } else if (arg == "--every-frame") {
            everyFrame = true;
        } else {
            unknownOption("fare", argv[i]);
            return 2;
        }
    }

    SimWorld world(seed);
    // The height comes from the city surface at the same x and y, so the taxi starts on the
    // ground.
    const Vec3 start{0.0f, 20.0f, city::surfaceHeight(0.0f, 20.0f)};
    const VehicleHandle taxi = spawnVehicle(world, start, 0.0f, sim_models::kTaxis[0], 3);
    putPlayerInVehicle(world, taxi);
    startJobSession(world, {seed, seed + 1});

    Autopilot pilot;
    // The one seed feeds the world, the session, the pilot's hands and the frame clock.
    pilot.hands = makeHands(seed);
    FrameClock clock = makeFrameClock(fps, hitches, seed);
    Narrator narrator;
    narrator.taxi = taxi;
    std::printf("voruvoz-sim: one fare, seed %u, %u fps%s\n", seed, fps, hitches ? " with hitches" : "");
    bool paid = false;
    // The limit counts simulated milliseconds, 1,800,000 of them, not real time, so a slow machine
    // plays as long a fare as a fast one.
    for (std::uint64_t gameMs = 0, frame = 1; gameMs < kMostGameMs; ++frame) {
        const std::uint32_t frameMs = nextFrameMs(clock);
        gameMs += frameMs;
        beginFrame(world, frameMs);
        runJobFrame();
        for (const NarratedEvent& event : narrateFrame(narrator, world)) {
            std::printf("%8.3f s  frame %5llu  %s\n", event.elapsedMs / 1000.0, static_cast<unsigned long long>(frame),
                        event.text.c_str());
        }
        if (everyFrame) printFrameLines(world, frame);
        // Once true it stays true, whatever the payment list holds in later frames.
        paid = paid || !world.payments.empty();
        // Done once the result screen of the paid fare has given way to the search.
        if (paid && narrator.hint == screen::kSearchHint) break;
        playAutopilot(pilot, world);
    }
    // Reached both after a paid fare and when the time runs out, so the session is closed either
    // way.
    endJobSession();
    std::printf("%s: money %lld\n", paid ? "fare paid" : "no fare paid", static_cast<long long>(world.money));
    return paid ? 0 : 1;
}
