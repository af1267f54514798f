/*
 * Reads the job's state off the texts drawn in the latest frame, by exact match with the lines in
 * the screen namespace. The other functions build on that list, and textAfter also relies on its
 * order, since a value is found by its place after the label.
 */
#include "sim/play/screen_text.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps the two "passengers:" labels apart, at 0.008 on the meter and 0.76 on the result panel,
// while allowing for float rounding.
constexpr float kSameColumn = 1e-4f;  // screen fraction
}  // namespace

bool showsText(const SimWorld& world, std::string_view text) {
    return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                       [text](const DrawnText& drawn) { return drawn.text == text; });
}

bool showsAny(const SimWorld& world, std::span<const std::string_view> lines) {
    return std::any_of(lines.begin(), lines.end(), [&](std::string_view line) { return showsText(world, line); });
}

std::string shownHint(const SimWorld& world) {
    // If several hints are drawn, the first in drawing order wins.
    for (const DrawnText& drawn : world.drawnTexts) {
        const std::string_view text = drawn.text;
        const auto among = [text](const auto& lines) {
            return std::find(lines.begin(), lines.end(), text) != lines.end();
        };
        if (text == screen::kSearchHint || text == screen::kOutOfTaxiHint || among(screen::kPickupHints) ||
            among(screen::kRideHints)) {
            return drawn.text;
        }
    }
    return {};
}

std::string shownResult(const SimWorld& world) {
    for (const std::string_view result : {screen::kPaid, screen::kLost}) {
        if (showsText(world, result)) return std::string(result);
    }
    return {};
}

std::optional<std::string> screenState(const SimWorld& world) {
    // The order ranks the states: without the title nothing else counts, and a result outranks a
    // hint. A panel with neither gives nullopt, which is not the same as kNoPanel.
    if (!showsText(world, screen::kTitle)) return std::string(kNoPanel);
    if (std::string result = shownResult(world); !result.empty()) return result;
    if (std::string hint = shownHint(world); !hint.empty()) return hint;
    return std::nullopt;
}

std::string textAfter(const SimWorld& world, std::string_view label, float labelX, std::size_t step) {
    const auto& texts = world.drawnTexts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].text != label || std::fabs(texts[i].x - labelX) >= kSameColumn) continue;
        // With "fare:", "$12.50", "+$3" drawn in that order, step 2 from "fare:" gives "+$3". The
        // first matching label decides, and a step past the last text gives an empty string.
        return i + step < texts.size() ? texts[i + step].text : std::string{};
    }
    return {};
}
