#pragma once
// Reading the screen: what the job drew in the frame just run, as a player
// sees it: the hint and result lines, and rows that pair a label with the
// values drawn after it.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/play/job_facts.h"
#include "sim/world/world.h"

// A line with exactly this text was drawn.
bool showsText(const SimWorld& world, std::string_view text);
// One of these lines was drawn.
bool showsAny(const SimWorld& world, std::span<const std::string_view> lines);

// The job's hint line (search, pickup, ride or out of the taxi), or empty.
std::string shownHint(const SimWorld& world);
// The fare result heading, or empty.
std::string shownResult(const SimWorld& world);

// The screen state a frame shows, as the state pictures and frame times name
// it: the fare result or the job's hint, or kNoPanel when the job drew no
// panel. None for a panel frame that shows neither (the frame of a horn
// press, of an arrival, of a dropped ride): it has no state of its own.
inline constexpr std::string_view kNoPanel = "job idle: no panel";
std::optional<std::string> screenState(const SimWorld& world);

// The text drawn `step` lines after the first `label` drawn at left edge
// `labelX` (step 1 is the value on the label's row); empty when there is none.
std::string textAfter(const SimWorld& world, std::string_view label, float labelX, std::size_t step = 1);
