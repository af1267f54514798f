#pragma once
// The HUD's view of the job. Panels read positions and values only through
// `mission` and its hudBindings, so the job decides what the screen shows.
#include <string_view>

struct MissionState;

struct HudView {
    MissionState& mission;
    float textScale;  // title, main hint, meter and result lines
    float hintScale;  // the quit hint

    explicit HudView(MissionState& record) : mission(record), textScale(0.3f), hintScale(0.25f) {}

    // Title line over the dark panel box (top left).
    void drawTitle() const;
    // The main hint line, in yellow.
    void drawHint(std::string_view text) const;
    // The grey "[backspace] to quit" line.
    void drawQuitHint() const;
    // The fare meter of the current trip, inside the panel box.
    void drawMeter() const;
    // The result panel with the day's totals (bottom right), then the review panel.
    void drawResult() const;
};
