/*
 * Turns what the job drew and did to the world into a timeline of events, one frame at a time. The
 * Narrator carries what was already told from frame to frame, so narrateFrame compares the world
 * with it, reports the differences and then stores the new state. It has to be called once per
 * world step, because it adds that step's length to its clock on each call.
 */
#include "sim/narrator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "sim/city_map.h"

namespace {

constexpr std::string_view kTitle = "Revi Voruvoz";
constexpr std::string_view kHints[] = {"Looking for passengers", "Pick up the passenger", "Sound the horn",
                                       "Wait...", "Go to destination", "Stop", "Get back on the car"};
constexpr std::string_view kResults[] = {"Fare completed!", "Fare lost :("};

bool drew(const SimWorld& world, std::string_view text) {
    return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                       [text](const DrawnText& t) { return t.text == text; });
}

// Left edges of the meter's labels and of the result panel's labels.
constexpr float kMeterLabelX = 0.008f;
constexpr float kResultLabelX = 0.76f;

// The text drawn right after a label at the given left edge: the value on the
// label's row.
std::string valueAfter(const SimWorld& world, std::string_view label, float labelX) {
    // The bound is i + 1 because a label drawn as the very last text has no value after it; that
    // case ends in the empty string. The left edge must match too, so the same label in another
    // column is passed over.
    for (std::size_t i = 0; i + 1 < world.drawnTexts.size(); ++i) {
        const DrawnText& text = world.drawnTexts[i];
        if (text.text == label && std::fabs(text.x - labelX) < 1e-4f) return world.drawnTexts[i + 1].text;
    }
    return {};
}

std::string shownHint(const SimWorld& world) {
    // The drawing order decides here: if two known hints are on screen, the one drawn first is
    // returned.
    for (const DrawnText& text : world.drawnTexts) {
        if (std::find(std::begin(kHints), std::end(kHints), text.text) != std::end(kHints)) return text.text;
    }
    return {};
}

std::string shownResult(const SimWorld& world) {
    for (const std::string_view result : kResults) {
        if (drew(world, result)) return std::string(result);
    }
    return {};
}

Vec3 vehiclePosition(const SimWorld& world, VehicleHandle vehicle) {
    const auto it = world.vehicles.find(vehicle);
    return it == world.vehicles.end() ? Vec3{} : it->second.position;
}

}  // namespace

std::vector<NarratedEvent> narrateFrame(Narrator& narrator, const SimWorld& world) {
    std::vector<NarratedEvent> events;
    // The clock is read when an event is told, not when this lambda is made, so events carry the
    // time after this frame's step has been added.
    auto tell = [&](std::string text) { events.push_back({narrator.elapsedMs, std::move(text)}); };
    narrator.elapsedMs += world.lastFrameMs;

    const bool panel = drew(world, kTitle);
    if (panel && !narrator.panelShown) tell("job started");
    if (!panel && narrator.panelShown) tell("job quit");
    narrator.panelShown = panel;

    for (const auto& [handle, blip] : world.blips) {
        // A blip is told once per handle, in the frame it is first seen; a later change to the
        // same blip goes unreported.
        if (narrator.blipsSeen.contains(handle)) continue;
        narrator.blipsSeen.insert(handle);
        if (blip.ped != 0) {
            tell(fmt::format("passenger found: ped {} is marked on the map", blip.ped));
        } else {
            const Vec3 taxi = vehiclePosition(world, narrator.taxi);
            // Distance is measured on the map plane, without height: a taxi at (0, 0) and a blip
            // at (300, 400) give 500 m.
            const float metres = std::hypot(blip.position.x - taxi.x, blip.position.y - taxi.y);
            tell(fmt::format("trip to {} ({:.0f}, {:.0f}), {:.0f} m away",
                             city::placeKeyText(city::districtKeyAt(blip.position.x, blip.position.y)),
                             blip.position.x + 0.0f, blip.position.y + 0.0f, metres));  // no "-0"
        }
    }

    for (const auto& [handle, ped] : world.peds) {
        if (handle == world.playerPed) continue;
        const auto known = narrator.seated.find(handle);
        // A ped without an entry counts as on foot, so one first seen already sitting in the taxi
        // is told as boarding.
        const VehicleHandle before = known == narrator.seated.end() ? 0 : known->second;
        if (ped.vehicle == before) continue;
        // The test against 0 matters while no taxi is known: narrator.taxi would then equal the 0
        // of a ped on foot, and leaving some other car would read as boarding.
        if (ped.vehicle == narrator.taxi && ped.vehicle != 0) {
            tell(fmt::format("ped {} boards the taxi (seat {})", handle, ped.seat));
        } else if (before == narrator.taxi && before != 0) {
            tell(fmt::format("ped {} gets out of the taxi", handle));
        }
        // Stored for other vehicles as well, though nothing is told about them, so that the next
        // change is judged from where the ped really was.
        narrator.seated[handle] = ped.vehicle;
    }

    // speechSeen is an index into the world's list, as paymentsSeen is below, so both lists may
    // only grow; entries removed from the front would make later ones be skipped.
    for (; narrator.speechSeen < world.speech.size(); ++narrator.speechSeen) {
        const SpeechLine& line = world.speech[narrator.speechSeen];
        tell(fmt::format("ped {} says {}", line.ped, line.context));
    }

    const std::string hint = shownHint(world);
    if (hint != narrator.hint && !hint.empty()) tell(fmt::format("hint: \"{}\"", hint));
    // An empty hint is stored too, so the same hint is told again when it returns after a frame
    // without one.
    narrator.hint = hint;

    for (; narrator.paymentsSeen < world.payments.size(); ++narrator.paymentsSeen) {
        tell(fmt::format("paid ${} (meter: fare {})", world.payments[narrator.paymentsSeen].amount,
                         valueAfter(world, "fare:", kMeterLabelX)));
    }

    const std::string result = shownResult(world);
    if (!result.empty() && result != narrator.result) {
        tell(fmt::format("result: {} today {} fares, {} passengers, revenue {}, {}{}", result,
                         valueAfter(world, "today:", kResultLabelX), valueAfter(world, "passengers:", kResultLabelX),
                         valueAfter(world, "revenue:", kResultLabelX), valueAfter(world, "distance:", kResultLabelX),
                         drew(world, "tips:") ? fmt::format(", tips {}", valueAfter(world, "tips:", kResultLabelX)) : ""));
    }
    narrator.result = result;
    return events;
}
