#pragma once
// What the simulated host checks of the job every frame of a chaos soak. It
// reads only the world, its logs and the commands the job asked for (every
// lookup, answered or not), never the job's own state: the job's phase is
// told by what it drew and asked, the day's revenue by the result panel.
//
// Invariants:
// - release: every ped the job kept is let go again once the job holds no
//   passengers (searching, result screen, idle);
// - markers: at most one ped group and at most two map markers exist;
// - quit: once the job has quit (it reads the start key again and does not
//   start), no map marker and no ped group is left, and (by the release
//   check) no kept ped;
// - payment: money arrives only in a frame in which the taxi stands within the
//   arrival radius of the destination marker, at most once per ride, never
//   more than the fare rules allow for the passengers carried, the distance
//   and time the world drove, and the largest tip the ride could earn, and
//   never less than they give for the passengers aboard when the boarding
//   closed and the speeds the meter read;
// - revenue: the money that arrived since the last game start is the revenue
//   the result panel shows;
// - orders: no order goes to a ped that does not exist at that moment.
// A host fault that makes a check meaningless is accounted for, never
// reported: a ped whose release the host could not take, a marker or group
// the host could not remove, money the host could not pay out, a passenger
// count or a speed the host did not answer (the job then charges for
// nobody, or meters nothing that frame). An existence test the host left
// unanswered excuses no order: the job reads it as "no such ped".
//
// A fare that drags on for half an hour of game time (say a dead passenger
// holds the taxi's only seat, and the job, as it should, waits for a free
// one) is marked overdue, for the player to give it up.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/world/world.h"

struct Violation {
    std::uint64_t frame = 0;
    std::uint32_t fare = 0;  // the fare under way or the one just ended; 0 before the first
    std::string what;
};

enum class FareEnd { paid, lost, abandoned };
inline constexpr std::size_t kFareEndCount = 3;

// The world's record of one ride, from the frame the job drew its destination.
struct RideRecord {
    Vec3 start{};                      // the taxi when the ride began
    std::optional<Vec3> destination;   // the destination marker
    std::set<PedHandle> carried;       // every ped seen in a passenger seat of the taxi
    double meteredMetres = 0.0;        // the most the meter may have counted
    std::uint64_t meteredMs = 0;
    double leastMetres = 0.0;          // the least it must have counted, from the speeds it read
    std::uint64_t leastSlowMs = 0;
    std::optional<std::int32_t> chargedPassengers;  // aboard when the boarding closed; 0 when the host did not say
    std::uint32_t lastMeterMs = 0;     // the clock at the latest ride frame
    Vec3 lastMeterAt{};
    std::int32_t wantedShed = 0;       // the world's wanted level drops during the ride
    bool paid = false;
};

// What the job asked of the host during the current frame.
struct AskedThisFrame {
    bool tripStart = false;      // the ground under a destination: the job started a ride
    bool rideFrame = false;      // the destination marker: a ride frame
    bool leadTaken = false;      // the passenger marker: the search took a lead
    bool idleTick = false;       // the start key: the job was idle
    bool jobStarted = false;     // a new passenger group: the start key started the job
    bool payment = false;
    bool paymentUnanswered = false;
    bool playerIndexUnanswered = false;
    std::optional<std::int32_t> passengersAboard;  // the taxi's passengers as counted when the boarding closed
    bool passengerCountUnanswered = false;
    std::optional<float> speedRead;         // the taxi's speed as the host gave it to the job
    std::vector<PedHandle> madeKept;
    std::optional<Vec3> destinationMarker;
    double moneySentAstray = 0.0;  // paid to a player that is not ours
};

struct ChaosChecks {
    std::uint64_t frame = 0;
    std::uint64_t gameMs = 0;              // frame steps since the start
    VehicleHandle taxi = 0;                // the vehicle the player drives, or drove last
    std::int32_t wantedLevel = 0;          // the player's wanted level at the end of the previous frame
    AskedThisFrame asked;

    // Fares, as the world sees them.
    std::uint32_t faresBegun = 0;
    bool fareOpen = false;
    std::uint64_t fareBegunMs = 0;
    bool fareOverdue = false;
    std::uint32_t faresOverdue = 0;
    std::array<std::uint32_t, kFareEndCount> faresEnded{};
    std::map<std::size_t, std::uint32_t> paidRidesByCarried;  // how many passengers paid rides carried
    std::optional<RideRecord> ride;

    // Accounting for host faults.
    std::map<PedHandle, bool> keptPeds;    // peds the job keeps; true once the host may have refused their release
    std::set<BlipHandle> strandedBlips;    // markers the host could not remove, or already reported
    std::set<GroupHandle> strandedGroups;
    std::size_t paymentsSeen = 0;
    std::int64_t paidSinceGameStart = 0;
    double revenueNotPaid = 0.0;           // counted by the job, never paid out by the host
    bool revenueUnknown = false;           // a payment the host left unanswered: re-read the panel
    bool revenueMismatched = false;        // reported once; compared again from the next game start
    std::set<PedHandle> reportedLeaks;

    std::vector<Violation> violations;
    std::set<std::uint32_t> failedFares;
};

// The world's commandAnswered and commandUnanswered watchers call these.
void watchAnswered(ChaosChecks& checks, const SimWorld& world, const CommandCall& call,
                   const NativeCallContext& ctx);
void watchUnanswered(ChaosChecks& checks, const SimWorld& world, NativeHash hash);
// The host ran its game-start event: the day's totals start again.
void watchGameStart(ChaosChecks& checks);
// After the job's frame: checks the frame and books the fares.
void checkFrame(ChaosChecks& checks, const SimWorld& world);

std::uint32_t faresEnded(const ChaosChecks& checks);

// Every fare that ended either passed or failed (a violation was found while
// it was under way or on its result screen), so passed + failed is the fares
// ended. Violations before the first fare or in the one still under way are
// counted apart.
struct FareVerdicts {
    std::uint32_t passed = 0;
    std::uint32_t failed = 0;
    std::size_t violationsOutside = 0;
};
FareVerdicts fareVerdicts(const ChaosChecks& checks);
