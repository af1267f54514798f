#pragma once
// The HUD's view of the job: the scales of the panel lines and where the
// job's panel sits. Plain values; the job keeps one and hands it to every
// panel it draws.

struct HudView {
    float textScale = 0.3f;   // title, main hint, meter and result lines
    float hintScale = 0.25f;  // the quit hint
    float reviewScale = 0.25f;  // the review panel's lines
};

// The top-left corner of the job's panel, in screen fractions. The title, the
// hints and the meter are laid out from it; the result and review panels
// have places of their own.
struct PanelOrigin {
    float x = 0.0f;
    float y = 0.0f;
};
