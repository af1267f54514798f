#pragma once
// A video of played frames, sped up between the key moments (video_plan.h),
// each frame the game screen (screen_picture.h) with the game time, the
// speed and the key moments' timeline lines over it, piped into ffmpeg.
#include <cstdio>
#include <string>

#include "trace/draw_trace.h"
#include "render/city_scene.h"
#include "render/screen_size.h"
#include "render/video_plan.h"

enum class VideoFormat {
    h264,     // an MP4 file
    gifLoop   // an animated GIF that loops, with one palette for all its frames
};

struct VideoJob {
    std::string path;
    VideoFormat format = VideoFormat::h264;
    ScreenSize size;    // of the video; the screen is drawn at kVideoScreen and scaled to it
    int fps = 30;
    double seconds = 90.0;  // about how long it lasts
    GameSpan span;          // the game time it shows
};

// The screen a video shows, scaled to the video's size.
inline constexpr ScreenSize kVideoScreen{1280, 720};

struct VideoOutcome {
    int frames = 0;             // written to ffmpeg
    double videoSeconds = 0.0;  // frames / fps
    double tookSeconds = 0.0;   // drawing and encoding
    std::string error;          // empty when the video was written
};

// Writes the video; a progress line goes to `progress` (null: none).
VideoOutcome writeVideo(const DrawTrace& trace, const CityScene& city, const VideoJob& job, std::FILE* progress);

// The game time the trace's played frames span.
GameSpan playedSpan(const DrawTrace& trace);
