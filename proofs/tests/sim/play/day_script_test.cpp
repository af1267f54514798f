// The scripted day against the natively linked job: every kind of fare, on
// the streets, told in the timeline and pictured in the draw trace, with the
// world around the taxi and the day as played.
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
#include "sim/world/frame_clock.h"
#include "sim/world/world.h"
#include "trace/draw_trace.h"

namespace {

constexpr std::uint32_t kSeed = 1;
constexpr float kLongestFrameStepMetres = 0.6f;  // 30 m/s over a 17 ms frame, at 60 fps

std::string readAll(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

std::size_t timesTold(const std::string& told, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = told.find(what); at != std::string::npos; at = told.find(what, at + 1)) ++count;
    return count;
}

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
    ASSERT_NE(taxi, 0);
    Vec3 last = findVehicle(world, taxi)->position;
    float longestStep = 0.0f;
    bool everOutOfTaxi = false;
    auto jobFrame = [&] {
        runJobFrame();
        const Vec3 now = findVehicle(world, taxi)->position;
        longestStep = std::max(longestStep, std::hypot(now.x - last.x, now.y - last.y));
        last = now;
        everOutOfTaxi |= findPed(world, world.playerPed)->vehicle != taxi;
    };
    std::FILE* timeline = std::tmpfile();
    ASSERT_NE(timeline, nullptr);
    std::stringstream trace;
    writeTraceHeader(trace, "test day");
    DayRunOptions options;
    options.timeline = timeline;
    options.trace = &trace;
    const std::uint32_t frameMs = frameMsAt(options.fps);

    const DayOutcome outcome = runDay(world, jobFrame, options);
    endJobSession();
    const std::string told = readAll(timeline);
    std::fclose(timeline);

    // Every kind of fare, and the day played to its end.
    EXPECT_TRUE(dayComplete(outcome)) << told;
    EXPECT_GE(outcome.tally.paidFares, 3);
    EXPECT_LT(longestStep, kLongestFrameStepMetres) << "the taxi jumped";
    EXPECT_FALSE(everOutOfTaxi);

    // The totals as the result panel showed them match the money paid.
    EXPECT_EQ(totalShown(outcome, "today:"), std::to_string(outcome.tally.paidFares));
    EXPECT_EQ(totalShown(outcome, "revenue:"), "$" + std::to_string(outcome.money) + ".00");
    EXPECT_NE(totalShown(outcome, "tips:"), "");

    // Each Backspace acts once, held as long as the hand holds it: one
    // dropped ride, and the job quit once, at the end.
    EXPECT_EQ(timesTold(told, "ride abandoned"), 1u) << told;
    EXPECT_EQ(timesTold(told, "job quit"), 1u) << told;

    for (const char* event : {"job started", "passenger found", "greets the driver", "driver sounds the horn",
                              "boards the taxi", "trip to ", "hint: \"Stop\"", "paid $", " + tip $", "Fare completed!",
                              "ride abandoned", "dies in the taxi", "Fare lost :(", "job quit"}) {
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
            EXPECT_NE(frame.caption, read.trace.frames[i - 1].caption) << "picture " << i;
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

    // The city once, the world in every picture and played frame.
    EXPECT_GT(read.trace.map.streets.size(), 50u);
    EXPECT_EQ(read.trace.map.areas.size(), 15u);
    EXPECT_LT(trace.str().size(), 4'000'000u) << "a day's trace stays a few megabytes";
    for (const TraceFrame& frame : read.trace.frames) {
        EXPECT_TRUE(frame.world.taxi && frame.world.clock) << frame.caption;
        EXPECT_FALSE(frame.world.peds.empty()) << frame.caption;
    }
    const std::vector<TraceFrame>& played = read.trace.played;
    ASSERT_EQ(static_cast<int>(played.size()), outcome.playedFrames);
    for (std::size_t i = 1; i < played.size(); ++i) {
        ASSERT_GT(played[i].elapsedMs, played[i - 1].elapsedMs) << i;
        ASSERT_LE(played[i].elapsedMs - played[i - 1].elapsedMs, kPlayedSparseMs + frameMs) << "a gap at " << i;
        ASSERT_TRUE(played[i].world.taxi) << i;
    }
    EXPECT_GE(played.back().elapsedMs + frameMs, outcome.elapsedMs) << "the day is played to its end";

    // Every kind of key moment is in the timeline, and the played frames
    // around each are every frame.
    std::set<TraceEventKind> kinds;
    for (const TraceEvent& event : read.trace.events) {
        kinds.insert(event.kind);
        if (!isKeyMoment(event.kind)) continue;
        const auto around = std::count_if(played.begin(), played.end(), [&](const TraceFrame& frame) {
            return frame.elapsedMs + kKeyMomentLeadMs >= event.elapsedMs &&
                   frame.elapsedMs <= event.elapsedMs + kKeyMomentTailMs;
        });
        const std::uint32_t from = event.elapsedMs - std::min(event.elapsedMs, kKeyMomentLeadMs);
        const std::uint32_t to = std::min(event.elapsedMs + kKeyMomentTailMs, outcome.elapsedMs);  // the day ends
        EXPECT_GE(around, static_cast<long>((to - from) / frameMs) - 2) << event.text;
    }
    for (const TraceEventKind kind :
         {TraceEventKind::found, TraceEventKind::greeting, TraceEventKind::horn, TraceEventKind::boarding,
          TraceEventKind::payment, TraceEventKind::death, TraceEventKind::abandon, TraceEventKind::quit}) {
        EXPECT_TRUE(kinds.contains(kind)) << "no " << eventKindName(kind) << " in the timeline";
    }

    // The played day shows the passenger marked with a route, the
    // destination with a route, a passenger boarding, and the one who died
    // on the back seat.
    auto anyPlayed = [&](auto shows) { return std::any_of(played.begin(), played.end(), shows); };
    EXPECT_TRUE(anyPlayed([](const TraceFrame& frame) {
        return std::any_of(frame.world.markers.begin(), frame.world.markers.end(),
                           [](const TraceMarker& marker) { return marker.route && marker.ped != 0; });
    }));
    EXPECT_TRUE(anyPlayed([](const TraceFrame& frame) {
        return std::any_of(frame.world.markers.begin(), frame.world.markers.end(),
                           [](const TraceMarker& marker) { return marker.route && marker.ped == 0; });
    }));
    auto anyPed = [&](auto is) {
        return anyPlayed([&](const TraceFrame& frame) {
            return std::any_of(frame.world.peds.begin(), frame.world.peds.end(), is);
        });
    };
    EXPECT_TRUE(anyPed([](const TracePed& ped) { return ped.state == TracePedState::boarding; }));
    EXPECT_TRUE(anyPed([](const TracePed& ped) { return ped.state == TracePedState::seated && ped.seat >= 0; }));
    EXPECT_TRUE(anyPed([](const TracePed& ped) { return ped.state == TracePedState::dead && ped.seat >= 0; }));
}

// The day at the slowest rate, with hitches: every kind of fare, and each
// Backspace the driver holds acts once.
TEST(ScriptedDay, PlaysEveryKindOfFareAtTwentyFramesASecondWithHitches) {
    SimWorld world(kSeed);
    setUpDay(world);
    startJobSession(world, {kSeed, kSeed + 1});
    std::FILE* timeline = std::tmpfile();
    ASSERT_NE(timeline, nullptr);
    DayRunOptions options;
    options.fps = 20;
    options.hitches = true;
    options.timeline = timeline;
    const DayOutcome outcome = runDay(world, runJobFrame, options);
    endJobSession();
    const std::string told = readAll(timeline);
    std::fclose(timeline);

    EXPECT_TRUE(dayComplete(outcome)) << told;
    EXPECT_EQ(timesTold(told, "ride abandoned"), 1u) << told;
    EXPECT_EQ(timesTold(told, "job quit"), 1u) << told;
    EXPECT_GT(outcome.longestFrameMs, frameMsAt(20)) << "a hitch";
}

}  // namespace
