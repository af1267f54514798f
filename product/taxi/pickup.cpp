/*
 * Runs the wait for a found fare, from the taxi's approach until the lead passenger sits in it.
 * Each frame pickupFrame checks the lead and the distance, then prompts, greets or, on the horn,
 * calls boardPassengers to send the listed peds to random free seats. The trip starts once the
 * lead is seated, even if companions are still walking. closeBoarding later settles who came
 * along: it fixes the trip's passenger count and drops everyone not aboard from the list.
 */
#include "taxi/pickup.h"

#include <algorithm>
#include <array>
#include <random>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/fare_end.h"
#include "taxi/job_clock.h"
#include "taxi/job_panels.h"
#include "taxi/mission_state.h"
#include "taxi/ped_orders.h"
#include "taxi/quit_press.h"
#include "taxi/ride_abort.h"
#include "taxi/speech.h"
#include "taxi/trip_start.h"

namespace {
constexpr std::int32_t kBoardingPace = 2;

struct SeatEntry {
    std::int32_t index;
    bool free;
};

// The clamp keeps the count within the fixed seat array; an unanswered query leaves 0, which
// boardPassengers treats as no seats.
std::int32_t passengerSeatCount() {
    std::int32_t seats = 0;
    GetVehiclePassengerSeatCount(mission.taxi, &seats);
    return std::clamp(seats, 0, kMostPassengerSeats);
}

void greet(PedHandle lead) {
    ensurePedKept(lead);
    TaskTurnToFacePed(lead, mission.playerPed);
    TaskLookAtPed(lead, mission.playerPed);
    sayLine(lead, kGreetingContext);
    mission.greeted = true;
}

// A ped sitting in the taxi still counts as left behind if it is dead or hostile to the player.
bool isAboard(PedHandle ped) {
    return DoesPedExist(ped) && !IsPedDead(ped) && !IsPedHostileToPed(ped, mission.playerPed) &&
           IsPedInVehicle(ped, mission.taxi);
}
}  // namespace

void pickupFrame() {
    if (mission.passengers.empty()) return;
    showTitle();
    if (quitPressed()) {
        releasePassengers();
        return;
    }
    const PedHandle lead = mission.passengers.front();
    if (!DoesPedExist(lead) || IsPedDead(lead)) {
        releasePassengers();
        return;
    }

    Vec3 ped;
    Vec3 taxi;
    GetPedCoordinates(lead, &ped.x, &ped.y, &ped.z);
    GetVehicleCoordinates(mission.taxi, &taxi.x, &taxi.y, &taxi.z);
    float distance = 0.0f;
    GetDistance2D(taxi.x, taxi.y, ped.x, ped.y, &distance);
    // Exactly giveUpDistance still keeps the passengers; only farther loses them.
    if (distance > static_cast<float>(mission.settings.giveUpDistance)) {
        releasePassengers();
        return;
    }

    if (distance >= static_cast<float>(mission.settings.nearDistance)) {
        showHint("Pick up the passenger");
        // Cleared while the taxi is away, so the lead greets once on each approach.
        mission.greeted = false;
    } else {
        const std::uint32_t now = readHostTimeMs();
        if (isBefore(now, mission.pickupWaitUntil, static_cast<std::uint32_t>(mission.settings.boardingWaitMs))) {
            showHint("Wait...");
        } else if (IsPlayerHornPressed(GetPlayerHandle(GetPlayerIndex()))) {
            boardPassengers();
            mission.pickupWaitUntil = now + static_cast<std::uint32_t>(mission.settings.boardingWaitMs);
        } else {
            showHint("Sound the horn");
            if (!mission.greeted) greet(lead);
        }
        // Tested during the "Wait..." time too, so the trip need not wait for it to run out.
        if (IsPedInVehicle(lead, mission.taxi)) startTrip();
    }
    checkRideAbort();
    showMeter();
}

void boardPassengers() {
    if (mission.passengers.empty()) return;
    const std::int32_t seatCount = passengerSeatCount();
    // With no seats, the search for seat 0 below would fail and `last - 1` would point before the
    // array.
    if (seatCount == 0) return;

    std::array<SeatEntry, kMostPassengerSeats> seats;
    for (std::int32_t i = 0; i < seatCount; ++i) seats[i] = {i, IsVehicleSeatFree(mission.taxi, i)};

    // A fresh engine per horn press, so boarding never moves the job's own sequence.
    std::mt19937 shuffle{std::random_device{}()};
    // Each entry swaps with a random one at or before it, which makes every order equally likely.
    for (std::int32_t k = 1; k < seatCount; ++k) {
        const std::int32_t j = std::uniform_int_distribution<std::int32_t>(0, k)(shuffle);
        if (j != k) std::swap(seats[k], seats[j]);
    }
    // Seat 0 (beside the driver) is always the last choice; the list holds
    // seats 0 to seatCount - 1, so it is always there.
    const auto last = seats.begin() + seatCount;
    // For example, the order 2, 0, 1, 3 becomes 2, 3, 1, 0.
    std::iter_swap(std::find_if(seats.begin(), last, [](const SeatEntry& s) { return s.index == 0; }), last - 1);

    auto cursor = seats.begin();
    for (const PedHandle passenger : mission.passengers) {
        cursor = std::find_if(cursor, last, [](const SeatEntry& s) { return s.free; });
        if (cursor == last) return;  // out of free seats: the marker stays
        const std::int32_t seat = cursor->index;
        // Moving past the seat just taken keeps two passengers from being sent to the same one.
        ++cursor;
        if (DoesPedExist(passenger) && !IsPedDead(passenger) && !IsPedInVehicle(passenger, mission.taxi)) {
            ensurePedKept(passenger);
            resetPedOrders(passenger);
            SetNextTaskPace(kBoardingPace);
            TaskEnterVehicleAsPassenger(passenger, mission.taxi, seat);
        }
    }
    // Reached only when the free seats sufficed for the whole list.
    RemoveBlip(mission.searchBlip);
}

void closeBoarding() {
    std::int32_t aboard = 0;
    GetVehiclePassengerCount(mission.taxi, &aboard);
    // This is the host's count of passengers in the taxi, not the length of the list.
    mission.trip.passengerCount = static_cast<std::uint32_t>(aboard);

    // Left-behind peds in ascending handle order, each once; at most every
    // listed ped is left behind.
    std::array<PedHandle, kMostPassengerSeats> leftBehind;
    std::size_t count = 0;
    // Leavers are collected first, because removing them here would shift the list under the loop.
    for (const PedHandle ped : mission.passengers) {
        if (!isAboard(ped)) leftBehind[count++] = ped;
    }
    std::sort(leftBehind.begin(), leftBehind.begin() + count);
    // unique drops only neighbouring duplicates, so it relies on the sort: 7, 3, 7 becomes 3, 7.
    const auto end = std::unique(leftBehind.begin(), leftBehind.begin() + count);

    for (auto it = leftBehind.begin(); it != end; ++it) {
        // ReleasePed receives the address of this copy, so `*it` still holds the handle for
        // removeAll.
        PedHandle ped = *it;
        if (DoesPedExist(ped) && !IsPedDead(ped)) {
            ClearPedOrders(ped);
            ClearPedState(ped);
        }
        ReleasePed(&ped);
        mission.passengers.removeAll(*it);
    }
}
