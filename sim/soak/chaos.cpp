// The chaos host: faults injected into the world and into the answers of the
// job's commands.
//
// Index
//   [SECTION] Limits
//   [SECTION] Drawing
//   [SECTION] Faults that strike the world: passengers, the taxi, the clock, the frame
//   [SECTION] Episodes that last: missing handlers, bent answers, walks, keys held
//   [SECTION] Bent answers
//   [SECTION] The fault kinds
//   [SECTION] Reading the fault list, and the run's frame
#include "sim/soak/chaos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

#include "host/natives.h"
#include "sim/commands/command_slots.h"
#include "sim/commands/command_table.h"
#include "sim/play/job_facts.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"

// What an injector may strike, and what it tells the frame.
struct FaultScene {
    SimWorld& world;
    Autopilot& pilot;
    std::uint32_t frameMs = 0;  // the frame's length, over which chances are rolled; a hitch lengthens it
    bool gameLoaded = false;    // a saved game was loaded: the host runs its game-start event
};

namespace {

namespace nh = native_hash;

// ---------------------------------------------------------------------------
// [SECTION] Limits
// ---------------------------------------------------------------------------

constexpr std::size_t kind(FaultKind k) { return static_cast<std::size_t>(k); }

constexpr std::uint32_t kWrapRoom = 30'000;          // a wrap comes this soon at the latest
constexpr std::uint32_t kLongestLoadJumpMs = 3'600'000;
constexpr float kWalkSpeed = 1.4f;                   // m/s
constexpr float kShortestWalk = 5.0f;
constexpr float kLongestWalk = 80.0f;                // well past the job's leash
constexpr float kNewTaxiNearest = 60.0f;
constexpr float kNewTaxiFarthest = 120.0f;
constexpr std::size_t kLeftTaxisKept = 4;  // the latest taxis left behind stay in the world
constexpr float kReusedPedNearest = 8.0f;
constexpr float kReusedPedFarthest = 40.0f;
constexpr std::size_t kMostReleasedKept = 64;
// How long the episodes last, in game time (ms); one frame at the least.
constexpr int kLongestMissingMs = 20'000;
constexpr int kShortestNullTextMs = 10'000;
constexpr int kLongestNullTextMs = 200'000;
constexpr int kLongestNonFiniteMs = 5'000;
constexpr int kLongestBadSeatsMs = 15'000;
constexpr int kLongestRepeatMs = 10'000;
constexpr int kLongestStandMs = 20'000;   // at the end of a walk, before going back
constexpr int kShortestNewTaxiMs = 5'000;  // after a wreck, until the player takes a new taxi
constexpr int kLongestNewTaxiMs = 60'000;
// A key the keys fault holds far longer than a hand holds it: stuck.
constexpr int kStuckOneIn = 3;
constexpr int kShortestStuckMs = 1'000;
constexpr int kLongestStuckMs = 30'000;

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

// ---------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------

bool roll(Chaos& chaos, const FaultScene& scene, FaultKind k) {
    const double rate = chaos.settings.rates[kind(k)];
    return rate > 0.0 &&
           happensInFrame(rate, scene.frameMs, std::uniform_real_distribution<double>(0.0, 1.0)(chaos.random));
}

int between(Chaos& chaos, int low, int high) { return std::uniform_int_distribution<int>(low, high)(chaos.random); }

// The frames of the run that last from `shortestMs` to `longestMs` of game
// time; one at the least.
int framesLasting(Chaos& chaos, int shortestMs, int longestMs) {
    return std::max(1, between(chaos, shortestMs, longestMs) / static_cast<int>(chaos.frameMs));
}

float betweenF(Chaos& chaos, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(chaos.random);
}

template <class List>
auto pick(Chaos& chaos, const List& list) {
    return list[static_cast<std::size_t>(between(chaos, 0, static_cast<int>(std::size(list)) - 1))];
}

void count(Chaos& chaos, FaultKind k) { ++chaos.injected[kind(k)]; }

// The peds the job holds: every ped kept by a script but the player's.
std::vector<PedHandle> jobPeds(const SimWorld& world, bool livingOnly) {
    std::vector<PedHandle> peds;
    for (const auto& [handle, ped] : world.peds) {
        if (handle == world.playerPed || !ped.keptByScript) continue;
        if (livingOnly && (ped.dead || ped.hostileToPlayer)) continue;
        peds.push_back(handle);
    }
    return peds;
}

Vec3 pointAround(Chaos& chaos, const Vec3& centre, float nearest, float farthest) {
    const float angle = betweenF(chaos, 0.0f, 2.0f * std::numbers::pi_v<float>);
    const float distance = betweenF(chaos, nearest, farthest);
    return city::closestStreetPoint(centre.x + std::cos(angle) * distance, centre.y + std::sin(angle) * distance);
}

// ---------------------------------------------------------------------------
// [SECTION] Faults that strike the world: passengers, the taxi, the clock
// ---------------------------------------------------------------------------

// One of the job's peds vanishes, dies or turns hostile, as `k` says.
void harmPassenger(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    const std::vector<PedHandle> peds = jobPeds(scene.world, k != FaultKind::vanish);
    if (peds.empty()) return;
    const PedHandle ped = pick(chaos, peds);
    if (k == FaultKind::vanish) removePed(scene.world, ped);
    if (k == FaultKind::die) killPed(scene.world, ped);
    if (k == FaultKind::hostile) makeHostile(scene.world, ped);
    count(chaos, k);
}

// The taxi is wrecked or immobilised, and some frames later the player takes
// a new one; no second wreck comes before that.
void wreckTaxi(Chaos& chaos, FaultScene& scene, FaultKind k) {
    TaxiWreck& wreck = chaos.wreck;
    if (wreck.newTaxiFramesLeft > 0 && --wreck.newTaxiFramesLeft == 0) takeNewTaxi(chaos, scene.world, scene.pilot);
    if (!roll(chaos, scene, k)) return;
    SimVehicle* taxi = findVehicle(scene.world, scene.pilot.taxi);
    if (taxi == nullptr || taxi->wrecked || taxi->immobilised || wreck.newTaxiFramesLeft > 0) return;
    if (between(chaos, 0, 1) == 0) {
        wreckVehicle(scene.world, scene.pilot.taxi);
    } else {
        immobiliseVehicle(scene.world, scene.pilot.taxi);
    }
    wreck.newTaxiFramesLeft = framesLasting(chaos, kShortestNewTaxiMs, kLongestNewTaxiMs);
    count(chaos, k);
}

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

void takeNewTaxi(Chaos& chaos, SimWorld& world, Autopilot& pilot) {
    const SimVehicle* old = findVehicle(world, pilot.taxi);
    const Vec3 from = old != nullptr ? old->position : playerPosition(world);
    Vec3 at = pointAround(chaos, from, kNewTaxiNearest, kNewTaxiFarthest);
    at.z = city::surfaceHeight(at.x, at.y);
    const ModelId model = pick(chaos, sim_models::kTaxis);
    const VehicleHandle taxi = spawnVehicle(world, at, betweenF(chaos, 0.0f, 360.0f), model, between(chaos, 1, 4));
    chaos.walk.to.reset();
    putPlayerInVehicle(world, taxi);
    // The host clears away cars left behind long ago, as a game does; a soak
    // of thousands of fares would otherwise drive among thousands of them.
    chaos.wreck.leftTaxis.push_back(pilot.taxi);
    if (chaos.wreck.leftTaxis.size() > kLeftTaxisKept) {
        removeVehicle(world, chaos.wreck.leftTaxis.front());
        chaos.wreck.leftTaxis.pop_front();
    }
    pilot.taxi = taxi;
    pilot.cruiseTarget.reset();
}

namespace {

// The handle of a ped the job let go goes to a new ped near the player.
void reuseHandle(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    SimWorld& world = scene.world;
    std::vector<PedHandle>& released = chaos.released.handles;
    std::erase_if(released, [&](PedHandle handle) {
        const SimPed* ped = findPed(world, handle);
        return ped != nullptr && ped->keptByScript;
    });
    if (released.empty()) return;
    const std::size_t index = static_cast<std::size_t>(between(chaos, 0, static_cast<int>(released.size()) - 1));
    const PedHandle handle = released[index];
    released.erase(released.begin() + static_cast<std::ptrdiff_t>(index));
    removePed(world, handle);
    Vec3 at = pointAround(chaos, playerPosition(world), kReusedPedNearest, kReusedPedFarthest);
    at.z = city::surfaceHeight(at.x, at.y);
    SimPed& ped = world.peds[handle];
    ped = SimPed{};
    ped.position = at;
    ped.model = pick(chaos, sim_models::kOrdinaryPeds);
    count(chaos, k);
}

bool rideUnderWay(const SimWorld& world) {
    return std::any_of(world.blips.begin(), world.blips.end(),
                       [](const auto& entry) { return entry.second.ped == 0 && entry.second.route; });
}

// Only from the lower half of the clock, so that, seen through the job's
// wrap-safe differences, the move is a step back and never weeks forward.
void moveClockBeforeWrap(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    SimWorld& world = scene.world;
    if (!rideUnderWay(world) || world.clockMs >= 0x8000'0000u - kWrapRoom) return;
    world.clockMs = static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(between(chaos, 1000, kWrapRoom)));
    count(chaos, k);
}

void loadSavedGame(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    SimWorld& world = scene.world;
    if (world.clockMs < 1000) return;
    const std::uint32_t longest = std::min(world.clockMs, kLongestLoadJumpMs);
    world.clockMs -= static_cast<std::uint32_t>(between(chaos, 1000, static_cast<int>(longest)));
    count(chaos, k);
    scene.gameLoaded = true;
}

// A single frame lasts far longer: the game loads, saves or has lost the
// window's focus.
void hitchFrame(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    scene.frameMs = drawHitchMs(chaos.random);
    count(chaos, k);
}

// ---------------------------------------------------------------------------
// [SECTION] Episodes that last: missing handlers, bent answers, walks, keys held
// ---------------------------------------------------------------------------

// The episode in force counts down its frames; once it is over a new one may
// begin.
bool episodeBegins(Chaos& chaos, const FaultScene& scene, int& framesLeft, FaultKind k) {
    if (framesLeft > 0) --framesLeft;
    return framesLeft == 0 && roll(chaos, scene, k);
}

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

// The player, at the wheel, gets out and walks off.
void startWalk(Chaos& chaos, FaultScene& scene, FaultKind k) {
    SimWorld& world = scene.world;
    const SimPed* driver = findPed(world, world.playerPed);
    const bool driving = driver != nullptr && driver->vehicle != 0 && driver->seat == kDriverSeat;
    if (chaos.walk.to || !driving || !roll(chaos, scene, k)) return;
    playerLeaveVehicle(world);
    const SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr) return;
    const float angle = betweenF(chaos, 0.0f, 2.0f * std::numbers::pi_v<float>);
    const float distance = betweenF(chaos, kShortestWalk, kLongestWalk);
    chaos.walk.to =
        Vec3{me->position.x + std::cos(angle) * distance, me->position.y + std::sin(angle) * distance, 0.0f};
    chaos.walk.standFramesLeft = framesLasting(chaos, 0, kLongestStandMs);
    count(chaos, k);
}

// One step of the walk; false once it is over and the player goes back.
bool walk(Chaos& chaos, SimWorld& world) {
    SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr || me->vehicle != 0) {
        chaos.walk.to.reset();
        return false;
    }
    const float dx = chaos.walk.to->x - me->position.x;
    const float dy = chaos.walk.to->y - me->position.y;
    const float gap = std::hypot(dx, dy);
    const float step = kWalkSpeed * static_cast<float>(world.lastFrameMs) / 1000.0f;
    if (gap > step) {
        me->position.x += dx / gap * step;
        me->position.y += dy / gap * step;
        me->position.z = city::surfaceHeight(me->position.x, me->position.y);
        return true;
    }
    if (chaos.walk.standFramesLeft > 0) {
        --chaos.walk.standFramesLeft;
        return true;
    }
    chaos.walk.to.reset();
    return false;
}

// Held as a hand holds it (a tap, the horn, now and then seconds), or now
// and then stuck for far longer.
void pressKey(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    constexpr std::array<std::int32_t, 3> kKeys = {keys::kQuit, keys::kStart, kHornControl};
    const std::int32_t key = pick(chaos, kKeys);
    const std::uint32_t heldMs = between(chaos, 1, kStuckOneIn) == 1
                                     ? static_cast<std::uint32_t>(between(chaos, kShortestStuckMs, kLongestStuckMs))
                                     : drawHoldMs(chaos.random, key);
    chaos.held.presses.push_back({key, heldMs});
    count(chaos, k);
}

// The frame just played counts off the keys held; those whose time is up
// come up.
void countHeldKeys(Chaos& chaos, std::uint32_t frameMs) {
    for (KeyHold& press : chaos.held.presses) press.leftMs -= std::min(press.leftMs, frameMs);
    std::erase_if(chaos.held.presses, [](const KeyHold& press) { return press.leftMs == 0; });
}

// The keys pressed stay down for their time, on top of the player's input.
void holdKeys(const Chaos& chaos, SimWorld& world) {
    for (const KeyHold& press : chaos.held.presses) {
        if (press.key == kHornControl) {
            world.hornPressed = true;
        } else {
            world.keysDown.insert(press.key);
        }
    }
}


}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Bent answers
// ---------------------------------------------------------------------------

namespace {

void bendToNonFinite(Chaos& chaos, SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
    if (chaos.nonFinite.framesLeft > 0 && call.hash == chaos.nonFinite.hash) bendReading(call.hash, chaos.nonFinite.value, ctx);
}

void bendSeatCount(Chaos& chaos, SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
    if (chaos.seats.framesLeft > 0 && call.hash == nh::GetVehiclePassengerSeatCount) {
        writeOutput<std::int32_t>(ctx, 1, chaos.seats.seats);
    }
}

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

// While the episode lasts the search yields a ped again; it always notes the
// ped it yielded.
void repeatSearch(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx) {
    if (call.hash != nh::FindRandomPedNear) return;
    if (chaos.repeat.framesLeft > 0) repeatFoundPed(chaos, world, ctx);
    const auto* found = argPointer<const PedHandle>(ctx, 6);
    if (found != nullptr && findPed(world, *found) != nullptr) chaos.repeat.lastFound = *found;
}

// Notes the peds the job releases, whose handles the reuse fault hands on.
void noteReleased(Chaos& chaos, SimWorld&, const CommandCall& call, NativeCallContext&) {
    if (call.hash != nh::ReleasePed) return;
    const auto* handle = reinterpret_cast<const PedHandle*>(static_cast<std::uintptr_t>(call.slots[0]));
    std::vector<PedHandle>& released = chaos.released.handles;
    if (handle != nullptr && released.size() < kMostReleasedKept &&
        std::find(released.begin(), released.end(), *handle) == released.end()) {
        released.push_back(*handle);
    }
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

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] The fault kinds
// ---------------------------------------------------------------------------

// The default chances give a fare of a few game minutes a handful of
// faults, and still leave many fares paid.
constexpr std::array<FaultKindRow, kFaultKindCount> kFaultKinds = {{
    {FaultKind::vanish, "vanish", 0.0011, "a passenger disappears from the world", FaultMoment::world,
     harmPassenger},
    {FaultKind::die, "die", 0.0011, "a passenger dies", FaultMoment::world, harmPassenger},
    {FaultKind::hostile, "hostile", 0.0011, "a passenger turns hostile to the player", FaultMoment::world,
     harmPassenger},
    {FaultKind::wreck, "wreck", 0.0007, "the taxi is wrecked or immobilised, then left for another",
     FaultMoment::world, wreckTaxi},
    {FaultKind::leave, "leave", 0.0015, "the player walks off, sometimes past the leash, and back",
     FaultMoment::player, startWalk},
    {FaultKind::keys, "keys", 0.0027, "Backspace, E or the horn held as a hand holds it, or stuck",
     FaultMoment::player, pressKey},
    {FaultKind::missing, "missing", 0.0055, "a few random commands have no handler for a while",
     FaultMoment::answers, withholdHandlers, nullptr, missingInForce},
    {FaultKind::nullText, "null-text", 0.0018, "the key-text command yields null for a while", FaultMoment::answers,
     withholdKeyText, nullptr, nullTextInForce},
    {FaultKind::nonFinite, "non-finite", 0.0055, "coordinates, speeds or distances read NaN or infinite",
     FaultMoment::answers, startNonFiniteReadings, bendToNonFinite, nonFiniteInForce},
    {FaultKind::seats, "seats", 0.0036, "the passenger seat count reads 0, negative or huge", FaultMoment::answers,
     startBadSeatCounts, bendSeatCount, seatsInForce},
    {FaultKind::repeatPed, "repeat-ped", 0.0036, "the ped search yields the ped it found last or the lead",
     FaultMoment::answers, startRepeatedSearch, repeatSearch, repeatInForce},
    {FaultKind::reuse, "reuse", 0.0055, "a released ped vanishes and its handle names a new ped", FaultMoment::world,
     reuseHandle, noteReleased},
    {FaultKind::wrap, "wrap", 0.0015, "the clock nears its wrap past 2^32 during a ride", FaultMoment::world,
     moveClockBeforeWrap},
    {FaultKind::load, "load", 0.0007, "a saved game loads: the clock jumps back, a game starts", FaultMoment::world,
     loadSavedGame},
    {FaultKind::hitch, "hitch", 0.01, "a single frame lasts hundreds of ms, as while the game loads or saves",
     FaultMoment::frame, hitchFrame},
}};

namespace {

constexpr bool everyRowInPlace() {
    for (std::size_t i = 0; i < kFaultKinds.size(); ++i) {
        const FaultKindRow& row = kFaultKinds[i];
        if (kind(row.kind) != i || row.name.empty() || row.help.empty() || row.inject == nullptr) return false;
        if (!(row.defaultChance > 0.0 && row.defaultChance <= 1.0)) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (kFaultKinds[j].name == row.name) return false;
        }
    }
    return true;
}
static_assert(everyRowInPlace(),
              "row i of kFaultKinds is kind i, with a name of its own, a help line, a chance and an injector");

// Runs the injectors of one moment of the frame, in the table's order.
void injectAt(FaultMoment moment, Chaos& chaos, FaultScene& scene) {
    for (const FaultKindRow& row : kFaultKinds) {
        if (row.moment == moment) row.inject(chaos, scene, row.kind);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Reading the fault list, and the run's frame
// ---------------------------------------------------------------------------

ChaosSettings everyFault() {
    ChaosSettings settings;
    for (const FaultKindRow& row : kFaultKinds) settings.rates[kind(row.kind)] = row.defaultChance;
    return settings;
}

std::optional<ChaosSettings> parseFaults(std::string_view list, std::string& error) {
    if (list == "all") return everyFault();
    ChaosSettings settings;
    if (list == "none") return settings;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const std::size_t equals = item.find('=');
        const std::string_view name = item.substr(0, equals);
        const auto row = std::find_if(kFaultKinds.begin(), kFaultKinds.end(),
                                      [name](const FaultKindRow& r) { return r.name == name; });
        if (row == kFaultKinds.end()) {
            error = "unknown fault kind '" + std::string(name) + "'";
            return std::nullopt;
        }
        double rate = row->defaultChance;
        if (equals != std::string_view::npos) {
            const std::string_view text = item.substr(equals + 1);
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), rate);
            if (failure != std::errc{} || end != text.data() + text.size() || !(rate >= 0.0 && rate <= 1.0)) {
                error = "the chance of '" + std::string(name) + "' must be a number from 0 to 1";
                return std::nullopt;
            }
        }
        settings.rates[kind(row->kind)] = rate;
    }
    return settings;
}

Chaos makeChaos(const ChaosSettings& settings, std::uint32_t seed, std::uint32_t fps) {
    Chaos chaos;
    chaos.settings = settings;
    chaos.random.seed(seed);
    chaos.frameMs = frameMsAt(fps);
    return chaos;
}

std::vector<std::string_view> faultKindsNeverInjected(const Chaos& chaos) {
    std::vector<std::string_view> never;
    for (const FaultKindRow& row : kFaultKinds) {
        const std::size_t k = kind(row.kind);
        if (chaos.settings.rates[k] > 0.0 && chaos.injected[k] == 0) never.push_back(row.name);
    }
    return never;
}

std::uint32_t chaosFrameMs(Chaos& chaos, SimWorld& world, Autopilot& pilot, std::uint32_t ordinaryMs) {
    FaultScene scene{world, pilot, ordinaryMs};
    injectAt(FaultMoment::frame, chaos, scene);
    return scene.frameMs;
}

bool chaosBeforeJob(Chaos& chaos, SimWorld& world, Autopilot& pilot) {
    FaultScene scene{world, pilot, world.lastFrameMs};
    injectAt(FaultMoment::answers, chaos, scene);
    applyMissing(chaos, world);
    injectAt(FaultMoment::world, chaos, scene);
    return scene.gameLoaded;
}

void playChaosPlayer(Chaos& chaos, Autopilot& pilot, SimWorld& world) {
    FaultScene scene{world, pilot, world.lastFrameMs};
    countHeldKeys(chaos, world.lastFrameMs);
    injectAt(FaultMoment::player, chaos, scene);
    if (chaos.walk.to && walk(chaos, world)) {
        // Off on foot, the player's hands leave the keys.
        world.keysDown.clear();
        world.hornPressed = false;
        letGoAll(pilot.hands);
    } else {
        playAutopilot(pilot, world);
    }
    holdKeys(chaos, world);
}

std::string describeFaultsInForce(const Chaos& chaos) {
    std::string text;
    for (const FaultKindRow& row : kFaultKinds) {
        const std::string part = row.inForce != nullptr ? row.inForce(chaos) : "";
        if (!part.empty()) text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

void chaosBendAnswer(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx) {
    for (const FaultKindRow& row : kFaultKinds) {
        if (row.bend != nullptr) row.bend(chaos, world, call, ctx);
    }
}
