/*
 * Collects timings from a running game and prints a summary of them. A key press passes through
 * three stages: it waits until a frame is played with its key, then until that frame is on screen,
 * and ends as a delay in milliseconds. The calls therefore have to come in the order notePress,
 * noteFramePlayed, noteFrameShown. printFigures only reads what was collected.
 */
#include "play/play_figures.h"

#include <algorithm>
#include <cmath>

#include "play/frame_clock.h"

void notePress(PlayFigures& figures, std::int32_t code, std::uint64_t pressedMs) {
    figures.waiting.emplace_back(code, pressedMs);
}

void noteFramePlayed(PlayFigures& figures, const std::vector<std::int32_t>& keys) {
    ++figures.framesPlayed;
    // A press whose key isn't among this frame's keys stays waiting for a later frame. Two waiting
    // presses of the same key both move on with one frame.
    std::erase_if(figures.waiting, [&](const auto& press) {
        if (std::find(keys.begin(), keys.end(), press.first) == keys.end()) return false;
        figures.played.push_back(press);
        return true;
    });
}

void noteFrameShown(PlayFigures& figures, double shownAt, std::uint64_t shownMs) {
    figures.shownAt.push_back(shownAt);
    // Several frames may have been played since the last one shown; the presses of all of them are
    // timed to this one.
    for (const auto& [code, pressedMs] : figures.played) {
        // The times are unsigned: a press at 105 with a frame shown at 100 counts as 0 instead of
        // wrapping round to a huge delay.
        figures.keyDelays.push_back(static_cast<double>(shownMs - std::min(pressedMs, shownMs)));
    }
    figures.played.clear();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // With 4 values, a fraction of 0.5 gives rank 2, the second smallest, and 1.0 gives the
    // largest. The clamp lifts rank 0, from a fraction of 0, to the first value.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void printFigures(std::FILE* out, const PlayFigures& figures) {
    std::vector<double> intervals;
    for (std::size_t i = 1; i < figures.shownAt.size(); ++i) {
        intervals.push_back((figures.shownAt[i] - figures.shownAt[i - 1]) * 1000.0);
    }
    // Only the divisor falls back to 1 when no time was recorded; the line still prints the
    // seconds as they are.
    const double seconds = figures.seconds > 0.0 ? figures.seconds : 1.0;
    std::fprintf(out, "voruvoz-play bench: %.1f s, %llu frames played (%.1f per second), %zu drawn: %.1f fps sustained\n",
                 figures.seconds, static_cast<unsigned long long>(figures.framesPlayed),
                 static_cast<double>(figures.framesPlayed) / seconds, figures.shownAt.size(),
                 static_cast<double>(figures.shownAt.size()) / seconds);
    std::fprintf(out, "  between frames shown: median %.1f ms, 99th percentile %.1f ms, longest %.1f ms\n",
                 percentile(intervals, 0.5), percentile(intervals, 0.99), percentile(intervals, 1.0));
    // For the figures kept in seconds. The intervals and keyDelays are already in milliseconds and
    // go to percentile directly.
    auto ms = [](const std::vector<double>& values, double fraction) { return percentile(values, fraction) * 1000.0; };
    std::fprintf(out,
                 "  per frame, median (99th percentile): the game's answer %.2f ms (%.2f), drawing %.2f ms (%.2f), "
                 "showing %.2f ms (%.2f)\n",
                 ms(figures.roundTrips, 0.5), ms(figures.roundTrips, 0.99), ms(figures.drawing, 0.5),
                 ms(figures.drawing, 0.99), ms(figures.showing, 0.5), ms(figures.showing, 0.99));
    const double frameMs = kFramePeriodSeconds * 1000.0;
    std::fprintf(out, "  key to frame on screen: %zu presses, median %.0f ms, 95th percentile %.0f ms, longest %.0f ms (%.2f frames of %.1f ms)\n",
                 figures.keyDelays.size(), percentile(figures.keyDelays, 0.5), percentile(figures.keyDelays, 0.95),
                 percentile(figures.keyDelays, 1.0), percentile(figures.keyDelays, 1.0) / frameMs, frameMs);
}
