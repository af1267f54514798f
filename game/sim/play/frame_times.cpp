/*
 * Gathers frame durations in one list per screen state and turns each list into a row of figures.
 * addFrameTime fills the lists while frames are played, frameTimeRows works the figures out from
 * them, and printFrameTimes prints the rows it is given. The two helpers index straight into their
 * vector, so it must be sorted and hold at least one duration.
 */
#include "sim/play/frame_times.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

namespace {

// With no durations, middle - 1 would wrap round. For {2, 4, 6, 10} middle is 2 and the result (4
// + 6) / 2 = 5.
double median(const std::vector<double>& sorted) {
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}

// Below 100 durations the rank equals the count, so the result is the slowest frame; 200 durations
// give 19899 / 100 = 198, which is index 197.
double nearestRank99(const std::vector<double>& sorted) {
    const std::size_t rank = (sorted.size() * 99 + 99) / 100;  // ceil(0.99 n), counted from 1
    return sorted[rank - 1];
}

}  // namespace

void addFrameTime(FrameTimes& times, std::string_view state, double microseconds) {
    auto it = std::find_if(times.byState.begin(), times.byState.end(),
                           [state](const auto& entry) { return entry.first == state; });
    // Appending keeps the states in first-seen order, and insert returns a valid iterator even
    // when the vector had to move.
    if (it == times.byState.end()) it = times.byState.insert(times.byState.end(), {std::string(state), {}});
    it->second.push_back(microseconds);
}

std::vector<FrameTimeRow> frameTimeRows(const FrameTimes& times) {
    std::vector<FrameTimeRow> rows;
    for (const auto& [state, durations] : times.byState) {
        if (durations.empty()) continue;
        std::vector<double> sorted = durations;
        std::sort(sorted.begin(), sorted.end());
        const double medianUs = median(sorted);
        rows.push_back({state, static_cast<int>(sorted.size()), medianUs, nearestRank99(sorted),
                        100.0 * medianUs / kSixtyFpsFrameUs});
    }
    return rows;
}

void printFrameTimes(std::FILE* out, const std::vector<FrameTimeRow>& rows) {
    fmt::print(out, "\nTime per frame, per screen state (median as a share of a 60 fps frame, {:.1f} ms):\n",
               kSixtyFpsFrameUs / 1000.0);
    fmt::print(out, "  {:<40} {:>7} {:>11} {:>8} {:>11}\n", "state", "frames", "median us", "% frame", "99th % us");
    for (const FrameTimeRow& row : rows) {
        fmt::print(out, "  {:<40} {:>7} {:>11.1f} {:>7.2f}% {:>11.1f}\n", row.state, row.frames, row.medianUs,
                   row.medianShareOfFrame, row.p99Us);
    }
    if (rows.empty()) fmt::print(out, "  (no frame was timed)\n");
}
