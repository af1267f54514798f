// The independent checker of the chaos soak: what the world saw, held
// against the rules a player of the job is told (sim/play/job_facts.h).
//
// Index
//   [SECTION] Helpers: reports and reading the frame
//   [SECTION] Payment
//   [SECTION] The ride as the world drove it
//   [SECTION] Fares
//   [SECTION] Release, markers, the quit, revenue
//   [SECTION] What the job asked, and the frame checked
#include "sim/soak/chaos_checks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "host/natives.h"
#include "sim/commands/command_slots.h"
#include "sim/play/job_facts.h"
#include "sim/world/ground.h"

namespace {

namespace nh = native_hash;
using namespace fare_rules;

constexpr std::size_t kMostGroups = 1;
constexpr std::size_t kMostMarkers = 2;
constexpr std::uint64_t kLongestFareMs = 30 * 60 * 1000;
// Room below the least fare, so that sums equal but for their last bits do
// not round to different dollars.
constexpr float kLeastFareRoom = 0.01f;

// ---------------------------------------------------------------------------
// [SECTION] Helpers: reports and reading the frame
// ---------------------------------------------------------------------------

void report(ChaosChecks& checks, std::string what) {
    const std::uint32_t fare = checks.faresBegun;
    checks.violations.push_back({checks.frame + 1, fare, std::move(what)});
    checks.failedFares.insert(fare);
}

std::int32_t truncated(double value) {
    if (!(std::fabs(value) < 2147483647.0)) return value > 0 ? std::numeric_limits<std::int32_t>::max() : 0;
    return static_cast<std::int32_t>(value);
}

std::uint32_t elapsedSince(std::uint32_t now, std::uint32_t since) {
    const std::uint32_t delta = now - since;
    return static_cast<std::int32_t>(delta) < 0 ? 0u : delta;
}

bool drew(const SimWorld& world, std::string_view text) {
    return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                       [text](const DrawnText& t) { return t.text == text; });
}

const SimVehicle* vehicleOf(const SimWorld& world, VehicleHandle handle) {
    const auto it = world.vehicles.find(handle);
    return it == world.vehicles.end() ? nullptr : &it->second;
}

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

float slotFloat(const CommandCall& call, int index) {
    return std::bit_cast<float>(call.slots[static_cast<std::size_t>(index)]);
}

// Lookups of these commands say which phase the job is in, whether the host
// answered them or not.
void notePhase(AskedThisFrame& asked, NativeHash hash) {
    if (hash == nh::GetGroundHeight) asked.tripStart = true;
    if (hash == nh::DrawColouredMarker) asked.rideFrame = true;
    if (hash == nh::SetBlipDisplay || hash == nh::SetBlipScale) asked.leadTaken = true;
    if (hash == nh::AddPlayerMoney) asked.payment = true;
    if (hash == nh::CreateGroup) asked.jobStarted = true;
}

void markKeptPedsUnreleasable(ChaosChecks& checks, const SimWorld& world) {
    for (const auto& [handle, ped] : world.peds) {
        if (ped.keptByScript && handle != world.playerPed) checks.keptPeds[handle] = true;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Payment
// ---------------------------------------------------------------------------

struct LargestPayout {
    float fare = 0.0f;
    std::int32_t fareRounded = 0;  // the fare part of the payout
    std::int32_t tip = 0;
    std::int32_t payout = 0;
};

// The largest payout the fare rules allow for the ride as the world drove it.
LargestPayout largestPayout(const RideRecord& ride) {
    const float n = static_cast<float>(ride.carried.size());
    const float distanceFare =
        static_cast<float>(ride.meteredMetres / kMetresPerMile * kFifthsPerMile) * kPerFifthMile * n;
    const float slowFare = static_cast<float>(ride.meteredMs) / 1000.0f / kSlowSecondsPerCharge * kPerSlowCharge * n;
    const float fare = n * kFlagDrop + n * kLargestSurcharge + distanceFare + slowFare;

    float score = 0.0f;
    for (const float part : kBestFixedParts) score += part;
    const float route = ride.destination ? distance2D(ride.start, *ride.destination) : 0.0f;
    score += static_cast<float>(truncated(route / kAllowedSpeed) / kSecondsPerTimePoint);
    score += static_cast<float>(truncated(route / kMetresPerDistancePoint));
    score += static_cast<float>(ride.wantedShed * kPointsPerWantedLevel);
    const std::int32_t tip = std::max(truncated(score), 0);
    return {fare, truncated(std::roundf(fare)), tip, truncated(std::roundf(fare) + static_cast<float>(tip))};
}

struct LeastFare {
    float fare = 0.0f;
    std::int32_t fareRounded = 0;  // the least fare part of the payout
    std::int32_t passengers = 0;
};

// The least fare the rules give for the ride as the meter read it: the
// passengers aboard when the boarding closed (the lead alone when it never
// closed), no surcharge, the distance and slow traffic from the speeds read.
LeastFare leastFare(const RideRecord& ride) {
    const std::int32_t passengers = ride.chargedPassengers.value_or(1);
    const float n = static_cast<float>(passengers);
    const float distanceFare =
        static_cast<float>(ride.leastMetres / kMetresPerMile * kFifthsPerMile) * kPerFifthMile * n;
    const float slowFare = static_cast<float>(ride.leastSlowMs) / 1000.0f / kSlowSecondsPerCharge * kPerSlowCharge * n;
    const float fare = n * kFlagDrop + distanceFare + slowFare;
    return {fare, std::max(truncated(std::roundf(fare - kLeastFareRoom)), 0), passengers};
}

// The fare meter as drawn this frame, for the context of a payment.
std::string meterShown(const SimWorld& world) {
    constexpr float kMeterRight = 0.25f;
    constexpr float kMeterBottom = 0.2f;
    std::string shown;
    for (const DrawnText& text : world.drawnTexts) {
        if (text.x < kMeterRight && text.y < kMeterBottom) shown += (shown.empty() ? "" : " ") + text.text;
    }
    return shown;
}

// The tip as the fare meter shows it in the frame of the payment, on its
// "+$N" line; 0 when the meter is drawn without one; unknown when the host
// drew no meter.
std::optional<std::int32_t> shownTip(const SimWorld& world) {
    bool meterDrawn = false;
    for (const DrawnText& text : world.drawnTexts) {
        if (text.text == screen::kFareLabel) meterDrawn = true;
        if (text.text.starts_with(screen::kTipPrefix)) return std::atoi(text.text.c_str() + screen::kTipPrefix.size());
    }
    return meterDrawn ? std::optional<std::int32_t>(0) : std::nullopt;
}

void checkPayment(ChaosChecks& checks, const SimWorld& world, const MoneyPayment& payment) {
    checks.paidSinceGameStart += payment.amount;
    if (!checks.ride) {
        report(checks, fmt::format("${} paid outside any ride", payment.amount));
        return;
    }
    RideRecord& ride = *checks.ride;
    if (ride.paid) {
        report(checks, fmt::format("${} paid a second time for one ride", payment.amount));
        return;
    }
    ride.paid = true;
    ++checks.paidRidesByCarried[ride.carried.size()];
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    if (taxi == nullptr) {
        report(checks, fmt::format("${} paid with no taxi in the world", payment.amount));
        return;
    }
    if (!(std::fabs(taxi->speed) < kStandingSpeed)) {
        report(checks, fmt::format("${} paid while the taxi moves at {:.2f} m/s", payment.amount, taxi->speed));
    }
    std::optional<Vec3> destination = ride.destination;
    if (!destination && !world.drawnMarkers.empty()) destination = world.drawnMarkers.back().position;
    if (destination && !(distance2D(taxi->position, *destination) < kArrivalRadius)) {
        report(checks, fmt::format("${} paid {:.1f} m from the destination marker", payment.amount,
                                   distance2D(taxi->position, *destination)));
    }
    if (ride.carried.empty()) {
        report(checks, fmt::format("${} paid for a ride that carried nobody (the meter shows: {})", payment.amount,
                                   meterShown(world)));
    }
    // With the tip known from the meter, the fare and the tip are held to
    // their own limits: a fare charged for a passenger too many must not
    // hide in the room a smaller tip leaves.
    const LargestPayout largest = largestPayout(ride);
    const std::optional<std::int32_t> tip = shownTip(world);
    const bool tipTooLarge = tip && (*tip < 0 || *tip > largest.tip);
    const bool fareTooLarge = tip && std::int64_t{payment.amount} - *tip > largest.fareRounded;
    if (payment.amount < 0 || payment.amount > largest.payout || tipTooLarge || fareTooLarge) {
        report(checks, fmt::format("${} paid where the rules allow $0 to ${} (fare ${:.2f} for {} carried, "
                                   "{:.0f} m, {} s, tip ${} for a {:.0f} m route; the meter shows: {})",
                                   payment.amount, largest.payout, largest.fare, ride.carried.size(),
                                   ride.meteredMetres, ride.meteredMs / 1000, largest.tip,
                                   ride.destination ? distance2D(ride.start, *ride.destination) : 0.0f,
                                   meterShown(world)));
    }
    const LeastFare least = leastFare(ride);
    if (std::int64_t{payment.amount} - tip.value_or(0) < least.fareRounded) {
        report(checks, fmt::format("${} paid where the rules give at least ${}{} (fare ${:.2f} for {} aboard, "
                                   "{:.0f} m and {} s in slow traffic at the speeds read; the meter shows: {})",
                                   payment.amount, least.fareRounded, tip ? fmt::format(" + the tip ${}", *tip) : "",
                                   least.fare, least.passengers, ride.leastMetres, ride.leastSlowMs / 1000,
                                   meterShown(world)));
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The ride as the world drove it
// ---------------------------------------------------------------------------

void startRide(ChaosChecks& checks, const SimWorld& world) {
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    RideRecord ride;
    ride.start = taxi != nullptr ? taxi->position : Vec3{};
    ride.destination = checks.asked.destinationMarker;
    ride.lastMeterMs = world.clockMs;
    ride.lastMeterAt = ride.start;
    checks.ride = ride;
}

double metresAt(float speed, std::uint32_t dt) {
    return static_cast<double>(static_cast<float>(dt) / 1000.0f) * static_cast<double>(speed);
}

// The job meters a ride frame by the speed it reads times the time since the
// previous ride frame. At most, the world allows that or the way the taxi
// actually went, whichever is longer; at least, the rules give what the
// speed the host answered makes, forwards or backwards (nothing for a speed
// not answered or not finite).
void meterRideFrame(RideRecord& ride, const SimWorld& world, const SimVehicle& taxi,
                    std::optional<float> speedRead) {
    const std::uint32_t dt = elapsedSince(world.clockMs, ride.lastMeterMs);
    const double driven = distance2D(ride.lastMeterAt, taxi.position);
    ride.meteredMetres += std::max(metresAt(std::fabs(taxi.speed), dt), driven);
    ride.meteredMs += dt;
    if (speedRead && std::isfinite(*speedRead)) {
        const float speed = std::fabs(*speedRead);
        if (static_cast<double>(speed) >= kMeteredSpeed) ride.leastMetres += metresAt(speed, dt);
        if (speed < kSlowSpeed) ride.leastSlowMs += dt;
    }
    ride.lastMeterMs = world.clockMs;
    ride.lastMeterAt = taxi.position;
}

// Who sits in the taxi this frame and the passenger count the job asked for.
// Noted before the frame's payment is checked too: the job may close the
// boarding in the very frame it pays.
void noteAboard(ChaosChecks& checks, const SimWorld& world) {
    if (!checks.ride || checks.ride->paid) return;
    RideRecord& ride = *checks.ride;
    if (checks.asked.passengersAboard) ride.chargedPassengers = checks.asked.passengersAboard;
    if (checks.asked.passengerCountUnanswered) ride.chargedPassengers = 0;
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    if (taxi == nullptr) return;
    for (const PedHandle occupant : taxi->passengerSeats) {
        if (occupant != 0) ride.carried.insert(occupant);
    }
}

void followRide(ChaosChecks& checks, const SimWorld& world, std::int32_t wantedBefore) {
    if (checks.asked.tripStart) startRide(checks, world);
    if (!checks.ride || checks.ride->paid) return;
    RideRecord& ride = *checks.ride;
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    if (taxi == nullptr) return;
    if (!ride.destination && !world.drawnMarkers.empty()) ride.destination = world.drawnMarkers.back().position;
    if (checks.asked.rideFrame && !checks.asked.tripStart) meterRideFrame(ride, world, *taxi, checks.asked.speedRead);
    noteAboard(checks, world);
    if (world.wantedLevel < wantedBefore) ride.wantedShed += wantedBefore - world.wantedLevel;
}

// ---------------------------------------------------------------------------
// [SECTION] Fares
// ---------------------------------------------------------------------------

void endFare(ChaosChecks& checks, FareEnd end) {
    if (!checks.fareOpen) return;
    checks.fareOpen = false;
    checks.fareOverdue = false;
    ++checks.faresEnded[static_cast<std::size_t>(end)];
    if (end != FareEnd::paid) checks.ride.reset();
}

void bookFares(ChaosChecks& checks, const SimWorld& world) {
    const AskedThisFrame& asked = checks.asked;
    if (asked.payment) endFare(checks, FareEnd::paid);
    if (drew(world, screen::kLost)) endFare(checks, FareEnd::lost);
    if (drew(world, screen::kSearchHint) || asked.idleTick || asked.leadTaken) endFare(checks, FareEnd::abandoned);
    if (asked.leadTaken) {
        ++checks.faresBegun;
        checks.fareOpen = true;
        checks.fareBegunMs = checks.gameMs;
        checks.fareOverdue = false;
    }
    if (checks.fareOpen && !checks.fareOverdue && checks.gameMs - checks.fareBegunMs > kLongestFareMs) {
        checks.fareOverdue = true;
        ++checks.faresOverdue;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Release, markers, revenue
// ---------------------------------------------------------------------------

// Searching, on the result screen or idle, the job holds no passengers: every
// ped it kept is let go, but those the search took in this very frame.
void checkReleased(ChaosChecks& checks, const SimWorld& world) {
    const bool holdsNone = drew(world, screen::kSearchHint) || drew(world, screen::kPaid) || drew(world, screen::kLost) ||
                           checks.asked.idleTick;
    if (!holdsNone) return;
    const std::vector<PedHandle>& fresh = checks.asked.madeKept;
    for (const auto& [handle, ped] : world.peds) {
        if (!ped.keptByScript || handle == world.playerPed) continue;
        if (std::find(fresh.begin(), fresh.end(), handle) != fresh.end()) continue;
        const auto known = checks.keptPeds.find(handle);
        if ((known != checks.keptPeds.end() && known->second) || checks.reportedLeaks.contains(handle)) continue;
        report(checks, fmt::format("ped {} is still kept after the job let its passengers go", handle));
        checks.reportedLeaks.insert(handle);
    }
}

template <class Map, class Handle>
void checkCount(ChaosChecks& checks, const Map& objects, std::set<Handle>& stranded, std::size_t most,
                const char* what) {
    std::erase_if(stranded, [&](Handle handle) { return !objects.contains(handle); });
    const std::size_t counted = objects.size() - stranded.size();
    if (counted <= most) return;
    report(checks, fmt::format("{} {} exist, at most {} may", counted, what, most));
    for (const auto& entry : objects) stranded.insert(entry.first);
}

// Once the job has quit it reads the start key again, holding nothing: no
// marker and no group may be left but those the host could not remove.
void checkQuitLeftNothing(ChaosChecks& checks, const SimWorld& world) {
    if (!checks.asked.idleTick || checks.asked.jobStarted) return;
    const auto left = [&](const auto& objects, auto& stranded, const char* what) {
        std::erase_if(stranded, [&](auto handle) { return !objects.contains(handle); });
        const std::size_t count = objects.size() - stranded.size();
        if (count == 0) return;
        report(checks, fmt::format("{} {} left after the job quit", count, what));
        for (const auto& entry : objects) stranded.insert(entry.first);
    };
    left(world.blips, checks.strandedBlips, "map markers");
    left(world.groups, checks.strandedGroups, "ped groups");
}

std::optional<double> shownRevenue(const SimWorld& world) {
    const auto& texts = world.drawnTexts;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i].text != screen::kRevenueLabel || std::fabs(texts[i].x - screen::kResultLabelX) > 1e-4f) continue;
        const std::string& value = texts[i + 1].text;
        if (value.empty() || value[0] != '$') return std::nullopt;
        return std::strtod(value.c_str() + 1, nullptr);
    }
    return std::nullopt;
}

void checkRevenue(ChaosChecks& checks, const SimWorld& world) {
    checks.revenueNotPaid += checks.asked.moneySentAstray;
    if (checks.asked.paymentUnanswered) checks.revenueUnknown = true;
    const std::optional<double> shown = shownRevenue(world);
    if (!shown || checks.revenueMismatched) return;
    const double paid = static_cast<double>(checks.paidSinceGameStart);
    if (checks.revenueUnknown) {
        checks.revenueNotPaid = *shown - paid;
        checks.revenueUnknown = false;
        return;
    }
    const double expected = paid + checks.revenueNotPaid;
    if (std::fabs(*shown - expected) > 0.005) {
        report(checks, fmt::format("the result panel shows revenue ${:.2f}, the money paid since the game "
                                   "started is ${:.2f}",
                                   *shown, expected));
        checks.revenueMismatched = true;
    }
}

void trackKeptPeds(ChaosChecks& checks, const SimWorld& world) {
    std::erase_if(checks.keptPeds, [&](const auto& entry) {
        const auto ped = world.peds.find(entry.first);
        return ped == world.peds.end() || !ped->second.keptByScript;
    });
    std::erase_if(checks.reportedLeaks, [&](PedHandle handle) { return !checks.keptPeds.contains(handle); });
    for (const auto& [handle, ped] : world.peds) {
        if (ped.keptByScript && handle != world.playerPed) checks.keptPeds.emplace(handle, false);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] What the job asked, and the frame checked
// ---------------------------------------------------------------------------

void watchAnswered(ChaosChecks& checks, const SimWorld& world, const CommandCall& call, const NativeCallContext& ctx) {
    AskedThisFrame& asked = checks.asked;
    notePhase(asked, call.hash);
    if (call.hash == nh::IsKeyPressed && slotInt(call, 0) == keys::kStart) asked.idleTick = true;
    if (call.hash == nh::MakePedKeptByScript) asked.madeKept.push_back(slotInt(call, 0));
    if (call.hash == nh::AddBlipForCoord) {
        asked.destinationMarker = Vec3{slotFloat(call, 0), slotFloat(call, 1), slotFloat(call, 2)};
    }
    if (call.hash == nh::GetVehicleSpeed) {
        if (const float* speed = argPointer<const float>(ctx, 1)) asked.speedRead = *speed;
    }
    if (call.hash == nh::GetVehiclePassengerCount) {
        if (const std::int32_t* aboard = argPointer<const std::int32_t>(ctx, 1)) asked.passengersAboard = *aboard;
    }
    if (call.hash == nh::AddPlayerMoney && slotInt(call, 0) != world.playerIndex) {
        asked.moneySentAstray += slotInt(call, 1);
        if (!asked.playerIndexUnanswered) {
            report(checks, fmt::format("${} sent to player {}, not the player", slotInt(call, 1), slotInt(call, 0)));
        }
    }
    if (isOrder(call.hash)) {
        const PedHandle ped = slotInt(call, call.hash == nh::AddPedToGroup ? 1 : 0);
        if (!world.peds.contains(ped)) {
            report(checks, fmt::format("{} given to ped {}, which does not exist", orderName(call.hash), ped));
        }
    }
}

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

void watchGameStart(ChaosChecks& checks) {
    checks.paidSinceGameStart = 0;
    checks.revenueNotPaid = 0.0;
    checks.revenueUnknown = false;
    checks.revenueMismatched = false;
}

void checkFrame(ChaosChecks& checks, const SimWorld& world) {
    checks.gameMs += world.lastFrameMs;
    if (const auto me = world.peds.find(world.playerPed);
        me != world.peds.end() && me->second.vehicle != 0 && me->second.seat == kDriverSeat) {
        checks.taxi = me->second.vehicle;
    }
    noteAboard(checks, world);
    for (; checks.paymentsSeen < world.payments.size(); ++checks.paymentsSeen) {
        checkPayment(checks, world, world.payments[checks.paymentsSeen]);
    }
    bookFares(checks, world);
    followRide(checks, world, checks.wantedLevel);
    checks.wantedLevel = world.wantedLevel;
    checkReleased(checks, world);
    checkQuitLeftNothing(checks, world);
    checkCount(checks, world.groups, checks.strandedGroups, kMostGroups, "ped groups");
    checkCount(checks, world.blips, checks.strandedBlips, kMostMarkers, "map markers");
    checkRevenue(checks, world);
    trackKeptPeds(checks, world);
    checks.asked = {};
    ++checks.frame;
}

std::uint32_t faresEnded(const ChaosChecks& checks) {
    std::uint32_t ended = 0;
    for (const std::uint32_t n : checks.faresEnded) ended += n;
    return ended;
}

FareVerdicts fareVerdicts(const ChaosChecks& checks) {
    // Fares are numbered from 1 as their leads are taken; all but an open
    // one have ended.
    const std::uint32_t closed = checks.fareOpen ? checks.faresBegun - 1 : checks.faresBegun;
    const auto isClosed = [closed](std::uint32_t fare) { return fare >= 1 && fare <= closed; };
    FareVerdicts verdicts;
    verdicts.failed =
        static_cast<std::uint32_t>(std::count_if(checks.failedFares.begin(), checks.failedFares.end(), isClosed));
    verdicts.passed = faresEnded(checks) - verdicts.failed;
    verdicts.violationsOutside = static_cast<std::size_t>(std::count_if(
        checks.violations.begin(), checks.violations.end(), [&](const Violation& v) { return !isClosed(v.fare); }));
    return verdicts;
}
