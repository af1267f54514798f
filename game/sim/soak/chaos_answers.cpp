// The faults of the host's answers: episodes in which a few commands have no
// handler, the key text is withheld, readings are not finite, the seat count
// is absurd or the ped search yields a ped again. Each begins before the
// job's frame, lasts its frames of game time, bends the answers while the job
// asks and reads in a report while it is in force.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "host/natives.h"
#include "sim/commands/command_slots.h"
#include "sim/commands/command_table.h"
#include "sim/soak/chaos_draws.h"
#include "sim/soak/chaos_faults.h"

namespace {

namespace nh = native_hash;

// How long the episodes last, in game time (ms); one frame at the least.
constexpr int kLongestMissingMs = 20'000;
constexpr int kShortestNullTextMs = 10'000;
constexpr int kLongestNullTextMs = 200'000;
constexpr int kLongestNonFiniteMs = 5'000;
constexpr int kLongestBadSeatsMs = 15'000;
constexpr int kLongestRepeatMs = 10'000;

// Answers the seat-count fault gives.
constexpr std::array<std::int32_t, 6> kBadSeatCounts = {
    0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 1000, 17};
// Commands whose coordinates, speeds or distances the non-finite fault bends.
constexpr std::array<NativeHash, 6> kBendableReadings = {nh::GetPedCoordinates,     nh::GetVehicleCoordinates,
                                                         nh::GetOffsetFromVehicle,  nh::GetVehicleSpeed,
                                                         nh::GetDistance2D,         nh::GetGroundHeight};
constexpr std::array<float, 3> kNonFinite = {std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity()};

void bendFloats(NativeCallContext& ctx, std::initializer_list<int> outputs, float value) {
    for (const int slot : outputs) writeOutput<float>(ctx, slot, value);
}

}  // namespace

void bendReading(NativeHash hash, float value, NativeCallContext& ctx) {
    if (hash == nh::GetPedCoordinates || hash == nh::GetVehicleCoordinates) bendFloats(ctx, {1, 2, 3}, value);
    if (hash == nh::GetOffsetFromVehicle) bendFloats(ctx, {4, 5, 6}, value);
    if (hash == nh::GetVehicleSpeed) bendFloats(ctx, {1}, value);
    if (hash == nh::GetDistance2D) bendFloats(ctx, {4}, value);
    if (hash == nh::GetGroundHeight) bendFloats(ctx, {3}, value);
}

namespace chaos_faults {

namespace {

// The episode in force counts down its frames; once it is over a new one may
// begin.
bool episodeBegins(Chaos& chaos, const FaultScene& scene, int& framesLeft, FaultKind k) {
    if (framesLeft > 0) --framesLeft;
    return framesLeft == 0 && roll(chaos, scene, k);
}

}  // namespace

void withholdHandlers(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!episodeBegins(chaos, scene, chaos.missing.framesLeft, k)) return;
    static const std::vector<NativeHash> catalogue = simCommandHashes();
    chaos.missing.hashes.clear();
    for (int n = between(chaos, 1, 3); n > 0; --n) chaos.missing.hashes.insert(pick(chaos, catalogue));
    chaos.missing.framesLeft = framesLasting(chaos, 0, kLongestMissingMs);
    count(chaos, k);
}

void withholdKeyText(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!episodeBegins(chaos, scene, chaos.nullText.framesLeft, k)) return;
    chaos.nullText.framesLeft = framesLasting(chaos, kShortestNullTextMs, kLongestNullTextMs);
    count(chaos, k);
}

void startNonFiniteReadings(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!episodeBegins(chaos, scene, chaos.nonFinite.framesLeft, k)) return;
    chaos.nonFinite.hash = pick(chaos, kBendableReadings);
    chaos.nonFinite.value = pick(chaos, kNonFinite);
    chaos.nonFinite.framesLeft = framesLasting(chaos, 0, kLongestNonFiniteMs);
    count(chaos, k);
}

void startBadSeatCounts(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!episodeBegins(chaos, scene, chaos.seats.framesLeft, k)) return;
    chaos.seats.seats = pick(chaos, kBadSeatCounts);
    chaos.seats.framesLeft = framesLasting(chaos, 0, kLongestBadSeatsMs);
    count(chaos, k);
}

void startRepeatedSearch(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!episodeBegins(chaos, scene, chaos.repeat.framesLeft, k)) return;
    chaos.repeat.framesLeft = framesLasting(chaos, 0, kLongestRepeatMs);
    count(chaos, k);
}

void applyMissing(Chaos& chaos, SimWorld& world) {
    world.missingHashes.clear();
    if (chaos.missing.framesLeft > 0) world.missingHashes = chaos.missing.hashes;
    if (chaos.nullText.framesLeft > 0) world.missingHashes.insert(nh::GetKeyText);
}

namespace {

// The ped found last, or the leader of a group (the job's lead passenger).
void repeatFoundPed(Chaos& chaos, SimWorld& world, NativeCallContext& ctx) {
    PedHandle again = chaos.repeat.lastFound;
    if (between(chaos, 0, 1) == 0) {
        for (const auto& [handle, group] : world.groups) {
            if (findPed(world, group.leader) != nullptr) again = group.leader;
        }
    }
    if (findPed(world, again) == nullptr) return;
    writeOutput<PedHandle>(ctx, 6, again);
    returnBool(ctx, true);
}

}  // namespace

void bendToNonFinite(Chaos& chaos, SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
    if (chaos.nonFinite.framesLeft > 0 && call.hash == chaos.nonFinite.hash) bendReading(call.hash, chaos.nonFinite.value, ctx);
}

void bendSeatCount(Chaos& chaos, SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
    if (chaos.seats.framesLeft > 0 && call.hash == nh::GetVehiclePassengerSeatCount) {
        writeOutput<std::int32_t>(ctx, 1, chaos.seats.seats);
    }
}

// While the episode lasts the search yields a ped again; it always notes the
// ped it yielded.
void repeatSearch(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx) {
    if (call.hash != nh::FindRandomPedNear) return;
    if (chaos.repeat.framesLeft > 0) repeatFoundPed(chaos, world, ctx);
    const auto* found = argPointer<const PedHandle>(ctx, 6);
    if (found != nullptr && findPed(world, *found) != nullptr) chaos.repeat.lastFound = *found;
}

// How each episode in force reads in a report.
std::string missingInForce(const Chaos& chaos) {
    if (chaos.missing.framesLeft <= 0) return "";
    std::string hashes;
    for (const NativeHash hash : chaos.missing.hashes) hashes += fmt::format(" {:#010x}", hash);
    return "no handler for" + hashes;
}

std::string nullTextInForce(const Chaos& chaos) { return chaos.nullText.framesLeft > 0 ? "no key text" : ""; }

std::string nonFiniteInForce(const Chaos& chaos) {
    const NonFiniteReading& bent = chaos.nonFinite;
    return bent.framesLeft > 0 ? fmt::format("{:#010x} answers {}", bent.hash, bent.value) : "";
}

std::string seatsInForce(const Chaos& chaos) {
    return chaos.seats.framesLeft > 0 ? fmt::format("{} passenger seats", chaos.seats.seats) : "";
}

std::string repeatInForce(const Chaos& chaos) {
    return chaos.repeat.framesLeft > 0 ? "the ped search repeats" : "";
}

}  // namespace chaos_faults
