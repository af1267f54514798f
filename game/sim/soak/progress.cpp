/*
 * Reports a long run's progress on stderr, either as one live line limited by time or as log lines
 * limited by percentage. The choice is made once at the start, and the later calls follow it.
 */
#include "sim/soak/progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <fmt/format.h>

namespace {
constexpr std::chrono::milliseconds kLiveRefresh{200};
constexpr std::uint64_t kLoggedPercentStep = 5;

std::string minutesAndSeconds(double seconds) {
    // Rounds to whole seconds before splitting, so 59.6 gives "1 min 00 s" and not "60 s".
    const auto whole = static_cast<long long>(seconds + 0.5);
    return whole >= 60 ? fmt::format("{} min {:02} s", whole / 60, whole % 60) : fmt::format("{} s", whole);
}
}  // namespace

Progress startProgress(std::string_view what, std::uint64_t total) {
    Progress progress;
    // Only a view is kept, so the caller's text must outlive the Progress.
    progress.what = what;
    progress.total = total;
    progress.live = isatty(fileno(stderr)) != 0;
    progress.started = std::chrono::steady_clock::now();
    progress.lastShown = progress.started;
    progress.nextLoggedPercent = kLoggedPercentStep;
    return progress;
}

void showProgress(Progress& progress, std::uint64_t done, std::string_view detail) {
    const auto now = std::chrono::steady_clock::now();
    // A total of 0 counts as complete, which avoids dividing by zero.
    const std::uint64_t percent = progress.total == 0 ? 100 : done * 100 / progress.total;
    if (progress.live) {
        // The final state is shown even within the refresh interval.
        if (now - progress.lastShown < kLiveRefresh && done < progress.total) return;
    } else if (percent < progress.nextLoggedPercent) {
        return;
    }
    progress.lastShown = now;
    while (progress.nextLoggedPercent <= percent) progress.nextLoggedPercent += kLoggedPercentStep;

    const double seconds = std::chrono::duration<double>(now - progress.started).count();
    const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    // The subtraction is unsigned, so it is reached only while done is below the total.
    const std::string left = done >= progress.total ? "done in " + minutesAndSeconds(seconds)
                             : rate > 0.0 ? minutesAndSeconds(static_cast<double>(progress.total - done) / rate) + " left"
                                          : "";
    const std::string line = fmt::format("{}/{} {} ({}%), {}, {:.1f} {}/s, {}", done, progress.total, progress.what,
                                         percent, detail, rate, progress.what, left);
    if (progress.live) {
        fmt::print(stderr, "\r\033[K{}", line);
    } else {
        fmt::print(stderr, "{}\n", line);
    }
    std::fflush(stderr);
}

void endProgress(const Progress& progress) {
    if (progress.live) std::fputs("\r\033[K", stderr);
}
