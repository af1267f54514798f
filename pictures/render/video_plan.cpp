/*
 * Divides a span of game time into consecutive stretches, each with its own speed, and maps video
 * frames back onto them. planVideo keeps the surroundings of key moments slow and fits the rest
 * into the video time left; gameTimeAt and speedAt then look a frame up in the finished plan.
 * captionAt and shortestPaidFare work on the event list alone, without a plan.
 */
#include "render/video_plan.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFareLeadMs = 1000.0;  // before the passenger is found
constexpr double kFareTailMs = 4000.0;  // after the payment: the result panel

struct Interval {
    double from = 0.0;
    double to = 0.0;
};

// The key moments' stretches within [from, to], merged where they overlap.
std::vector<Interval> keyStretches(const std::vector<TraceEvent>& events, double from, double to) {
    std::vector<Interval> stretches;
    for (const TraceEvent& event : events) {
        if (!isKeyMoment(event.kind)) continue;
        const double begin = std::max(from, event.elapsedMs - static_cast<double>(kKeyMomentLeadMs));
        const double end = std::min(to, event.elapsedMs + static_cast<double>(kKeyMomentTailMs));
        // An event whose surroundings lie wholly outside the range ends up with begin at or past
        // end and is dropped.
        if (begin < end) stretches.push_back({begin, end});
    }
    std::sort(stretches.begin(), stretches.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
    std::vector<Interval> merged;
    for (const Interval& stretch : stretches) {
        // Sorting by start makes it enough to compare with the last merged stretch. The max
        // matters when the new one lies inside it: 0-9 followed by 2-5 must stay 0-9.
        if (!merged.empty() && stretch.from <= merged.back().to) {
            merged.back().to = std::max(merged.back().to, stretch.to);
        } else {
            merged.push_back(stretch);
        }
    }
    return merged;
}

double videoMs(const VideoStretch& stretch) { return (stretch.toMs - stretch.fromMs) / stretch.speed; }

// The stretch a video time falls in, and the video time at its start.
std::pair<const VideoStretch*, double> stretchAt(const VideoPlan& plan, int frame) {
    const double at = frame * 1000.0 / plan.fps;
    double start = 0.0;
    for (const VideoStretch& stretch : plan.stretches) {
        const double length = videoMs(stretch);
        // The last stretch takes any frame beyond the total, which rounding of the frame count can
        // produce; gameTimeAt then clamps to its end.
        if (at < start + length || &stretch == &plan.stretches.back()) return {&stretch, start};
        start += length;
    }
    return {nullptr, 0.0};
}

}  // namespace

VideoPlan planVideo(const std::vector<TraceEvent>& events, double fromMs, double toMs, double seconds, int fps) {
    VideoPlan plan;
    plan.fps = fps;
    const double span = std::max(toMs - fromMs, 0.0);
    const double target = seconds * 1000.0;
    // An empty span leaves no stretches and a frame count of 0; gameTimeAt answers 0 for such a
    // plan and speedAt 1.
    if (span == 0.0) return plan;
    if (span <= target) {
        plan.stretches.push_back({fromMs, toMs, 1.0});
    } else {
        const std::vector<Interval> slow = keyStretches(events, fromMs, toMs);
        double slowTotal = 0.0;
        for (const Interval& stretch : slow) slowTotal += stretch.to - stretch.from;
        const double fastTotal = span - slowTotal;
        // For a 10 s video of a 100 s span with 16 s of key stretches: slowSpeed is 16000 / 8000 =
        // 2, so they fill 8 s, and the other 84 s must fit in 2 s at fastSpeed 42.
        double slowSpeed = std::max(1.0, slowTotal / (kKeyMomentsShare * target));
        double fastSpeed = fastTotal / (target - slowTotal / slowSpeed);
        // With 11 s of key stretches in a 12 s span and a 10 s target, slowSpeed would be 1.375
        // and fastSpeed 0.5, slower than the key moments; both become 1.2 instead.
        if (fastTotal <= 0.0 || fastSpeed < slowSpeed) slowSpeed = fastSpeed = span / target;  // all alike
        double at = fromMs;
        for (const Interval& stretch : slow) {
            if (stretch.from > at) plan.stretches.push_back({at, stretch.from, fastSpeed});
            plan.stretches.push_back({stretch.from, stretch.to, slowSpeed});
            at = stretch.to;
        }
        if (at < toMs) plan.stretches.push_back({at, toMs, fastSpeed});
    }
    double total = 0.0;
    for (const VideoStretch& stretch : plan.stretches) total += videoMs(stretch);
    plan.frameCount = std::max(1, static_cast<int>(std::lround(total * fps / 1000.0)));
    return plan;
}

double gameTimeAt(const VideoPlan& plan, int frame) {
    const auto [stretch, start] = stretchAt(plan, frame);
    if (stretch == nullptr) return 0.0;
    const double at = frame * 1000.0 / plan.fps;
    return std::min(stretch->toMs, stretch->fromMs + (at - start) * stretch->speed);
}

double speedAt(const VideoPlan& plan, int frame) {
    const auto [stretch, start] = stretchAt(plan, frame);
    return stretch == nullptr ? 1.0 : stretch->speed;
}

std::vector<TraceEvent> captionAt(const std::vector<TraceEvent>& events, double ms, std::size_t most) {
    std::vector<TraceEvent> lines;
    for (const TraceEvent& event : events) {
        if (isKeyMoment(event.kind) && event.elapsedMs <= ms && ms <= event.elapsedMs + double{kKeyMomentTailMs}) {
            lines.push_back(event);
        }
    }
    // Erasing from the front keeps the latest lines, as the events are taken in list order.
    if (lines.size() > most) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(most));
    return lines;
}

std::optional<GameSpan> shortestPaidFare(const std::vector<TraceEvent>& events, double dayFromMs, double dayToMs) {
    std::optional<GameSpan> shortest;
    bool found = false;  // a passenger was found since the last payment
    double foundMs = 0.0;
    for (const TraceEvent& event : events) {
        if (event.kind == TraceEventKind::found) {
            // A later find before any payment replaces the earlier one, so a fare is measured from
            // the last passenger found.
            found = true;
            foundMs = event.elapsedMs;
        }
        if (event.kind != TraceEventKind::payment || !found) continue;
        const GameSpan fare{std::max(dayFromMs, foundMs - kFareLeadMs),
                            std::min(dayToMs, event.elapsedMs + kFareTailMs)};
        // Lengths are compared after clamping to the day, and an equally short later fare does not
        // replace the earlier one.
        if (!shortest || fare.toMs - fare.fromMs < shortest->toMs - shortest->fromMs) shortest = fare;
        found = false;
    }
    return shortest;
}
