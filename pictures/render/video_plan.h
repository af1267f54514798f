#pragma once
// How a video shows a stretch of the day: the stretches around the key
// moments (kKeyMomentLeadMs before to kKeyMomentTailMs after) at real time,
// the rest sped up evenly, so that the whole lasts about the time asked.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trace/draw_trace.h"

struct VideoStretch {
    double fromMs = 0.0;  // game time
    double toMs = 0.0;
    double speed = 1.0;  // game time per video time
};

struct VideoPlan {
    std::vector<VideoStretch> stretches;  // one after the other
    int fps = 30;
    int frameCount = 0;
};

// Key moments showing in real time may take at most this share of the video;
// when they would take more, they are sped up alike.
inline constexpr double kKeyMomentsShare = 0.8;

// A plan for the game time [fromMs, toMs] lasting about `seconds`. A stretch
// shorter than that plays at real time.
VideoPlan planVideo(const std::vector<TraceEvent>& events, double fromMs, double toMs, double seconds, int fps);

// The game time video frame `frame` shows, and how fast the game runs there.
double gameTimeAt(const VideoPlan& plan, int frame);
double speedAt(const VideoPlan& plan, int frame);

// The key moments a caption tells at game time `ms`: those at most
// kKeyMomentTailMs before it, the latest `most` of them, in order.
std::vector<TraceEvent> captionAt(const std::vector<TraceEvent>& events, double ms, std::size_t most);

// One whole paid fare, for a preview: from a little before the passenger was
// found to a little after the payment, the shortest of the day's paid fares.
struct GameSpan {
    double fromMs = 0.0;
    double toMs = 0.0;
};
std::optional<GameSpan> shortestPaidFare(const std::vector<TraceEvent>& events, double dayFromMs, double dayToMs);
