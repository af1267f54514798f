#pragma once
// Reading the screen: what the job drew in the frame just run, as a player
// sees it. The lines and columns a player looks for, and rows that pair a
// label with the values drawn after it.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "sim/world.h"

namespace screen {
inline constexpr std::string_view kTitle = "Revi Voruvoz";
inline constexpr std::string_view kSearchHint = "Looking for passengers";
inline constexpr std::array<std::string_view, 3> kPickupHints = {"Pick up the passenger", "Sound the horn", "Wait..."};
inline constexpr std::array<std::string_view, 2> kRideHints = {"Go to destination", "Stop"};
inline constexpr std::string_view kOutOfTaxiHint = "Get back on the car";
inline constexpr std::string_view kPaid = "Fare completed!";
inline constexpr std::string_view kLost = "Fare lost :(";
inline constexpr float kPanelLabelX = 0.008f;  // left edge of the labels of the job panel, the meter and the review
inline constexpr float kResultLabelX = 0.76f;  // left edge of the result panel's labels
}  // namespace screen

// A line with exactly this text was drawn.
bool showsText(const SimWorld& world, std::string_view text);
// One of these lines was drawn.
bool showsAny(const SimWorld& world, std::span<const std::string_view> lines);

// The job's hint line (search, pickup, ride or out of the taxi), or empty.
std::string shownHint(const SimWorld& world);
// The fare result heading, or empty.
std::string shownResult(const SimWorld& world);

// The text drawn `step` lines after the first `label` drawn at left edge
// `labelX` (step 1 is the value on the label's row); empty when there is none.
std::string textAfter(const SimWorld& world, std::string_view label, float labelX, std::size_t step = 1);
