// Each fault kind of the chaos mode does to the world, the clock, the
// player or the host's answers what it says, and only when chosen.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "host/natives.h"
#include "sim/soak/chaos.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

namespace nh = native_hash;

// Puts one player taxi and one pedestrian kept by the script into a small world and lets chaos act
// on them. The fixture hooks chaos into the world's answered commands, so bent answers reach the
// tests through the same natives a script would call. Most tests choose a kind at rate 1, let a
// frame strike, then look at the world, the pilot or the answers. Clearing the settings afterwards
// stops new faults while an episode already begun plays on. The last tests check how a fault list
// is read into rates.
class ChaosTest : public SimHostTest {
protected:
    Chaos chaos;
    Autopilot pilot;
    VehicleHandle taxi = 0;
    PedHandle passenger = 0;

    void SetUp() override {
        SimHostTest::SetUp();
        // The hook holds a pointer to this fixture and reads its chaos at call time, so replacing
        // chaos in only() needs no new hook.
        world.commandAnswered = [this](SimWorld& w, const CommandCall& call, NativeCallContext& ctx) {
            chaosBendAnswer(chaos, w, call, ctx);
        };
        taxi = spawnVehicle(world, onStreet(0.0f, 20.0f), 0.0f, sim_models::kTaxis[0], 3);
        putPlayerInVehicle(world, taxi);
        pilot.taxi = taxi;
        passenger = spawnPed(world, onStreet(4.0f, 30.0f), sim_models::kOrdinaryPeds[0]);
        findPed(world, passenger)->keptByScript = true;  // the job's
    }
    void TearDown() override {
        // Unhooked before the base tears down, so that no command answered from here on reaches
        // back into the fixture through the captured pointer.
        world.commandAnswered = nullptr;
        SimHostTest::TearDown();
    }

    // The height comes from the map, so whatever is spawned here stands on the surface at that x
    // and y.
    static Vec3 onStreet(float x, float y) { return {x, y, city::surfaceHeight(x, y)}; }

    // Builds chaos anew with this one kind certain and the others at their default rate. Injection
    // counts and episodes of an earlier chaos are dropped with it, and the fixed seed makes the
    // strike repeatable.
    void only(FaultKind kind) {
        ChaosSettings settings;
        settings.rates[static_cast<std::size_t>(kind)] = 1.0;
        chaos = makeChaos(settings, 3);
    }
    // The frame must begin first, since chaos acts between the start of a frame and the job's turn
    // in it. The result says whether a game start came with the strike, which a loaded game
    // brings.
    bool strike() {
        beginFrame(world, 100);
        return chaosBeforeJob(chaos, world, pilot);
    }
};

TEST_F(ChaosTest, KindsChosenButNeverInjectedAreNamed) {
    ChaosSettings settings;
    settings.rates[static_cast<std::size_t>(FaultKind::die)] = 1.0;
    settings.rates[static_cast<std::size_t>(FaultKind::wrap)] = 1.0;  // strikes only while a ride is under way
    chaos = makeChaos(settings, 3);
    // Nothing has struck yet, so both chosen kinds are named, and kinds left at their default rate
    // are not. After one strike die drops out, while wrap stays because no ride is under way in
    // this world.
    EXPECT_EQ(faultKindsNeverInjected(chaos), (std::vector<std::string_view>{"die", "wrap"}));
    strike();
    EXPECT_TRUE(findPed(world, passenger)->dead);
    EXPECT_EQ(faultKindsNeverInjected(chaos), std::vector<std::string_view>{"wrap"});
}

struct StrikeCase {
    FaultKind kind;
    // A plain function pointer, so the lambdas in the table can capture nothing and get what they
    // inspect as arguments.
    bool (*struck)(SimWorld& world, PedHandle passenger, VehicleHandle taxi);
};

class FaultKinds : public ChaosTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(FaultKinds, StrikeWhenChosen) {
    const StrikeCase& c = GetParam();
    const std::string_view name = kFaultKinds[static_cast<std::size_t>(c.kind)].name;
    // Far enough from both ends to tell the clock faults apart: a wrap must lift it to at least
    // 4,294,937,295, a load must drop it below 5,000,000, and two plain frames of 100 ms do
    // neither.
    world.clockMs = 5'000'000;
    BlipHandle destination = 0;
    AddBlipForCoord(500.0f, 500.0f, 10.0f, &destination);  // a ride is under way
    SetBlipRoute(destination, true);

    // Chaos is still the default one here. This strike shows that the world alone does not satisfy
    // the check, so a later success can only come from the chosen kind.
    EXPECT_FALSE(strike());
    EXPECT_FALSE(c.struck(world, passenger, taxi)) << name << " with no fault chosen";
    only(c.kind);
    EXPECT_EQ(strike(), c.kind == FaultKind::load) << name << ": only a loaded game brings a game start";
    EXPECT_TRUE(c.struck(world, passenger, taxi)) << name;
    // Exactly one, since only() started the counts afresh and a single frame has been struck
    // since.
    EXPECT_EQ(chaos.injected[static_cast<std::size_t>(c.kind)], 1u) << name;
}

const StrikeCase kStrikes[] = {
    {FaultKind::vanish, [](SimWorld& w, PedHandle ped, VehicleHandle) { return findPed(w, ped) == nullptr; }},
    {FaultKind::die, [](SimWorld& w, PedHandle ped, VehicleHandle) { return findPed(w, ped)->dead; }},
    {FaultKind::hostile, [](SimWorld& w, PedHandle ped, VehicleHandle) { return findPed(w, ped)->hostileToPlayer; }},
    {FaultKind::wreck,
     [](SimWorld& w, PedHandle, VehicleHandle taxi) {
         // A wreck fault may leave the car either way, and both count, since neither can be driven
         // on.
         const SimVehicle& car = *findVehicle(w, taxi);
         return car.wrecked || car.immobilised;
     }},
    {FaultKind::missing,
     [](SimWorld& w, PedHandle, VehicleHandle) { return !w.missingHashes.empty() && w.missingHashes.size() <= 3; }},
    {FaultKind::nullText,
     [](SimWorld& w, PedHandle, VehicleHandle) { return w.missingHashes == std::set<NativeHash>{nh::GetKeyText}; }},
    {FaultKind::seats,
     [](SimWorld&, PedHandle, VehicleHandle taxi) {
         // Starts at the taxi's true seat count, so a call that left the value untouched would
         // read as no fault.
         std::int32_t seats = 3;
         GetVehiclePassengerSeatCount(taxi, &seats);
         return seats != 3;  // 0, negative or far more than the taxi has
     }},
    {FaultKind::wrap, [](SimWorld& w, PedHandle, VehicleHandle) { return w.clockMs >= 0xFFFFFFFFu - 30'000; }},
    {FaultKind::load, [](SimWorld& w, PedHandle, VehicleHandle) { return w.clockMs < 5'000'000; }},
};

INSTANTIATE_TEST_SUITE_P(Chaos, FaultKinds, ::testing::ValuesIn(kStrikes),
                         [](const ::testing::TestParamInfo<StrikeCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so the hyphens of the kind names are taken out.
                             std::string name(kFaultKinds[static_cast<std::size_t>(info.param.kind)].name);
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(ChaosTest, ANonFiniteFaultBendsOneKindOfReadingForAWhile) {
    only(FaultKind::nonFinite);
    strike();
    // Read from the world itself and not through a native, so it stays finite whichever reading is
    // bent and can serve as input to the calls below.
    const Vec3 at = findVehicle(world, taxi)->position;
    // Six natives are asked in the same frame and each adds one if its answer is not finite. A sum
    // of 1 shows that the fault picks a single native and leaves the other five alone. For
    // positions x stands for the whole answer.
    int bent = 0;
    Vec3 v;
    GetVehicleCoordinates(taxi, &v.x, &v.y, &v.z);
    bent += !std::isfinite(v.x);
    GetPedCoordinates(passenger, &v.x, &v.y, &v.z);
    bent += !std::isfinite(v.x);
    GetOffsetFromVehicle(taxi, 0.0f, 50.0f, 0.0f, &v.x, &v.y, &v.z);
    bent += !std::isfinite(v.x);
    float value = 0.0f;
    GetVehicleSpeed(taxi, &value);
    bent += !std::isfinite(value);
    GetDistance2D(0.0f, 0.0f, at.x, at.y, &value);
    bent += !std::isfinite(value);
    GetGroundHeight(at.x, at.y, &value);
    bent += !std::isfinite(value);
    EXPECT_EQ(bent, 1);
}

// A violation found while answers are bent ends with the episodes in force,
// in the table's order; episodes whose frames have run out are not named.
TEST_F(ChaosTest, TheEpisodesInForceAreDescribedInTheTablesOrder) {
    EXPECT_EQ(describeFaultsInForce(chaos), "");
    // The episodes are written by hand instead of struck, so hashes, values and lengths are known.
    // In the braced ones the last number is the frames left, as in -1 seats for 4 frames.
    chaos.missing = {{0x00000010, 0x0000ab00}, 3};
    chaos.nullText.framesLeft = 1;
    chaos.nonFinite = {native_hash::GetVehicleSpeed, -INFINITY, 2};
    chaos.seats = {-1, 4};
    chaos.repeat.framesLeft = 5;
    EXPECT_EQ(describeFaultsInForce(chaos),
              fmt::format("no handler for 0x00000010 0x0000ab00; no key text; {:#010x} answers -inf; "
                          "-1 passenger seats; the ped search repeats",
                          native_hash::GetVehicleSpeed));
    // The hashes and the bent value stay stored; only the frame count says that an episode is
    // over. No key text with 1 frame left and the seats with 4 are still in force.
    chaos.missing.framesLeft = 0;
    chaos.nonFinite.framesLeft = 0;
    chaos.repeat.framesLeft = 0;
    EXPECT_EQ(describeFaultsInForce(chaos), "no key text; -1 passenger seats");
}

TEST_F(ChaosTest, TheRepeatingSearchYieldsTheSamePedAgain) {
    // More peds near the point searched give the search a choice. With the passenger alone,
    // finding the same ped twice would prove nothing.
    for (float x : {8.0f, -8.0f, 12.0f, -12.0f}) spawnPed(world, onStreet(x, 40.0f), sim_models::kOrdinaryPeds[1]);
    only(FaultKind::repeatPed);
    strike();
    PedHandle first = -1;
    PedHandle second = -1;
    AllowRandomPedSearch();
    FindRandomPedNear(0.0f, 40.0f, 0.0f, 30.0f, &first);
    FindRandomPedNear(0.0f, 40.0f, 0.0f, 30.0f, &second);
    // Needed before the comparison, because two searches that found nothing would leave both
    // handles at -1 and so equal.
    ASSERT_NE(findPed(world, first), nullptr);
    EXPECT_EQ(second, first);
}

TEST_F(ChaosTest, AReleasedHandleComesBackAsAnotherPed) {
    // A copy by value, since the ped behind this handle is about to be replaced.
    const Vec3 before = findPed(world, passenger)->position;
    only(FaultKind::reuse);
    // ReleasePed gets the address of a copy, so the passenger handle keeps its number for the
    // lookup after the strike whatever the call writes back.
    PedHandle copy = passenger;
    ReleasePed(&copy);
    strike();
    const SimPed* reborn = findPed(world, passenger);
    ASSERT_NE(reborn, nullptr);
    EXPECT_FALSE(reborn->keptByScript);
    // The same number now names a ped that the script does not keep and that stands elsewhere, so
    // it is not the old one let go.
    EXPECT_GT(std::hypot(reborn->position.x - before.x, reborn->position.y - before.y), 0.5f);
}

TEST_F(ChaosTest, AWreckedTaxiIsLeftForAFreshOneBeyondTheLeash) {
    only(FaultKind::wreck);
    strike();
    // No further wrecks, but the one in progress is kept in chaos and goes on. The loop gives it
    // up to 5000 frames of 100 ms to move the player into another vehicle.
    chaos.settings = {};
    for (int i = 0; i < 5000 && findPed(world, world.playerPed)->vehicle == taxi; ++i) strike();
    const VehicleHandle fresh = findPed(world, world.playerPed)->vehicle;
    ASSERT_NE(fresh, taxi);
    // Also rules out a player who merely got out, whose vehicle would be 0, and shows that the
    // pilot was told of the change.
    EXPECT_EQ(pilot.taxi, fresh);
    const Vec3 a = findVehicle(world, taxi)->position;
    const Vec3 b = findVehicle(world, fresh)->position;
    EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 40.0f);
}

TEST_F(ChaosTest, TaxisLeftLongAgoAreClearedAwayWithTheirPassengersLeftStanding) {
    ASSERT_TRUE(seatPed(world, passenger, taxi, 0));
    std::vector<VehicleHandle> taxis{taxi};
    // Six changes make seven taxis with the first one. The two oldest must be gone and the latest
    // five remain, so an old taxi does not vanish the moment it is left.
    for (int i = 0; i < 6; ++i) {
        takeNewTaxi(chaos, world, pilot);
        taxis.push_back(pilot.taxi);
    }
    EXPECT_EQ(findVehicle(world, taxis[0]), nullptr);
    EXPECT_EQ(findVehicle(world, taxis[1]), nullptr);
    for (std::size_t i = 2; i < taxis.size(); ++i) EXPECT_NE(findVehicle(world, taxis[i]), nullptr) << i;
    // The passenger sat in the first taxi, now removed. The ped must survive it and must not go on
    // pointing at a vehicle that no longer exists.
    EXPECT_EQ(findPed(world, passenger)->vehicle, 0);
    EXPECT_EQ(findPed(world, world.playerPed)->vehicle, taxis.back());
}

TEST_F(ChaosTest, ThePlayerWalksOffAndComesBack) {
    only(FaultKind::leave);
    playChaosPlayer(chaos, pilot, world);
    EXPECT_EQ(findPed(world, world.playerPed)->vehicle, 0);
    // With the rate still at 1 the player could be sent off again; cleared, only the walk already
    // begun plays out.
    chaos.settings = {};
    int frames = 0;
    for (; frames < 2000 && findPed(world, world.playerPed)->vehicle == 0; ++frames) {
        beginFrame(world, 500);
        playChaosPlayer(chaos, pilot, world);
    }
    // The loop must have run more than once, so the player was really away and not put back in the
    // first frame.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(findPed(world, world.playerPed)->vehicle, taxi);
}

TEST_F(ChaosTest, KeysAreHeldAsAHandHoldsThemOrStuck) {
    // Backspace alone tells: the driver itself never presses it.
    constexpr std::uint32_t kFrameMs = 10;
    std::vector<std::uint32_t> heldMs;
    // Each seed gives one key press. Seeds that press another key leave ms at 0 and are not
    // counted, so up to 999 seeds are tried to gather 40 holds of Backspace.
    for (std::uint32_t seed = 1; heldMs.size() < 40 && seed < 1000; ++seed) {
        ChaosSettings settings;
        settings.rates[static_cast<std::size_t>(FaultKind::keys)] = 1.0;
        chaos = makeChaos(settings, seed);
        playChaosPlayer(chaos, pilot, world);
        ASSERT_EQ(chaos.injected[static_cast<std::size_t>(FaultKind::keys)], 1u);
        chaos.settings = {};
        std::uint32_t ms = 0;
        // The limit ends the loop if the key is never let go; the time recorded then breaks the
        // upper bound below instead of hanging the test.
        while (world.keysDown.contains(14) && ms <= 60'000) {
            beginFrame(world, kFrameMs);
            ms += kFrameMs;
            playChaosPlayer(chaos, pilot, world);
        }
        if (ms > 0) heldMs.push_back(ms);
    }
    ASSERT_EQ(heldMs.size(), 40u);
    int taps = 0;
    for (const std::uint32_t ms : heldMs) {
        EXPECT_GE(ms, kShortestTapMs) << "never a single frame";
        EXPECT_LE(ms, 30'000u + kFrameMs);
        // Time is counted in steps of 10 ms, so a measured hold can run past the real one by up to
        // a frame. The extra frame keeps the longest taps counted as taps.
        taps += ms <= kLongestTapMs + kFrameMs;
    }
    EXPECT_GT(taps, 10) << "mostly taps";
    EXPECT_LT(taps, 40) << "and some held for seconds";
}

TEST_F(ChaosTest, AHitchLengthensTheFrameItStrikes) {
    EXPECT_EQ(chaosFrameMs(chaos, world, pilot, 17), 17u) << "not chosen";
    only(FaultKind::hitch);
    // At rate 1 each of the 50 frames is a hitch, so the 17 ms asked for never comes back and the
    // count reaches 50.
    for (int i = 0; i < 50; ++i) {
        const std::uint32_t ms = chaosFrameMs(chaos, world, pilot, 17);
        EXPECT_GE(ms, kShortestHitchMs);
        EXPECT_LE(ms, kLongestHitchMs);
    }
    EXPECT_EQ(chaos.injected[static_cast<std::size_t>(FaultKind::hitch)], 50u);
    EXPECT_FALSE(strike()) << "nothing else of the frame";
}

struct FaultListCase {
    const char* list;
    bool parses;
    std::size_t kindsOn;
};

class FaultLists : public ::testing::TestWithParam<FaultListCase> {};

TEST_P(FaultLists, Parse) {
    const FaultListCase& c = GetParam();
    std::string error;
    const std::optional<ChaosSettings> settings = parseFaults(c.list, error);
    ASSERT_EQ(settings.has_value(), c.parses) << c.list;
    // A list that is refused must say why, and there are no rates to look at.
    if (!settings) {
        EXPECT_FALSE(error.empty());
        return;
    }
    std::size_t on = 0;
    // A kind is on when its rate is above zero. So keys=0 parses yet turns nothing on, and die
    // without a number counts because it gets a rate of its own.
    for (const double rate : settings->rates) on += rate > 0.0;
    EXPECT_EQ(on, c.kindsOn) << c.list;
}

INSTANTIATE_TEST_SUITE_P(Chaos, FaultLists,
                         ::testing::Values(FaultListCase{"all", true, kFaultKindCount}, FaultListCase{"none", true, 0},
                                           FaultListCase{"die,wrap=0.5", true, 2},
                                           FaultListCase{"keys=0", true, 0}, FaultListCase{"fire", false, 0},
                                           FaultListCase{"die=2", false, 0}, FaultListCase{"die=x", false, 0}));

}  // namespace
