// The table of the fault kinds, and the moments of the frame running their
// injectors.
#include "sim/soak/fault_kinds.h"

#include "sim/soak/chaos_draws.h"
#include "sim/soak/chaos_faults.h"

namespace {
namespace cf = chaos_faults;
}  // namespace

// The default chances give a fare of a few game minutes a handful of
// faults, and still leave many fares paid.
constexpr std::array<FaultKindRow, kFaultKindCount> kFaultKinds = {{
    {FaultKind::vanish, "vanish", 0.0011, "a passenger disappears from the world", FaultMoment::world,
     cf::harmPassenger},
    {FaultKind::die, "die", 0.0011, "a passenger dies", FaultMoment::world, cf::harmPassenger},
    {FaultKind::hostile, "hostile", 0.0011, "a passenger turns hostile to the player", FaultMoment::world,
     cf::harmPassenger},
    {FaultKind::wreck, "wreck", 0.0007, "the taxi is wrecked or immobilised, then left for another",
     FaultMoment::world, cf::wreckTaxi, nullptr, cf::wreckInForce},
    {FaultKind::leave, "leave", 0.0015, "the player walks off, sometimes past the leash, and back",
     FaultMoment::player, cf::startWalk, nullptr, cf::walkInForce},
    {FaultKind::keys, "keys", 0.0027, "Backspace, E or the horn held as a hand holds it, or stuck",
     FaultMoment::player, cf::pressKey, nullptr, cf::keysInForce},
    {FaultKind::missing, "missing", 0.0055, "a few random commands have no handler for a while",
     FaultMoment::answers, cf::withholdHandlers, nullptr, cf::missingInForce},
    {FaultKind::nullText, "null-text", 0.0018, "the key-text command yields null for a while", FaultMoment::answers,
     cf::withholdKeyText, nullptr, cf::nullTextInForce},
    {FaultKind::nonFinite, "non-finite", 0.0055, "coordinates, speeds or distances read NaN or infinite",
     FaultMoment::answers, cf::startNonFiniteReadings, cf::bendToNonFinite, cf::nonFiniteInForce},
    {FaultKind::seats, "seats", 0.0036, "the passenger seat count reads 0, negative or huge", FaultMoment::answers,
     cf::startBadSeatCounts, cf::bendSeatCount, cf::seatsInForce},
    {FaultKind::repeatPed, "repeat-ped", 0.0036, "the ped search yields the ped it found last or the lead",
     FaultMoment::answers, cf::startRepeatedSearch, cf::repeatSearch, cf::repeatInForce},
    {FaultKind::reuse, "reuse", 0.0055, "a released ped vanishes and its handle names a new ped", FaultMoment::world,
     cf::reuseHandle, cf::noteReleased},
    {FaultKind::wrap, "wrap", 0.0015, "the clock nears its wrap past 2^32 during a ride", FaultMoment::world,
     cf::moveClockBeforeWrap},
    {FaultKind::load, "load", 0.0007, "a saved game loads: the clock jumps back, a game starts", FaultMoment::world,
     cf::loadSavedGame},
    {FaultKind::hitch, "hitch", 0.01, "a single frame lasts hundreds of ms, as while the game loads or saves",
     FaultMoment::frame, cf::hitchFrame},
}};

namespace {

// Runs at compile time over the whole table and compares each row's kind with its index. Were the
// first two rows swapped, index 0 would meet die, which is 1 in the enum, and the result would be
// false.
constexpr bool everyRowInPlace() {
    for (std::size_t i = 0; i < kFaultKinds.size(); ++i) {
        const FaultKindRow& row = kFaultKinds[i];
        if (cf::kind(row.kind) != i || row.name.empty() || row.help.empty()) return false;
        // Zero is refused, as such a kind would never strike by default, and 1 is still allowed.
        // The negated form also refuses NaN, for which both comparisons are false.
        if (!(row.defaultChance > 0.0 && row.defaultChance <= 1.0)) return false;
        // Looking back at earlier rows alone is enough: each pair meets once, when i reaches the
        // later of the two. Row 0 has nothing to compare with, and 15 rows make 105 comparisons.
        for (std::size_t j = 0; j < i; ++j) {
            if (kFaultKinds[j].name == row.name) return false;
        }
    }
    return true;
}
// A kind moved in the enum but not in the table stops the build here, before a row could be taken
// for another kind's. A new kind needs its row at the same place as its enumerator, ahead of
// count.
static_assert(everyRowInPlace(),
              "row i of kFaultKinds is kind i, with a name of its own, a help line and a chance");

}  // namespace

// Scans the whole table on each call, so a row takes part by its moment alone and needs no
// registration elsewhere. For the player moment, for instance, leave runs first and keys second,
// and the other rows are passed over.
void injectAt(FaultMoment moment, Chaos& chaos, FaultScene& scene) {
    for (const FaultKindRow& row : kFaultKinds) {
        // The kind goes along because rows may share an injector: vanish, die and hostile all call
        // harmPassenger, which is thus run three times a frame, once for each kind.
        if (row.moment == moment) row.inject(chaos, scene, row.kind);
    }
}
