/*
 * Turns the world's state after a frame into told events by comparing it with what the Narrator
 * remembers of earlier frames. narrateFrame moves the clock on and runs the watchers in a fixed
 * order; they tell what is new and update the memory, so a condition that lasts is told once. The
 * order matters because shownHint is shared: the watchers of dropped rides and speech need its
 * value from before this frame, watchHint then replaces it, and watchResult may clear it. Call it
 * once after each frame, since the drawn texts and lastFrameMs describe only the latest one.
 */
#include "sim/play/narrator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "sim/play/screen_text.h"
#include "sim/world/city_map.h"

namespace {

bool isRideHint(std::string_view hint) {
    return std::find(screen::kRideHints.begin(), screen::kRideHints.end(), hint) != screen::kRideHints.end();
}

// A vehicle that is not in the world gives a default position instead of an error.
Vec3 vehiclePosition(const SimWorld& world, VehicleHandle vehicle) {
    const auto it = world.vehicles.find(vehicle);
    return it == world.vehicles.end() ? Vec3{} : it->second.position;
}

std::string spokenLine(const SpeechLine& line) {
    if (line.context == speech::kGreeting) return fmt::format("ped {} greets the driver ({})", line.ped, line.context);
    if (line.context == speech::kThanks) return fmt::format("ped {} thanks the driver ({})", line.ped, line.context);
    return fmt::format("ped {} says {}", line.ped, line.context);
}

// The meter in the frame of a payment: the fare, and the tip beside it.
std::string paymentLine(const SimWorld& world, std::int32_t amount) {
    // The fare is the first text after its label and the tip, if any, the second. Without a tip
    // the second text may be some other line, so the prefix decides. Dropping the first character
    // tells "+$3" as "$3".
    const std::string fare = textAfter(world, screen::kFareLabel, screen::kPanelLabelX);
    const std::string tip = textAfter(world, screen::kFareLabel, screen::kPanelLabelX, 2);
    if (tip.starts_with(screen::kTipPrefix)) return fmt::format("paid ${}: fare {} + tip {}", amount, fare, tip.substr(1));
    return fmt::format("paid ${}: fare {}, no tip", amount, fare);
}

// What the frame tells, each line at the narrator's time.
struct Teller {
    // Held by reference, so events get the clock's value at the moment of telling; narrateFrame
    // must move the clock on before the first one.
    const Narrator& narrator;
    std::vector<NarratedEvent>& events;
    void operator()(std::string text, TraceEventKind kind = TraceEventKind::note) const {
        events.push_back({narrator.elapsedMs, kind, std::move(text)});
    }
};

// The job's panel appears or goes.
void watchPanel(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    const bool panel = showsText(world, screen::kTitle);
    if (panel && !narrator.panelShown) tell("job started");
    // The quit is read from the title vanishing, whichever way the panel went.
    if (!panel && narrator.panelShown) tell("job quit", TraceEventKind::quit);
    narrator.panelShown = panel;
}

void watchHorn(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    // Only the change from silent to sounding is told, so a horn held for 30 frames makes one
    // event.
    if (world.hornPressed && !narrator.hornHeld) tell("driver sounds the horn", TraceEventKind::horn);
    narrator.hornHeld = world.hornPressed;
}

// A ride that gives way to the search with no fare result was dropped.
void watchAbandon(const Narrator& narrator, const std::string& hint, const Teller& tell) {
    // shownHint still holds the hint from before this frame. "Go to destination" followed by
    // "Looking for passengers" is a drop, while after a fare result watchResult has emptied
    // shownHint and the same search hint tells nothing.
    if (hint == screen::kSearchHint && isRideHint(narrator.shownHint)) {
        tell("ride abandoned: the passengers go unpaid", TraceEventKind::abandon);
    }
}

// A new map marker: on a passenger found, or at a trip's destination.
void watchMarkers(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    for (const auto& [handle, blip] : world.blips) {
        // Handles are never removed from blipsSeen, so a marker is told once however long it
        // stays.
        if (narrator.blipsSeen.contains(handle)) continue;
        narrator.blipsSeen.insert(handle);
        // A blip tied to a ped marks a passenger; one without a ped is taken as a destination.
        if (blip.ped != 0) {
            tell(fmt::format("passenger found: ped {} is marked on the map", blip.ped), TraceEventKind::found);
        } else {
            const Vec3 taxi = vehiclePosition(world, narrator.taxi);
            // Straight-line distance on the ground plane, with height left out; the driven route
            // may be longer.
            const float metres = std::hypot(blip.position.x - taxi.x, blip.position.y - taxi.y);
            tell(fmt::format("trip to {} ({:.0f}, {:.0f}), {:.0f} m away",
                             city::placeKeyText(city::districtKeyAt(blip.position.x, blip.position.y)),
                             blip.position.x + 0.0f, blip.position.y + 0.0f, metres));  // no "-0"
        }
    }
}

// Peds die, board the taxi or get out of it.
void watchPeds(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    for (const auto& [handle, ped] : world.peds) {
        // The driver sits in the taxi too and would otherwise be told as boarding it.
        if (handle == world.playerPed) continue;
        if (ped.dead && !narrator.deadSeen.contains(handle)) {
            narrator.deadSeen.insert(handle);
            const bool inTaxi = ped.vehicle == narrator.taxi && ped.vehicle != 0;
            tell(fmt::format("ped {} dies{}", handle, inTaxi ? " in the taxi" : ""), TraceEventKind::death);
        }
        const auto known = narrator.seated.find(handle);
        // A ped not met before counts as on foot: first seen in the taxi it is told as boarding,
        // first seen on the pavement it tells nothing.
        const VehicleHandle before = known == narrator.seated.end() ? 0 : known->second;
        if (ped.vehicle == before) continue;
        // Handle 0 means no vehicle, and narrator.taxi starts as 0. Without the second test, a ped
        // stepping out of another car would then count as boarding.
        if (ped.vehicle == narrator.taxi && ped.vehicle != 0) {
            tell(fmt::format("ped {} boards the taxi (seat {})", handle, ped.seat), TraceEventKind::boarding);
        } else if (before == narrator.taxi && before != 0) {
            tell(fmt::format("ped {} gets out of the taxi", handle));
        }
        // Changes between other vehicles are stored untold, so that a later move is compared with
        // the right one.
        narrator.seated[handle] = ped.vehicle;
    }
}

void watchTaxi(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    const auto taxi = world.vehicles.find(narrator.taxi);
    if (taxi == world.vehicles.end()) return;
    if (taxi->second.wrecked && !narrator.taxiWrecked) tell("the taxi is wrecked");
    if (taxi->second.immobilised && !narrator.taxiImmobilised) tell("the taxi is immobilised");
    // The flags follow the world both ways, so a taxi that is repaired and wrecked again is told
    // again.
    narrator.taxiWrecked = taxi->second.wrecked;
    narrator.taxiImmobilised = taxi->second.immobilised;
}

// What the peds say; the chatter of a ride only when asked for.
void watchSpeech(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    // speechSeen is an index into a list expected only to grow. Lines left out as chatter still
    // move it on and do not turn up later.
    for (; narrator.speechSeen < world.speech.size(); ++narrator.speechSeen) {
        const SpeechLine& line = world.speech[narrator.speechSeen];
        // Thanks are exempt because shownHint can still be a ride hint when they are spoken:
        // watchResult clears it only later in the frame.
        const bool chatter = isRideHint(narrator.shownHint) && line.context != speech::kThanks;
        const auto kind = line.context == speech::kGreeting ? TraceEventKind::greeting : TraceEventKind::note;
        if (!chatter || narrator.tellChatter) tell(spokenLine(line), kind);
    }
}

// Frames without a hint line (a horn press, a passenger given up) do not end
// the hint shown before them.
void watchHint(Narrator& narrator, const std::string& hint, const Teller& tell) {
    // "Sound the horn", a frame without a hint, then "Sound the horn" again is told once, because
    // the empty frame leaves shownHint alone.
    if (!hint.empty() && hint != narrator.shownHint) tell(fmt::format("hint: \"{}\"", hint));
    narrator.hint = hint;
    if (!hint.empty()) narrator.shownHint = hint;
}

void watchPayments(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    for (; narrator.paymentsSeen < world.payments.size(); ++narrator.paymentsSeen) {
        // The amount comes from the world but the fare and tip from the texts on screen now, so a
        // payment has to be told in the frame that made it.
        tell(paymentLine(world, world.payments[narrator.paymentsSeen].amount), TraceEventKind::payment);
    }
}

// The result panel appears or changes: the fare's result and the day's totals.
void watchResult(Narrator& narrator, const SimWorld& world, const Teller& tell) {
    const std::string result = shownResult(world);
    // Forgetting the hint marks the ride as finished, so the search that follows is not taken for
    // a drop, and the next fare's hints are told afresh.
    if (!result.empty()) narrator.shownHint.clear();
    if (!result.empty() && result != narrator.result) {
        const auto shown = [&](std::string_view label) { return textAfter(world, label, screen::kResultLabelX); };
        const std::string tips = shown(screen::kTipsLabel);
        tell(fmt::format("result: {} today {} fares, {} passengers, revenue {}, {}{}", result,
                         shown(screen::kFaresTodayLabel), shown(screen::kPassengersLabel), shown(screen::kRevenueLabel),
                         shown(screen::kDistanceLabel),
                         tips.empty() ? "" : fmt::format(", tips {}", tips)));
    }
    // Stored even when empty, so a second "Fare completed!" is told again once the first has left
    // the screen.
    narrator.result = result;
}

}  // namespace

std::vector<NarratedEvent> narrateFrame(Narrator& narrator, const SimWorld& world) {
    std::vector<NarratedEvent> events;
    const Teller tell{narrator, events};
    narrator.elapsedMs += world.lastFrameMs;
    watchPanel(narrator, world, tell);
    watchHorn(narrator, world, tell);
    const std::string hint = shownHint(world);
    watchAbandon(narrator, hint, tell);
    watchMarkers(narrator, world, tell);
    watchPeds(narrator, world, tell);
    watchTaxi(narrator, world, tell);
    watchSpeech(narrator, world, tell);
    watchHint(narrator, hint, tell);
    watchPayments(narrator, world, tell);
    watchResult(narrator, world, tell);
    return events;
}
