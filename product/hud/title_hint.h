#pragma once
// The job's panel: a title over a dark box, the main hint line and the grey
// quit hint, laid out from the panel origin.
#include "hud/hud_view.h"

// "Revi Voruvoz", then the box behind the panel.
void drawTitle(const HudView& hud, PanelOrigin origin);
// The main hint line, in yellow.
void drawHint(const HudView& hud, PanelOrigin origin, const char* text);
// The grey "[backspace] to quit" line.
void drawQuitHint(const HudView& hud, PanelOrigin origin);
