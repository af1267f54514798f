// The independent checker of the chaos soak: what the job asked of the host
// in each frame, watched as it asks, and the frame checked once the job's
// frame is over, step by step (check_steps.h), against the rules a player of
// the job is told (sim/play/job_facts.h).
#include "sim/soak/chaos_checks.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include <fmt/format.h>

#include "host/natives.h"
#include "sim/commands/command_slots.h"
#include "sim/play/job_facts.h"
#include "sim/soak/check_steps.h"

namespace chaos_checks {

// checks.frame counts the frames already finished, so adding 1 numbers them from 1: a breach in
// the very first frame is told as frame 1. The breach is booked to the latest fare begun, even
// when it shows up after that fare has ended.
void report(ChaosChecks& checks, std::string what) {
    const std::uint32_t fare = checks.faresBegun;
    checks.violations.push_back({checks.frame + 1, fare, std::move(what)});
    checks.failedFares.insert(fare);
}

bool drew(const SimWorld& world, std::string_view text) {
    return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                       [text](const DrawnText& t) { return t.text == text; });
}

// Null when the vehicle is gone. The pointer leads into the world's own map, so it should not be
// kept across a change to the vehicles.
const SimVehicle* vehicleOf(const SimWorld& world, VehicleHandle handle) {
    const auto it = world.vehicles.find(handle);
    return it == world.vehicles.end() ? nullptr : &it->second;
}

}  // namespace chaos_checks

namespace {

namespace nh = native_hash;
namespace cc = chaos_checks;

// The commands whose ped watchAnswered requires to exist. One added here also needs its line in
// orderName, which calls anything it does not know AddPedToGroup.
bool isOrder(NativeHash hash) {
    return hash == nh::TaskEnterVehicleAsPassenger || hash == nh::TaskFollowPed || hash == nh::TaskLookAtPed ||
           hash == nh::TaskTurnToFacePed || hash == nh::SetPedKeepsTasks || hash == nh::AddPedToGroup;
}

const char* orderName(NativeHash hash) {
    if (hash == nh::TaskEnterVehicleAsPassenger) return "TaskEnterVehicleAsPassenger";
    if (hash == nh::TaskFollowPed) return "TaskFollowPed";
    if (hash == nh::TaskLookAtPed) return "TaskLookAtPed";
    if (hash == nh::TaskTurnToFacePed) return "TaskTurnToFacePed";
    if (hash == nh::SetPedKeepsTasks) return "SetPedKeepsTasks";
    return "AddPedToGroup";
}

std::int32_t slotInt(const CommandCall& call, int index) {
    return static_cast<std::int32_t>(call.slots[static_cast<std::size_t>(index)]);
}

// The slot holds the float's bits, not its value: 0x3F800000 reads as 1.0, where a numeric
// conversion would give 1065353216.
float slotFloat(const CommandCall& call, int index) {
    return std::bit_cast<float>(call.slots[static_cast<std::size_t>(index)]);
}

// Lookups of these commands say which phase the job is in, whether the host
// answered them or not.
void notePhase(AskedThisFrame& asked, NativeHash hash) {
    // Flags are only ever set here, so one lookup marks the whole frame; checkFrame clears them.
    if (hash == nh::GetGroundHeight) asked.tripStart = true;
    if (hash == nh::DrawColouredMarker) asked.rideFrame = true;
    if (hash == nh::SetBlipDisplay || hash == nh::SetBlipScale) asked.leadTaken = true;
    if (hash == nh::AddPlayerMoney) asked.payment = true;
    if (hash == nh::CreateGroup) asked.jobStarted = true;
}

// The player's own ped is left out, as it is not one the job has to release.
void markKeptPedsUnreleasable(ChaosChecks& checks, const SimWorld& world) {
    for (const auto& [handle, ped] : world.peds) {
        if (ped.keptByScript && handle != world.playerPed) checks.keptPeds[handle] = true;
    }
}

}  // namespace

void watchAnswered(ChaosChecks& checks, const SimWorld& world, const CommandCall& call, const NativeCallContext& ctx) {
    AskedThisFrame& asked = checks.asked;
    notePhase(asked, call.hash);
    if (call.hash == nh::IsKeyPressed && slotInt(call, 0) == keys::kStart) asked.idleTick = true;
    if (call.hash == nh::MakePedKeptByScript) asked.madeKept.push_back(slotInt(call, 0));
    if (call.hash == nh::AddBlipForCoord) {
        asked.destinationMarker = Vec3{slotFloat(call, 0), slotFloat(call, 1), slotFloat(call, 2)};
    }
    if (call.hash == nh::GetVehicleSpeed) {
        // A null output pointer leaves the earlier reading of the frame in place.
        if (const float* speed = argPointer<const float>(ctx, 1)) asked.speedRead = *speed;
    }
    if (call.hash == nh::GetVehiclePassengerCount) {
        if (const std::int32_t* aboard = argPointer<const std::int32_t>(ctx, 1)) asked.passengersAboard = *aboard;
    }
    // The astray sum grows in either case, but it is reported only if the player index had been
    // answered: without that answer the job cannot know whom to pay. This relies on
    // watchUnanswered having seen the index lookup earlier in the same frame.
    if (call.hash == nh::AddPlayerMoney && slotInt(call, 0) != world.playerIndex) {
        asked.moneySentAstray += slotInt(call, 1);
        if (!asked.playerIndexUnanswered) {
            cc::report(checks,
                       fmt::format("${} sent to player {}, not the player", slotInt(call, 1), slotInt(call, 0)));
        }
    }
    if (isOrder(call.hash)) {
        // AddPedToGroup carries the ped in slot 1, the other orders in slot 0.
        const PedHandle ped = slotInt(call, call.hash == nh::AddPedToGroup ? 1 : 0);
        if (!world.peds.contains(ped)) {
            cc::report(checks, fmt::format("{} given to ped {}, which does not exist", orderName(call.hash), ped));
        }
    }
}

// Only the command's hash arrives here, not its arguments, so the ped, blip or group it was meant
// for is unknown. Everything of that sort in the world at this moment is therefore noted as
// possibly left behind.
void watchUnanswered(ChaosChecks& checks, const SimWorld& world, NativeHash hash) {
    AskedThisFrame& asked = checks.asked;
    notePhase(asked, hash);
    if (hash == nh::AddPlayerMoney) asked.paymentUnanswered = true;
    if (hash == nh::GetPlayerIndex) asked.playerIndexUnanswered = true;
    if (hash == nh::GetVehiclePassengerCount) asked.passengerCountUnanswered = true;
    if (hash == nh::DoesPedExist || hash == nh::ReleasePed) markKeptPedsUnreleasable(checks, world);
    if (hash == nh::RemoveBlip) {
        for (const auto& entry : world.blips) checks.strandedBlips.insert(entry.first);
    }
    if (hash == nh::RemoveGroup || hash == nh::DoesGroupExist) {
        for (const auto& entry : world.groups) checks.strandedGroups.insert(entry.first);
    }
}

// The paid and revenue tallies start over together; faresBegun, the violations and the frame count
// run on.
void watchGameStart(ChaosChecks& checks) {
    checks.paidSinceGameStart = 0;
    checks.revenueNotPaid = 0.0;
    checks.revenueUnknown = false;
    checks.revenueMismatched = false;
}

// Must run once after each of the job's frames, since the watchers gather into checks.asked during
// the frame and these steps judge what was gathered.
void checkFrame(ChaosChecks& checks, const SimWorld& world) {
    checks.gameMs += world.lastFrameMs;
    // Updated only while the player is driving, so on foot or in a passenger seat the last vehicle
    // driven still counts as the taxi.
    if (const auto me = world.peds.find(world.playerPed);
        me != world.peds.end() && me->second.vehicle != 0 && me->second.seat == kDriverSeat) {
        checks.taxi = me->second.vehicle;
    }
    cc::noteAboard(checks, world);
    // paymentsSeen carries over between frames, so each payment is checked once: with 3 seen and 5
    // in the list, entries 3 and 4 are checked now.
    for (; checks.paymentsSeen < world.payments.size(); ++checks.paymentsSeen) {
        cc::checkPayment(checks, world, world.payments[checks.paymentsSeen]);
    }
    cc::bookFares(checks, world);
    // Gets the wanted level of the frame before, which is why the stored level is brought up to
    // date only afterwards; swapped, a change within this frame could not be seen.
    cc::followRide(checks, world, checks.wantedLevel);
    checks.wantedLevel = world.wantedLevel;
    cc::checkReleased(checks, world);
    cc::checkQuitLeftNothing(checks, world);
    cc::checkCounts(checks, world);
    cc::checkRevenue(checks, world);
    cc::trackKeptPeds(checks, world);
    // Cleared only after the steps above have read it, and before the job asks again; otherwise
    // one frame's lookups would count for the next.
    checks.asked = {};
    ++checks.frame;
}

