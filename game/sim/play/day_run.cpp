/*
 * Runs the day as a loop in which the world steps, the job draws its frame, and that drawing is
 * narrated, timed and traced before the day script reacts to it. The script's input therefore
 * reaches the job one frame later. The loop ends when the script reports the day over or the game
 * time runs out. The outcome gathers the counts, tally and totals, which dayComplete judges and
 * printDayEnd prints.
 */
#include "sim/play/day_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <string_view>

#include <fmt/format.h>

#include "sim/play/narrator.h"
#include "sim/play/screen_text.h"
#include "sim/play/trace_recorder.h"
#include "viewer/clock_text.h"
#include "trace/draw_trace.h"

namespace {

constexpr std::uint32_t kProgressEveryMs = 30000;  // of game time, during a ride
// A timed day begins with the player sitting in the taxi this many frames
// before pressing the start key, so that the idle frame is timed over more
// than the few frames a day otherwise spends idle.
constexpr int kTimedIdleFrames = 600;

// A line of the timeline, printed and kept in the trace.
void tell(const DayRunOptions& options, std::uint32_t ms, std::string_view text,
          TraceEventKind kind = TraceEventKind::note) {
    // The trace comes before the timeline check, so an event is kept even when nothing is printed.
    if (options.trace != nullptr) writeTraceEvent(*options.trace, {ms, kind, std::string(text)});
    if (options.timeline == nullptr) return;
    fmt::print(options.timeline, "{:>9}  {}\n", clockText(ms), text);
    std::fflush(options.timeline);
}

// Metres from the taxi to the destination's route blip, when there is one.
std::optional<float> metresToGo(const SimWorld& world, VehicleHandle taxi) {
    // A straight line in x and y, not the way along the streets. A missing taxi or destination
    // blip gives no value.
    const SimVehicle* vehicle = nullptr;
    if (const auto it = world.vehicles.find(taxi); it != world.vehicles.end()) vehicle = &it->second;
    for (const auto& [handle, blip] : world.blips) {
        if (vehicle != nullptr && blip.route && blip.ped == 0) {
            return std::hypot(blip.position.x - vehicle->position.x, blip.position.y - vehicle->position.y);
        }
    }
    return std::nullopt;
}

}  // namespace

DayOutcome runDay(SimWorld& world, const std::function<void()>& jobFrame, const DayRunOptions& options) {
    DayOutcome outcome;
    DayScript script;
    script.pilot.hands = makeHands(options.seed);
    FrameClock clock = makeFrameClock(options.fps, options.hitches, options.seed);
    Narrator narrator;
    narrator.tellChatter = false;
    if (const auto me = world.peds.find(world.playerPed); me != world.peds.end()) narrator.taxi = me->second.vehicle;
    TraceRecorder recorder;
    std::uint32_t nextProgressMs = kProgressEveryMs;
    if (options.trace != nullptr) startTraceRecording(recorder, *options.trace);

    // Summed in 64 bits, so a limit close to the 32-bit maximum can still be reached instead of
    // the sum wrapping round below it.
    std::uint64_t gameMs = 0;
    // frames is the number of the frame being played. A day that ends in frame 100 breaks out with
    // 100; one that runs out of time after frame 100 leaves with 101, which is corrected after the
    // loop.
    for (outcome.frames = 1; gameMs < options.mostGameMs; ++outcome.frames) {
        const std::uint32_t frameMs = nextFrameMs(clock);
        gameMs += frameMs;
        outcome.longestFrameMs = std::max(outcome.longestFrameMs, frameMs);
        beginFrame(world, frameMs);
        // The clock encloses only the job's frame; stepping the world and narrating stay out of
        // the measured time.
        const auto jobStarted = std::chrono::steady_clock::now();
        jobFrame();
        const std::chrono::duration<double, std::micro> jobTook = std::chrono::steady_clock::now() - jobStarted;
        bool keyMoment = false;
        for (const NarratedEvent& event : narrateFrame(narrator, world)) {
            tell(options, event.elapsedMs, event.text, event.kind);
            keyMoment |= isKeyMoment(event.kind);
        }
        const std::uint32_t now = narrator.elapsedMs;
        const auto state = screenState(world);
        if (options.timeFrames) {
            addFrameTime(outcome.frameTimes, state ? std::string_view(*state) : kEventFrames, jobTook.count());
        }
        if (options.trace != nullptr) recordTraceFrame(recorder, world, narrator.taxi, now, state, keyMoment);
        // Rebuilt on every frame that shows the totals, so the last showing is what remains. A
        // label without a value is left out.
        if (showsText(world, screen::kTotalsLabels[0])) {
            outcome.totals.clear();
            for (const std::string_view label : screen::kTotalsLabels) {
                const std::string value = textAfter(world, label, screen::kResultLabelX);
                if (!value.empty()) outcome.totals.emplace_back(label, value);
            }
        }
        // Outside a ride the due time keeps moving ahead, so the first progress line comes about
        // 30 seconds into a ride: if the last frame without a ride hint was at 100000 ms, it is
        // due from 130000 ms. Later lines count from the frame that printed, so a long frame does
        // not cause a burst of them.
        if (!showsAny(world, screen::kRideHints)) {
            nextProgressMs = now + kProgressEveryMs;
        } else if (now >= nextProgressMs) {
            nextProgressMs = now + kProgressEveryMs;
            const auto toGo = metresToGo(world, narrator.taxi);
            tell(options, now, fmt::format("... on the way: meter {}{}", textAfter(world, screen::kFareLabel, screen::kPanelLabelX),
                                           toGo ? fmt::format(", {:.0f} m to go", *toGo) : ""));
        }

        // The first 600 frames of a timed day skip the script, so no key is pressed. They are
        // still narrated and timed, and their game time counts towards the limit.
        if (options.timeFrames && outcome.frames <= kTimedIdleFrames) continue;
        for (const std::string& action : playDay(script, world)) tell(options, now, action);
        if (script.step == DayStep::over) {
            outcome.over = true;
            break;
        }
    }
    outcome.elapsedMs = narrator.elapsedMs;
    if (options.trace != nullptr) finishTraceRecording(recorder, outcome.elapsedMs);
    outcome.statePictures = recorder.statePictures;
    outcome.playedFrames = recorder.played.written;
    outcome.tally = script.tally;
    outcome.money = world.money;
    if (!outcome.over) --outcome.frames;  // the loop counted one past the last
    return outcome;
}

// Being over is not enough: earning also ends at the script's highest number of paid fares, so a
// day can finish without a tip or a companion.
bool dayComplete(const DayOutcome& outcome) {
    const DayTally& tally = outcome.tally;
    return outcome.over && tally.paidWithTip && tally.paidWithCompanion && tally.lost && tally.abandoned && tally.quit;
}

// Totals that were never shown get a line saying so, and a kind of fare not seen prints as NO in
// capitals to stand out. The frame times follow only if some were recorded.
void printDayEnd(std::FILE* out, const DayOutcome& outcome) {
    const DayTally& tally = outcome.tally;
    fmt::print(out, "\nThe day's totals, as the result panel shows them:\n");
    for (const auto& [label, value] : outcome.totals) fmt::print(out, "  {:<12} {}\n", label, value);
    if (outcome.totals.empty()) fmt::print(out, "  (the result panel was never shown)\n");
    auto seen = [](bool yes) { return yes ? "yes" : "NO"; };
    fmt::print(out,
               "Fares: {} paid (with a tip: {}, with a companion: {}); lost: {}; ride abandoned: {}; job quit: {}\n",
               tally.paidFares, seen(tally.paidWithTip), seen(tally.paidWithCompanion), seen(tally.lost),
               seen(tally.abandoned), seen(tally.quit));
    fmt::print(out, "Played {} frames, {} of game time; the player's money: ${}\n", outcome.frames,
               clockText(outcome.elapsedMs), outcome.money);
    if (!outcome.frameTimes.byState.empty()) printFrameTimes(out, frameTimeRows(outcome.frameTimes));
}
