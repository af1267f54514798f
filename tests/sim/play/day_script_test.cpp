// The scripted day against the natively linked job: every kind of fare, on
// the streets, told in the timeline and pictured in the draw trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "sim/play/day_run.h"
#include "sim/play/day_script.h"
#include "sim/session/job_session.h"
#include "sim/world/world.h"
#include "taxi/tick.h"
#include "trace/draw_trace.h"

namespace {

constexpr std::uint32_t kSeed = 1;
// 30 m/s for 0.033 s is 0.99 m, so ordinary driving at that speed stays just below the limit.
constexpr float kLongestFrameStepMetres = 1.0f;  // 30 m/s over a 33 ms frame

std::string readAll(std::FILE* file) {
    std::string text;
    // The stream stands at its end after the writing, and C also requires a repositioning before a
    // switch from writing to reading.
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

// Gives the first value under the label, or an empty string if the label was not shown; the check
// on "tips:" relies on that to fail when the line is absent.
std::string totalShown(const DayOutcome& outcome, const std::string& label) {
    for (const auto& [shownLabel, value] : outcome.totals) {
        if (shownLabel == label) return value;
    }
    return {};
}

TEST(ScriptedDay, PlaysEveryKindOfFareDrivingAlongAndTellsAndPicturesIt) {
    SimWorld world(kSeed);
    setUpDay(world);
    startJobSession(world, {kSeed, kSeed + 1});

    const VehicleHandle taxi = findPed(world, world.playerPed)->vehicle;
    // The player must already sit in a vehicle here. A zero handle stops the test before the
    // position is read through it.
    ASSERT_NE(taxi, 0);
    Vec3 last = findVehicle(world, taxi)->position;
    float longestStep = 0.0f;
    bool everOutOfTaxi = false;
    // Wraps the job's tick so that the taxi is measured after each call. The step is taken in x
    // and y only, so a change of height does not count, and the longest one is kept for a single
    // check after the day. The |= remembers even one frame out of the taxi, though the player may
    // be back in it later.
    auto jobFrame = [&] {
        onFrame();
        const Vec3 now = findVehicle(world, taxi)->position;
        longestStep = std::max(longestStep, std::hypot(now.x - last.x, now.y - last.y));
        last = now;
        everOutOfTaxi |= findPed(world, world.playerPed)->vehicle != taxi;
    };
    std::FILE* timeline = std::tmpfile();
    ASSERT_NE(timeline, nullptr);
    std::stringstream trace;
    // The header goes in before the day runs, because readTrace later reads this same stream from
    // its start.
    writeTraceHeader(trace, "test day");
    DayRunOptions options;
    options.timeline = timeline;
    options.trace = &trace;

    const DayOutcome outcome = runDay(world, jobFrame, options);
    endJobSession();
    // The text is copied out before fclose, which deletes a temporary file; the failure messages
    // below still need it.
    const std::string told = readAll(timeline);
    std::fclose(timeline);

    // Every kind of fare, and the day played to its end.
    EXPECT_TRUE(dayComplete(outcome)) << told;
    EXPECT_GE(outcome.tally.paidFares, 3);
    EXPECT_LT(longestStep, kLongestFrameStepMetres) << "the taxi jumped";
    EXPECT_FALSE(everOutOfTaxi);

    // The totals as the result panel showed them match the money paid.
    EXPECT_EQ(totalShown(outcome, "today:"), std::to_string(outcome.tally.paidFares));
    // The money is a whole number and the panel adds the cents: 57 must be shown as "$57.00".
    EXPECT_EQ(totalShown(outcome, "revenue:"), "$" + std::to_string(outcome.money) + ".00");
    EXPECT_NE(totalShown(outcome, "tips:"), "");

    // Each fragment may stand anywhere in the timeline; their order is not checked.
    for (const char* event : {"job started", "passenger found", "greets the driver", "boards the taxi", "trip to ",
                              "hint: \"Stop\"", "paid $", " + tip $", "Fare completed!", "ride abandoned",
                              "dies in the taxi", "Fare lost :(", "job quit"}) {
        EXPECT_NE(told.find(event), std::string::npos) << "the timeline never tells '" << event << "':\n" << told;
    }

    // One picture per screen state, each the state's last frame: it shows
    // the state's own line (the idle screen shows nothing).
    const TraceReadResult read = readTrace(trace);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(static_cast<int>(read.trace.frames.size()), outcome.statePictures);
    std::set<std::string> captions;
    for (std::size_t i = 0; i < read.trace.frames.size(); ++i) {
        const TraceFrame& frame = read.trace.frames[i];
        captions.insert(frame.caption);
        if (i > 0) {
            // Only neighbours must differ, since a state such as the search can come back later in
            // the day.
            EXPECT_NE(frame.caption, read.trace.frames[i - 1].caption) << "picture " << i;
            // The pictures follow each other without gap or overlap: one at 1000 ms that lasts 500
            // ms puts the next at 1500 ms.
            EXPECT_EQ(frame.elapsedMs, read.trace.frames[i - 1].elapsedMs + read.trace.frames[i - 1].durationMs);
        }
        const bool showsCaption = std::any_of(frame.texts.begin(), frame.texts.end(),
                                              [&](const TraceText& text) { return text.text == frame.caption; });
        EXPECT_TRUE(frame.caption == "job idle: no panel" ? frame.texts.empty() : showsCaption) << frame.caption;
    }
    for (const char* state : {"job idle: no panel", "Looking for passengers", "Pick up the passenger",
                              "Sound the horn", "Wait...", "Go to destination", "Stop", "Fare completed!",
                              "Fare lost :("}) {
        EXPECT_TRUE(captions.contains(state)) << "no picture of '" << state << "'";
    }
}

}  // namespace
