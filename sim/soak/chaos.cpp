// The chaos host: faults injected into the world and into the answers of the
// job's commands.
//
// Index
//   [SECTION] Chances and limits
//   [SECTION] Drawing
//   [SECTION] Faults that strike the world: passengers, the taxi, the clock
//   [SECTION] Episodes that last: walks, keys held, missing handlers
//   [SECTION] Reading the fault list, and the run's frame
//   [SECTION] Bent answers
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

namespace {

namespace nh = native_hash;

// ---------------------------------------------------------------------------
// [SECTION] Chances and limits
// ---------------------------------------------------------------------------

constexpr std::size_t kind(FaultKind k) { return static_cast<std::size_t>(k); }

// Default chances per frame, for frames of a few hundred milliseconds: a fare
// of a few hundred frames meets a handful of faults and many still get paid.
constexpr std::array<double, kFaultKindCount> kDefaultRates = {
    0.0006,  // vanish
    0.0006,  // die
    0.0006,  // hostile
    0.0004,  // wreck
    0.0008,  // leave
    0.0015,  // keys
    0.003,   // missing
    0.001,   // null-text
    0.003,   // non-finite
    0.002,   // seats
    0.002,   // repeat-ped
    0.003,   // reuse
    0.0008,  // wrap
    0.0004,  // load
};

constexpr std::uint32_t kWrapRoom = 30'000;          // a wrap comes this soon at the latest
constexpr std::uint32_t kLongestLoadJumpMs = 3'600'000;
constexpr float kWalkSpeed = 1.4f;                   // m/s
constexpr float kShortestWalk = 5.0f;
constexpr float kLongestWalk = 80.0f;                // the job's leash is 40
constexpr float kNewTaxiNearest = 60.0f;
constexpr float kNewTaxiFarthest = 120.0f;
constexpr std::size_t kLeftTaxisKept = 4;  // the latest taxis left behind stay in the world
constexpr float kReusedPedNearest = 8.0f;
constexpr float kReusedPedFarthest = 40.0f;
constexpr std::size_t kMostReleasedKept = 64;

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

bool roll(Chaos& chaos, FaultKind k) {
    const double rate = chaos.settings.rates[kind(k)];
    return rate > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(chaos.random) < rate;
}

int between(Chaos& chaos, int low, int high) { return std::uniform_int_distribution<int>(low, high)(chaos.random); }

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

void harmPassenger(Chaos& chaos, SimWorld& world, FaultKind k) {
    const std::vector<PedHandle> peds = jobPeds(world, k != FaultKind::vanish);
    if (peds.empty()) return;
    const PedHandle ped = pick(chaos, peds);
    if (k == FaultKind::vanish) removePed(world, ped);
    if (k == FaultKind::die) killPed(world, ped);
    if (k == FaultKind::hostile) makeHostile(world, ped);
    count(chaos, k);
}

void wreckTaxi(Chaos& chaos, SimWorld& world, const Autopilot& pilot) {
    SimVehicle* taxi = findVehicle(world, pilot.taxi);
    if (taxi == nullptr || taxi->wrecked || taxi->immobilised || chaos.newTaxiFramesLeft > 0) return;
    if (between(chaos, 0, 1) == 0) {
        wreckVehicle(world, pilot.taxi);
    } else {
        immobiliseVehicle(world, pilot.taxi);
    }
    chaos.newTaxiFramesLeft = between(chaos, 10, 120);
    count(chaos, FaultKind::wreck);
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
    chaos.walkTo.reset();
    putPlayerInVehicle(world, taxi);
    // The host clears away cars left behind long ago, as a game does; a soak
    // of thousands of fares would otherwise drive among thousands of them.
    chaos.leftTaxis.push_back(pilot.taxi);
    if (chaos.leftTaxis.size() > kLeftTaxisKept) {
        removeVehicle(world, chaos.leftTaxis.front());
        chaos.leftTaxis.pop_front();
    }
    pilot.taxi = taxi;
    pilot.cruiseTarget.reset();
}

namespace {

// The handle of a ped the job let go goes to a new ped near the player.
void reuseHandle(Chaos& chaos, SimWorld& world) {
    std::erase_if(chaos.released, [&](PedHandle handle) {
        const SimPed* ped = findPed(world, handle);
        return ped != nullptr && ped->keptByScript;
    });
    if (chaos.released.empty()) return;
    const std::size_t index = static_cast<std::size_t>(between(chaos, 0, static_cast<int>(chaos.released.size()) - 1));
    const PedHandle handle = chaos.released[index];
    chaos.released.erase(chaos.released.begin() + static_cast<std::ptrdiff_t>(index));
    removePed(world, handle);
    Vec3 at = pointAround(chaos, playerPosition(world), kReusedPedNearest, kReusedPedFarthest);
    at.z = city::surfaceHeight(at.x, at.y);
    SimPed& ped = world.peds[handle];
    ped = SimPed{};
    ped.position = at;
    ped.model = pick(chaos, sim_models::kOrdinaryPeds);
    count(chaos, FaultKind::reuse);
}

bool rideUnderWay(const SimWorld& world) {
    return std::any_of(world.blips.begin(), world.blips.end(),
                       [](const auto& entry) { return entry.second.ped == 0 && entry.second.route; });
}

// Only from the lower half of the clock, so that, seen through the job's
// wrap-safe differences, the move is a step back and never weeks forward.
void moveClockBeforeWrap(Chaos& chaos, SimWorld& world) {
    if (!rideUnderWay(world) || world.clockMs >= 0x8000'0000u - kWrapRoom) return;
    world.clockMs = static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(between(chaos, 1000, kWrapRoom)));
    count(chaos, FaultKind::wrap);
}

bool loadSavedGame(Chaos& chaos, SimWorld& world) {
    if (world.clockMs < 1000) return false;
    const std::uint32_t longest = std::min(world.clockMs, kLongestLoadJumpMs);
    world.clockMs -= static_cast<std::uint32_t>(between(chaos, 1000, static_cast<int>(longest)));
    count(chaos, FaultKind::load);
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Episodes that last: walks, keys held, missing handlers
// ---------------------------------------------------------------------------

void startEpisodes(Chaos& chaos) {
    if (chaos.missingFramesLeft == 0 && roll(chaos, FaultKind::missing)) {
        static const std::vector<NativeHash> catalogue = simCommandHashes();
        chaos.missing.clear();
        for (int n = between(chaos, 1, 3); n > 0; --n) chaos.missing.insert(pick(chaos, catalogue));
        chaos.missingFramesLeft = between(chaos, 1, 40);
        count(chaos, FaultKind::missing);
    }
    if (chaos.nullTextFramesLeft == 0 && roll(chaos, FaultKind::nullText)) {
        chaos.nullTextFramesLeft = between(chaos, 20, 400);
        count(chaos, FaultKind::nullText);
    }
    if (chaos.bentFramesLeft == 0 && roll(chaos, FaultKind::nonFinite)) {
        chaos.bentHash = pick(chaos, kBendableReadings);
        chaos.bentValue = pick(chaos, kNonFinite);
        chaos.bentFramesLeft = between(chaos, 1, 10);
        count(chaos, FaultKind::nonFinite);
    }
    if (chaos.seatFramesLeft == 0 && roll(chaos, FaultKind::seats)) {
        chaos.seatCount = pick(chaos, kBadSeatCounts);
        chaos.seatFramesLeft = between(chaos, 1, 30);
        count(chaos, FaultKind::seats);
    }
    if (chaos.repeatFramesLeft == 0 && roll(chaos, FaultKind::repeatPed)) {
        chaos.repeatFramesLeft = between(chaos, 1, 20);
        count(chaos, FaultKind::repeatPed);
    }
}

void countDown(int& framesLeft) {
    if (framesLeft > 0) --framesLeft;
}

void applyMissing(Chaos& chaos, SimWorld& world) {
    world.missingHashes.clear();
    if (chaos.missingFramesLeft > 0) world.missingHashes = chaos.missing;
    if (chaos.nullTextFramesLeft > 0) world.missingHashes.insert(nh::GetKeyText);
}

void startWalk(Chaos& chaos, SimWorld& world) {
    playerLeaveVehicle(world);
    const SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr) return;
    const float angle = betweenF(chaos, 0.0f, 2.0f * std::numbers::pi_v<float>);
    const float distance = betweenF(chaos, kShortestWalk, kLongestWalk);
    chaos.walkTo = Vec3{me->position.x + std::cos(angle) * distance, me->position.y + std::sin(angle) * distance, 0.0f};
    chaos.standFramesLeft = between(chaos, 0, 40);
    count(chaos, FaultKind::leave);
}

// One step of the walk; false once it is over and the player goes back.
bool walk(Chaos& chaos, SimWorld& world) {
    SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr || me->vehicle != 0) {
        chaos.walkTo.reset();
        return false;
    }
    const float dx = chaos.walkTo->x - me->position.x;
    const float dy = chaos.walkTo->y - me->position.y;
    const float gap = std::hypot(dx, dy);
    const float step = kWalkSpeed * static_cast<float>(world.lastFrameMs) / 1000.0f;
    if (gap > step) {
        me->position.x += dx / gap * step;
        me->position.y += dy / gap * step;
        me->position.z = city::surfaceHeight(me->position.x, me->position.y);
        return true;
    }
    if (chaos.standFramesLeft > 0) {
        --chaos.standFramesLeft;
        return true;
    }
    chaos.walkTo.reset();
    return false;
}

void pressKeys(Chaos& chaos, SimWorld& world) {
    if (roll(chaos, FaultKind::keys)) {
        constexpr std::array<std::int32_t, 3> kKeys = {keys::kQuit, keys::kStart, kHornPress};
        const int frames = between(chaos, 0, 9) < 7 ? 1 : between(chaos, 2, 100);
        chaos.presses.push_back({pick(chaos, kKeys), frames});
        count(chaos, FaultKind::keys);
    }
    for (KeyPress& press : chaos.presses) {
        if (press.key == kHornPress) {
            world.hornPressed = true;
        } else {
            world.keysDown.insert(press.key);
        }
        --press.framesLeft;
    }
    std::erase_if(chaos.presses, [](const KeyPress& press) { return press.framesLeft <= 0; });
}

// The ped found last, or the leader of a group (the job's lead passenger).
void repeatFoundPed(Chaos& chaos, SimWorld& world, NativeCallContext& ctx) {
    PedHandle again = chaos.lastFound;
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

// ---------------------------------------------------------------------------
// [SECTION] Reading the fault list, and the run's frame
// ---------------------------------------------------------------------------

ChaosSettings everyFault() { return {kDefaultRates}; }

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
        const auto found = std::find(kFaultNames.begin(), kFaultNames.end(), name);
        if (found == kFaultNames.end()) {
            error = "unknown fault kind '" + std::string(name) + "'";
            return std::nullopt;
        }
        const auto k = static_cast<std::size_t>(found - kFaultNames.begin());
        double rate = kDefaultRates[k];
        if (equals != std::string_view::npos) {
            const std::string_view text = item.substr(equals + 1);
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), rate);
            if (failure != std::errc{} || end != text.data() + text.size() || !(rate >= 0.0 && rate <= 1.0)) {
                error = "the chance of '" + std::string(name) + "' must be a number from 0 to 1";
                return std::nullopt;
            }
        }
        settings.rates[k] = rate;
    }
    return settings;
}

Chaos makeChaos(const ChaosSettings& settings, std::uint32_t seed) {
    Chaos chaos;
    chaos.settings = settings;
    chaos.random.seed(seed);
    return chaos;
}

std::vector<std::string_view> faultKindsNeverInjected(const Chaos& chaos) {
    std::vector<std::string_view> never;
    for (std::size_t k = 0; k < kFaultKindCount; ++k) {
        if (chaos.settings.rates[k] > 0.0 && chaos.injected[k] == 0) never.push_back(kFaultNames[k]);
    }
    return never;
}

bool chaosBeforeJob(Chaos& chaos, SimWorld& world, Autopilot& pilot) {
    for (int* framesLeft : {&chaos.missingFramesLeft, &chaos.nullTextFramesLeft, &chaos.bentFramesLeft,
                            &chaos.seatFramesLeft, &chaos.repeatFramesLeft}) {
        countDown(*framesLeft);
    }
    startEpisodes(chaos);
    applyMissing(chaos, world);

    for (const FaultKind k : {FaultKind::vanish, FaultKind::die, FaultKind::hostile}) {
        if (roll(chaos, k)) harmPassenger(chaos, world, k);
    }
    if (chaos.newTaxiFramesLeft > 0 && --chaos.newTaxiFramesLeft == 0) takeNewTaxi(chaos, world, pilot);
    if (roll(chaos, FaultKind::wreck)) wreckTaxi(chaos, world, pilot);
    if (roll(chaos, FaultKind::reuse)) reuseHandle(chaos, world);
    if (roll(chaos, FaultKind::wrap)) moveClockBeforeWrap(chaos, world);
    return roll(chaos, FaultKind::load) && loadSavedGame(chaos, world);
}

void playChaosPlayer(Chaos& chaos, Autopilot& pilot, SimWorld& world) {
    const SimPed* me = findPed(world, world.playerPed);
    const bool driving = me != nullptr && me->vehicle != 0 && me->seat == kDriverSeat;
    if (!chaos.walkTo && driving && roll(chaos, FaultKind::leave)) startWalk(chaos, world);
    if (chaos.walkTo && walk(chaos, world)) {
        world.keysDown.clear();
        world.hornPressed = false;
    } else {
        playAutopilot(pilot, world);
    }
    pressKeys(chaos, world);
}

std::string describeFaultsInForce(const Chaos& chaos) {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    if (chaos.missingFramesLeft > 0) {
        std::string hashes;
        for (const NativeHash hash : chaos.missing) hashes += fmt::format(" {:#010x}", hash);
        add("no handler for" + hashes);
    }
    if (chaos.nullTextFramesLeft > 0) add("no key text");
    if (chaos.bentFramesLeft > 0) add(fmt::format("{:#010x} answers {}", chaos.bentHash, chaos.bentValue));
    if (chaos.seatFramesLeft > 0) add(fmt::format("{} passenger seats", chaos.seatCount));
    if (chaos.repeatFramesLeft > 0) add("the ped search repeats");
    return text;
}

// ---------------------------------------------------------------------------
// [SECTION] Bent answers
// ---------------------------------------------------------------------------

void chaosBendAnswer(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx) {
    if (call.hash == nh::ReleasePed) {
        const auto* handle = reinterpret_cast<const PedHandle*>(static_cast<std::uintptr_t>(call.slots[0]));
        if (handle != nullptr && chaos.released.size() < kMostReleasedKept &&
            std::find(chaos.released.begin(), chaos.released.end(), *handle) == chaos.released.end()) {
            chaos.released.push_back(*handle);
        }
    }
    if (chaos.bentFramesLeft > 0 && call.hash == chaos.bentHash) bendReading(call.hash, chaos.bentValue, ctx);
    if (chaos.seatFramesLeft > 0 && call.hash == nh::GetVehiclePassengerSeatCount) {
        writeOutput<std::int32_t>(ctx, 1, chaos.seatCount);
    }
    if (call.hash == nh::FindRandomPedNear) {
        if (chaos.repeatFramesLeft > 0) repeatFoundPed(chaos, world, ctx);
        const auto* found = argPointer<const PedHandle>(ctx, 6);
        if (found != nullptr && findPed(world, *found) != nullptr) chaos.lastFound = *found;
    }
}
