// The soak's checks catch a job that breaks its promises, and excuse what a
// host fault made impossible. A scripted stand-in for the job asks the host
// what the job would.
//
// Index
//   [SECTION] The stand-in job and its rides
//   [SECTION] Payments
//   [SECTION] Revenue
//   [SECTION] Releases, markers and groups, orders
//   [SECTION] The quit
//   [SECTION] Fares
#include <functional>
#include <set>
#include <string>

#include "host/natives.h"
#include "sim/soak/chaos_checks.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

namespace nh = native_hash;

// ---------------------------------------------------------------------------
// [SECTION] The stand-in job and its rides
// ---------------------------------------------------------------------------

// How the ten ride frames of the stand-in go: their length, the taxi's
// speed, and whether the boarding closes (who is aboard is counted) in the
// first of them.
struct RideFrames {
    std::uint32_t frameMs = 1000;
    float speed = 0.0f;
    bool closesBoarding = false;
};

class ChaosChecksTest : public SimHostTest {
protected:
    ChaosChecks checks;
    VehicleHandle taxi = 0;
    Vec3 destination{};

    void SetUp() override {
        SimHostTest::SetUp();
        world.commandAnswered = [this](SimWorld& w, const CommandCall& call, NativeCallContext& ctx) {
            watchAnswered(checks, w, call, ctx);
        };
        world.commandUnanswered = [this](SimWorld& w, NativeHash hash) { watchUnanswered(checks, w, hash); };
        taxi = spawnVehicle(world, onStreet(0.0f, 20.0f), 0.0f, sim_models::kTaxis[0], 3);
        putPlayerInVehicle(world, taxi);
    }
    void TearDown() override {
        world.commandAnswered = nullptr;
        world.commandUnanswered = nullptr;
        SimHostTest::TearDown();
    }

    static Vec3 onStreet(float x, float y) { return {x, y, city::surfaceHeight(x, y)}; }

    // One frame: the world steps, the stand-in job asks, the host checks.
    void frame(const std::function<void()>& job = [] {}, std::uint32_t dtMs = 1000) {
        beginFrame(world, dtMs);
        job();
        checkFrame(checks, world);
    }

    // A passenger the stand-in job keeps, in the first free seat.
    PedHandle seatedPassenger() {
        const PedHandle ped = spawnPed(world, onStreet(2.0f, 20.0f), sim_models::kOrdinaryPeds[0]);
        findPed(world, ped)->keptByScript = true;
        for (std::int32_t seat = 0; !seatPed(world, ped, taxi, seat) && seat < 3; ++seat) {
        }
        return ped;
    }

    // A ride with one passenger to a point `ahead` metres up the street, the
    // stand-in reading the taxi's speed every ride frame as the meter does
    // (standing for ten one-second frames unless told otherwise); or with
    // the passenger out of the taxi before the ride begins. The taxi ends
    // standing where the ride began.
    PedHandle ride(float ahead, bool passengerAboard = true, RideFrames frames = {}) {
        const PedHandle passenger = seatedPassenger();
        if (!passengerAboard) unseatPed(world, passenger);
        SimVehicle& car = *findVehicle(world, taxi);
        const Vec3 at = car.position;
        destination = {at.x, at.y + ahead, at.z};
        frame([&] {
            float ground = 0.0f;
            GetGroundHeight(destination.x, destination.y, &ground);
            BlipHandle blip = 0;
            AddBlipForCoord(destination.x, destination.y, destination.z, &blip);
        });
        car.speed = frames.speed;
        for (int i = 0; i < 10; ++i) {
            frame(
                [&] {
                    drawMarker();
                    float speed = 0.0f;
                    GetVehicleSpeed(taxi, &speed);
                    std::int32_t aboard = 0;
                    if (i == 0 && frames.closesBoarding) GetVehiclePassengerCount(taxi, &aboard);
                },
                frames.frameMs);
        }
        car.position = at;
        car.speed = 0.0f;
        return passenger;
    }
    void drawMarker() { DrawColouredMarker(destination.x, destination.y, destination.z, 0.0f, 0.0f, 128, 128, 0, 64); }
    // The stand-in pays and, with a tip of 0 or more, draws the meter's fare
    // and tip lines as the job does after paying; `first` runs in the same
    // frame before the payment (the boarding closing at arrival).
    void pay(std::int32_t amount, std::int32_t meterTip = -1, const std::function<void()>& first = [] {}) {
        frame([&] {
            drawMarker();
            first();
            AddPlayerMoney(GetPlayerIndex(), amount);
            if (meterTip >= 0) DisplayText(0.008f, 0.18f, "fare:");
            if (meterTip > 0) DisplayText(0.178f, 0.18f, ("+$" + std::to_string(meterTip)).c_str());
        });
    }

    bool reported(const std::string& part) const {
        for (const Violation& v : checks.violations) {
            if (v.what.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

// ---------------------------------------------------------------------------
// [SECTION] Payments
// ---------------------------------------------------------------------------

// A standing one-passenger ride of ten seconds to a point 40 m ahead allows
// a fare of 2.50 + 1.00 + 0.03 (rounded to 4) and a tip of at most 16.
constexpr std::int32_t kLargestPayout = 20;
// With two carried: a fare of 2 x (2.50 + 1.00) + 0.06 (rounded to 7).
constexpr std::int32_t kLargestPayoutForTwo = 23;

struct PaymentCase {
    const char* name;
    float destinationAhead;
    float taxiSpeed;
    std::int32_t amount;
    std::int32_t meterTip;  // the tip the meter shows; -1: no meter drawn
    const char* reported;   // part of the violation, or "" for none
};

class PaymentChecks : public ChaosChecksTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(PaymentChecks, MoneyArrivesOnlyAsTheRulesAllow) {
    const PaymentCase& c = GetParam();
    ride(c.destinationAhead);
    findVehicle(world, taxi)->speed = c.taxiSpeed;
    pay(c.amount, c.meterTip);
    if (*c.reported == '\0') {
        EXPECT_TRUE(checks.violations.empty()) << checks.violations.front().what;
    } else {
        EXPECT_TRUE(reported(c.reported)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentChecks,
    ::testing::Values(PaymentCase{"TheLargestPayout", 40.0f, 0.0f, kLargestPayout, -1, ""},
                      PaymentCase{"ADollarMore", 40.0f, 0.0f, kLargestPayout + 1, -1, "where the rules allow"},
                      PaymentCase{"ANegativeAmount", 40.0f, 0.0f, -1, -1, "where the rules allow"},
                      PaymentCase{"WhileRolling", 40.0f, 3.0f, 10, -1, "while the taxi moves"},
                      PaymentCase{"FarFromTheMarker", 100.0f, 0.0f, 10, -1, "from the destination marker"},
                      PaymentCase{"FareAndTipWithinTheirLimits", 40.0f, 0.0f, 19, 15, ""},
                      PaymentCase{"AFareTooLargeBesideASmallTip", 40.0f, 0.0f, 10, 2, "where the rules allow"},
                      PaymentCase{"ATipBeyondTheBestReview", 40.0f, 0.0f, 20, 17, "where the rules allow"}),
    [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });

// When the stand-in counts who is aboard.
enum class BoardingCloses { never, onDeparture, withThePayment };

// The least the rules give: the flag drop of each passenger aboard when the
// boarding closed (the lead alone when it never did), the distance and the
// slow traffic the speeds read make; no surcharge and no tip.
struct LeastPaymentCase {
    const char* name;
    int aboard;                    // passengers seated before the ride
    BoardingCloses closes;
    std::uint32_t frameMs;         // each of the ten ride frames
    float speed;                   // the taxi's, all ride long
    std::set<NativeHash> missing;  // commands the host answers with no handler during the ride
    std::int32_t amount;
    const char* reported;  // part of the violation, or "" for none
};

class LeastPaymentChecks : public ChaosChecksTest, public ::testing::WithParamInterface<LeastPaymentCase> {};

TEST_P(LeastPaymentChecks, MoneyNeverFallsShortOfTheRules) {
    const LeastPaymentCase& c = GetParam();
    for (int i = 1; i < c.aboard; ++i) seatedPassenger();
    world.missingHashes = c.missing;
    ride(40.0f, true, {c.frameMs, c.speed, c.closes == BoardingCloses::onDeparture});
    pay(c.amount, -1, [&] {
        std::int32_t aboard = 0;
        if (c.closes == BoardingCloses::withThePayment) GetVehiclePassengerCount(taxi, &aboard);
    });
    world.missingHashes.clear();
    if (*c.reported == '\0') {
        EXPECT_TRUE(checks.violations.empty()) << checks.violations.front().what;
    } else {
        EXPECT_TRUE(reported(c.reported)) << c.name;
        EXPECT_EQ(checks.violations.size(), 1u) << (checks.violations.empty() ? "none" : checks.violations.front().what);
    }
}

// Three aboard for a tenth of a second: 7.50. Ten minutes standing: 2.50 +
// 2.00. Twelve kilometres (ten minutes at 20 m/s): 2.50 + 14.91. Least
// amounts are rounded from a cent below.
INSTANTIATE_TEST_SUITE_P(
    Payments, LeastPaymentChecks,
    ::testing::Values(
        LeastPaymentCase{"ThreeFlagDrops", 3, BoardingCloses::onDeparture, 10, 0.0f, {}, 7, ""},
        LeastPaymentCase{"ADollarShortOfThreeFlagDrops", 3, BoardingCloses::onDeparture, 10, 0.0f, {}, 6,
                         "at least $7"},
        LeastPaymentCase{"ADollarShortOfThreeFlagDropsCountedWithThePayment", 3, BoardingCloses::withThePayment, 10,
                         0.0f, {}, 6, "at least $7"},
        LeastPaymentCase{"TenMinutesInSlowTraffic", 1, BoardingCloses::never, 60000, 0.0f, {}, 4, ""},
        LeastPaymentCase{"ADollarShortOfTenMinutesInSlowTraffic", 1, BoardingCloses::never, 60000, 0.0f, {}, 3,
                         "at least $4"},
        LeastPaymentCase{"TwelveKilometres", 1, BoardingCloses::never, 60000, 20.0f, {}, 17, ""},
        LeastPaymentCase{"ADollarShortOfTwelveKilometres", 1, BoardingCloses::never, 60000, 20.0f, {}, 16,
                         "at least $17"},
        LeastPaymentCase{"NoSpeedAnsweredNothingMetered", 1, BoardingCloses::never, 60000, 20.0f,
                         {native_hash::GetVehicleSpeed}, 2, ""},
        LeastPaymentCase{"NoPassengerCountAnsweredNobodyCharged", 1, BoardingCloses::onDeparture, 1000, 0.0f,
                         {native_hash::GetVehiclePassengerCount}, 0, ""},
        LeastPaymentCase{"NoPassengerCountAnsweredWithThePaymentNobodyCharged", 1, BoardingCloses::withThePayment,
                         1000, 0.0f, {native_hash::GetVehiclePassengerCount}, 0, ""}),
    [](const ::testing::TestParamInfo<LeastPaymentCase>& info) { return std::string(info.param.name); });

// A companion who sits down in the frame of the arrival rode too: the job
// may count it when the boarding closes there.
TEST_F(ChaosChecksTest, APassengerSeatedInTheFrameOfThePaymentIsCarried) {
    ride(40.0f);
    const PedHandle companion = spawnPed(world, onStreet(2.0f, 20.0f), sim_models::kOrdinaryPeds[0]);
    findPed(world, companion)->keptByScript = true;
    pay(kLargestPayoutForTwo, -1, [&] { ASSERT_TRUE(seatPed(world, companion, taxi, 1)); });
    EXPECT_TRUE(checks.violations.empty()) << checks.violations.front().what;
}

TEST_F(ChaosChecksTest, MoneyForARideThatCarriedNobodyIsReported) {
    ride(40.0f, false);
    pay(5);
    EXPECT_TRUE(reported("carried nobody"));
}

TEST_F(ChaosChecksTest, MoneyArrivesAtMostOncePerRideAndNeverOutsideOne) {
    pay(5);
    EXPECT_TRUE(reported("outside any ride"));
    checks.violations.clear();
    ride(40.0f);
    pay(10);
    EXPECT_TRUE(checks.violations.empty());
    pay(10);
    EXPECT_TRUE(reported("a second time"));
}

// ---------------------------------------------------------------------------
// [SECTION] Revenue
// ---------------------------------------------------------------------------

TEST_F(ChaosChecksTest, MoneyThatArrivesAddsUpToTheRevenueShown) {
    ride(40.0f);
    pay(12);
    const auto showRevenue = [](const char* value) {
        return [value] {
            DisplayText(0.76f, 0.90f, "revenue:");
            DisplayText(0.91f, 0.90f, value);
        };
    };
    frame(showRevenue("$12.00"));
    EXPECT_TRUE(checks.violations.empty());
    frame(showRevenue("$14.00"));
    EXPECT_TRUE(reported("revenue $14.00"));

    // After a payment the host could not take, the panel tells the amount.
    watchGameStart(checks);
    checks.violations.clear();
    world.missingHashes = {nh::AddPlayerMoney};
    ride(40.0f);
    pay(9);
    world.missingHashes.clear();
    frame(showRevenue("$9.00"));
    frame(showRevenue("$9.00"));
    EXPECT_TRUE(checks.violations.empty());
}

// ---------------------------------------------------------------------------
// [SECTION] Releases, markers and groups, orders
// ---------------------------------------------------------------------------

struct ReleaseCase {
    const char* name;
    bool releases;
    bool releaseUnanswered;  // the host has no handler for the release
    bool reported;
};

class ReleaseChecks : public ChaosChecksTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseChecks, PedsAreLetGoOnceTheJobSearchesAgain) {
    const ReleaseCase& c = GetParam();
    const PedHandle ped = spawnPed(world, onStreet(5.0f, 30.0f), sim_models::kOrdinaryPeds[0]);
    frame([&] {
        DisplayText(0.01f, 0.05f, "Looking for passengers");
        MakePedKeptByScript(ped);  // taken in the very frame: fine
    });
    EXPECT_TRUE(checks.violations.empty());
    frame([&] { DisplayText(0.01f, 0.05f, "Pick up the passenger"); });
    if (c.releaseUnanswered) world.missingHashes = {nh::ReleasePed};
    frame([&] {
        PedHandle copy = ped;
        if (c.releases) ReleasePed(&copy);
        DisplayText(0.01f, 0.05f, "Looking for passengers");
    });
    EXPECT_EQ(reported("still kept"), c.reported);
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleaseChecks,
                         ::testing::Values(ReleaseCase{"Released", true, false, false},
                                           ReleaseCase{"Forgotten", false, false, true},
                                           ReleaseCase{"HostCouldNotRelease", true, true, false}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(ChaosChecksTest, AThirdMarkerOrASecondGroupIsReported) {
    BlipHandle blips[3] = {};
    frame([&] {
        for (BlipHandle& blip : blips) AddBlipForCoord(1.0f, 2.0f, 3.0f, &blip);
    });
    EXPECT_TRUE(reported("3 map markers"));

    GroupHandle groups[2] = {};
    frame([&] {
        for (GroupHandle& group : groups) CreateGroup(&group);
    });
    EXPECT_TRUE(reported("2 ped groups"));
}

TEST_F(ChaosChecksTest, MarkersTheHostCouldNotRemoveAreExcused) {
    BlipHandle first = 0;
    BlipHandle second = 0;
    frame([&] {
        AddBlipForCoord(1.0f, 2.0f, 3.0f, &first);
        AddBlipForCoord(1.0f, 2.0f, 3.0f, &second);
    });
    world.missingHashes = {nh::RemoveBlip};
    BlipHandle third = 0;
    frame([&] {
        RemoveBlip(first);
        AddBlipForCoord(1.0f, 2.0f, 3.0f, &third);
    });
    EXPECT_TRUE(checks.violations.empty());
}

TEST_F(ChaosChecksTest, OrdersToPedsThatDoNotExistAreReportedEvenWhenTheHostWouldNotSay) {
    const PedHandle lead = spawnPed(world, onStreet(5.0f, 30.0f), sim_models::kOrdinaryPeds[0]);
    constexpr PedHandle kGone = 0x7777;
    frame([&] {
        if (DoesPedExist(lead)) TaskFollowPed(lead, lead, 1.5f);
    });
    EXPECT_TRUE(checks.violations.empty()) << "an order to a ped that exists";
    frame([&] { TaskFollowPed(kGone, lead, 1.5f); });
    EXPECT_TRUE(reported("TaskFollowPed given to ped 30583"));

    // Without an answer the job reads "no such ped": ordering it anyway is
    // the job's fault, not the host's.
    checks.violations.clear();
    world.missingHashes = {nh::DoesPedExist};
    frame([&] {
        DoesPedExist(kGone);
        TaskLookAtPed(kGone, lead);
    });
    EXPECT_TRUE(reported("TaskLookAtPed given to ped 30583"));
}

// ---------------------------------------------------------------------------
// [SECTION] The quit
// ---------------------------------------------------------------------------

struct QuitCase {
    const char* name;
    bool removesMarker;
    bool removesGroup;
    std::set<NativeHash> missing;  // commands the host answers with no handler when the job quits
    const char* reported;          // part of the violation, or "" for none
};

class QuitChecks : public ChaosChecksTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitChecks, NothingOfTheJobIsLeftOnceItHasQuit) {
    const QuitCase& c = GetParam();
    GroupHandle group = 0;
    BlipHandle marker = 0;
    frame([&] {  // the start key starts the job: a group, soon a marker
        IsKeyPressed(18);
        CreateGroup(&group);
        AddBlipForCoord(1.0f, 2.0f, 3.0f, &marker);
    });
    EXPECT_TRUE(checks.violations.empty()) << "the frame that starts the job";
    world.missingHashes = c.missing;
    frame([&] {  // the quit
        if (c.removesMarker) RemoveBlip(marker);
        if (c.removesGroup && DoesGroupExist(group)) RemoveGroup(group);
    });
    world.missingHashes.clear();
    frame([] { IsKeyPressed(18); });  // idle again
    if (*c.reported == '\0') {
        EXPECT_TRUE(checks.violations.empty()) << checks.violations.front().what;
    } else {
        EXPECT_TRUE(reported(c.reported)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Quits, QuitChecks,
    ::testing::Values(QuitCase{"EverythingRemoved", true, true, {}, ""},
                      QuitCase{"AMarkerLeft", false, true, {}, "1 map markers left after the job quit"},
                      QuitCase{"AGroupLeft", true, false, {}, "1 ped groups left after the job quit"},
                      QuitCase{"TheHostCouldNotRemoveTheMarker", true, true, {nh::RemoveBlip}, ""},
                      QuitCase{"TheHostWouldNotSayTheGroupExists", true, true, {nh::DoesGroupExist}, ""}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// [SECTION] Fares
// ---------------------------------------------------------------------------

TEST_F(ChaosChecksTest, FaresAreBookedByHowTheyEnd) {
    const auto takeLead = [] { SetBlipScale(0, 0.7f); };
    frame(takeLead);
    const PedHandle passenger = ride(40.0f);
    pay(10);
    frame([&] {
        PedHandle copy = passenger;
        ReleasePed(&copy);
    });
    frame(takeLead);
    frame([] { DisplayText(0.76f, 0.81f, "Fare lost :("); });
    frame(takeLead);
    frame([] { DisplayText(0.01f, 0.05f, "Looking for passengers"); });
    EXPECT_EQ(checks.faresBegun, 3u);
    EXPECT_EQ(checks.faresEnded, (std::array<std::uint32_t, kFareEndCount>{1, 1, 1}));
    EXPECT_TRUE(checks.violations.empty());
}

TEST_F(ChaosChecksTest, EveryFareEndedPassesOrFailsAndOtherViolationsAreCountedApart) {
    const auto takeLead = [] { SetBlipScale(0, 0.7f); };
    pay(1);  // before the first fare
    frame(takeLead);
    const PedHandle passenger = ride(40.0f);
    pay(10);
    pay(10);  // fare 1, paid twice
    frame([&] {
        PedHandle copy = passenger;
        ReleasePed(&copy);
    });
    frame(takeLead);
    frame([] { DisplayText(0.76f, 0.81f, "Fare lost :("); });  // fare 2, clean
    frame(takeLead);
    frame([] { TaskTurnToFacePed(0x7777, 0); });  // fare 3, still under way: an order to nobody
    ASSERT_EQ(faresEnded(checks), 2u);
    const FareVerdicts verdicts = fareVerdicts(checks);
    EXPECT_EQ(verdicts.passed, 1u);
    EXPECT_EQ(verdicts.failed, 1u);
    EXPECT_EQ(verdicts.passed + verdicts.failed, faresEnded(checks));
    EXPECT_EQ(verdicts.violationsOutside, 2u);
}

}  // namespace
