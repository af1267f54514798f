#pragma once
// Reading the screen: what the job drew in the frame just run, as a player
// sees it. Rows pair a label with the values drawn after it.
#include <cstddef>
#include <string>
#include <string_view>

#include "sim/world.h"

// A line with exactly this text was drawn.
bool showsText(const SimWorld& world, std::string_view text);

// The text drawn `step` lines after the first `label` drawn at left edge
// `labelX` (step 1 is the value on the label's row); empty when there is none.
std::string textAfter(const SimWorld& world, std::string_view label, float labelX, std::size_t step = 1);
