/*
 * Searches the texts drawn in a frame, either for an exact line or for a value found by its
 * distance from a label.
 */
#include "sim/screen_text.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSameColumn = 1e-4f;  // screen fraction
}  // namespace

bool showsText(const SimWorld& world, std::string_view text) {
    return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                       [text](const DrawnText& drawn) { return drawn.text == text; });
}

std::string textAfter(const SimWorld& world, std::string_view label, float labelX, std::size_t step) {
    const auto& texts = world.drawnTexts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].text != label || std::fabs(texts[i].x - labelX) >= kSameColumn) continue;
        // The first matching label settles the result: with 5 texts, a label at index 4 and step 1
        // give empty.
        return i + step < texts.size() ? texts[i + step].text : std::string{};
    }
    return {};
}
