// What the host sees of the job over a whole fare and a quit, frame by
// frame: every command it is asked, in order, with what it was asked to
// draw (texts, places, scales, colours, boxes, markers). Folded into one
// number and held against the number the job has always produced for this
// seeded play, so that work on the job's insides (how it formats, keeps or
// lays out its panels) cannot change what the game is told.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

#include "sim/play/autopilot.h"
#include "sim/play/job_facts.h"
#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"
#include "taxi/tick.h"

namespace {

constexpr std::uint32_t kSeed = 3;
constexpr int kMostFrames = 60000;

// FNV-1a, 64 bits.
struct Fold {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void add(T v) {
        bytes(&v, sizeof v);
    }
    void add(std::string_view s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
};

void foldFrame(Fold& fold, const SimWorld& world) {
    fold.add(world.commandCount);
    for (const CommandCall& call : world.commandCalls) {
        fold.add(call.hash);
        fold.add(call.argCount);
    }
    for (const DrawnText& t : world.drawnTexts) {
        fold.add(std::string_view(t.text));
        for (const float v : {t.x, t.y, t.scaleX, t.scaleY}) fold.add(std::bit_cast<std::uint32_t>(v));
        for (const std::int32_t c : {t.colour.r, t.colour.g, t.colour.b, t.colour.a}) fold.add(c);
        fold.add(t.colourSet);
    }
    for (const DrawnRect& r : world.drawnRects) {
        for (const float v : {r.centreX, r.centreY, r.width, r.height}) fold.add(std::bit_cast<std::uint32_t>(v));
        for (const std::int32_t c : {r.colour.r, r.colour.g, r.colour.b, r.colour.a}) fold.add(c);
    }
    for (const DrawnMarker& m : world.drawnMarkers) {
        for (const float v : {m.position.x, m.position.y, m.position.z, m.sizeA, m.sizeB}) {
            fold.add(std::bit_cast<std::uint32_t>(v));
        }
        for (const std::int32_t c : {m.colour.r, m.colour.g, m.colour.b, m.colour.a}) fold.add(c);
    }
}

TEST(HostTranscript, AFareAndAQuitAskTheHostWhatTheyAlwaysHave) {
    SimWorld world(kSeed);
    const Vec3 start{0.0f, 20.0f, city::surfaceHeight(0.0f, 20.0f)};
    putPlayerInVehicle(world, spawnVehicle(world, start, 0.0f, sim_models::kTaxis[0], 3));
    startJobSession(world, {kSeed, kSeed + 1});

    Autopilot pilot;
    Fold fold;
    int frames = 0;
    bool quit = false;
    for (; frames < kMostFrames && !quit; ++frames) {
        beginFrame(world, kSimFrameMs);
        onFrame();
        foldFrame(fold, world);
        const bool searchingAgain = !world.payments.empty() && world.drawnTexts.size() == 3 &&
                                    world.drawnTexts[1].text == screen::kSearchHint;
        playAutopilot(pilot, world);
        if (searchingAgain) {
            world.keysDown = {keys::kQuit};  // once the search is back
            quit = true;
        }
    }
    for (int after = 0; after < 2; ++after) {  // the frame that reads Backspace, and one with the job idle
        beginFrame(world, kSimFrameMs);
        onFrame();
        foldFrame(fold, world);
    }
    endJobSession();

    ASSERT_TRUE(quit) << "no fare was paid in " << kMostFrames << " frames";
    EXPECT_EQ(world.drawnTexts.size(), 0u) << "the job has quit: nothing drawn";
    // Taken from the job before its panels kept their texts, built as now
    // (SSE2 arithmetic): 5614 frames, the same fold.
    EXPECT_EQ(frames, 5614) << "frames played";
    EXPECT_EQ(fold.value, 7404504528222524071ull) << "the host saw something else";
}

}  // namespace
