// One fare of a chaos run as a draw trace: that fare's frames only, timed
// from its first, with the violations the checks found in it on its timeline.
#include <algorithm>
#include <sstream>

#include "sim/soak/fare_trace.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

// Plays a few scripted frames, each naming the fare the checks follow and the hint on screen, and
// writes the trace of one chosen fare to a string stream. Reading that stream back shows which
// frames, captions and events were kept. A trace must be started before the first frame of its
// fare and finished before it is read.
class FareTraceTest : public SimHostTest {
protected:
    ChaosRun run;
    FareTrace trace;
    std::stringstream out;

    void SetUp() override {
        SimHostTest::SetUp();
        run.pilot.taxi = spawnVehicle(world, {0.0f, 20.0f, 0.0f}, 0.0f, sim_models::kTaxis[0], 3);
        putPlayerInVehicle(world, run.pilot.taxi);
    }
    // A frame of 400 ms in which the checks follow `fare`, showing `hint`
    // under the job's title.
    void frame(std::uint32_t fare, const char* hint) {
        beginFrame(world, 400);
        // The title comes first and the hint second, as the job draws them; the hint is what the
        // trace turns into a caption.
        world.drawnTexts = {{"Revi Voruvoz"}, {hint}};
        // Set before the frame is traced, because this number decides whether the frame belongs to
        // the recorded fare.
        run.checks.faresBegun = fare;
        traceChaosFrame(trace, run, world);
    }
    void violation(std::uint32_t fare, const char* what) { run.checks.violations.push_back({0, fare, what}); }
};

TEST_F(FareTraceTest, RecordsItsFareFromTheFirstFrameToTheNextFaresWithItsViolations) {
    startFareTrace(trace, out, 2, "seed 7, fare 2");
    frame(1, "Go to destination");
    violation(1, "$40 paid where the rules allow $0 to $20 (the fare before)");
    frame(1, "Looking for passengers");
    frame(2, "Pick up the passenger");
    frame(2, "Sound the horn");
    violation(2, "$9 paid where the rules allow $0 to $5 (fare $3.55 for 1 carried) (in force: repeat-ped)");
    frame(2, "Sound the horn");
    frame(3, "Pick up the passenger");
    // The first frame of fare 3 closes the recording, so the frame after it must add nothing.
    EXPECT_TRUE(trace.over);
    frame(3, "Sound the horn");
    finishFareTrace(trace);

    const TraceReadResult read = readTrace(out);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.trace.title, "seed 7, fare 2");
    EXPECT_FALSE(read.trace.map.streets.empty());
    std::vector<std::uint32_t> played;
    for (const TraceFrame& f : read.trace.played) played.push_back(f.elapsedMs);
    // Fare 2 had three frames of 400 ms. Its first counts as 0 although two frames of fare 1 went
    // before.
    EXPECT_EQ(played, (std::vector<std::uint32_t>{0, 400, 800}));
    // Three frames were played but two are drawn, as the hint does not change in the third. The
    // second drawing starts at 400 and lasts to 800.
    ASSERT_EQ(read.trace.frames.size(), 2u);
    EXPECT_EQ(read.trace.frames[0].caption, "Pick up the passenger");
    EXPECT_EQ(read.trace.frames[0].durationMs, 400u);
    EXPECT_EQ(read.trace.frames[1].caption, "Sound the horn");
    EXPECT_EQ(read.trace.frames[1].elapsedMs, 400u);
    EXPECT_EQ(read.trace.frames[1].durationMs, 400u);
    std::vector<TraceEvent> violations;
    // The events hold hints as well, so the violations are picked out first.
    std::copy_if(read.trace.events.begin(), read.trace.events.end(), std::back_inserter(violations),
                 [](const TraceEvent& e) { return e.kind == TraceEventKind::violation; });
    // It was found after the frame at 400 and is written with the next one, at 800. The faults in
    // force are cut from the text, the fare in brackets stays, and the violation of fare 1 is
    // absent.
    EXPECT_EQ(violations, (std::vector<TraceEvent>{
                              {800, TraceEventKind::violation,
                               "violation: $9 paid where the rules allow $0 to $5 (fare $3.55 for 1 carried)"}}));
    EXPECT_EQ(read.trace.events.front().elapsedMs, 0u) << "the hint of the fare's first frame";
}

TEST_F(FareTraceTest, AFareThatNeverBeganLeavesTheMapOnly) {
    startFareTrace(trace, out, 4, "seed 7, fare 4");
    frame(1, "Go to destination");
    frame(3, "Sound the horn");
    // Finishing without a single recorded frame must still leave a trace that can be read.
    finishFareTrace(trace);
    EXPECT_FALSE(trace.recording);
    const TraceReadResult read = readTrace(out);
    ASSERT_EQ(read.error, "");
    EXPECT_TRUE(read.trace.played.empty());
    EXPECT_TRUE(read.trace.frames.empty());
    EXPECT_TRUE(read.trace.events.empty());
}

}  // namespace
