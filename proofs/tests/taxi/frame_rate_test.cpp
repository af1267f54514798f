// The same fare at any frame rate. One scripted fare (a passenger found at
// once, two horn presses held as a hand holds them, a ride along a fixed
// route with a fixed speed profile, the stop at the destination, the result
// screen) is played at every frame rate a run may take, and with hitches:
// the fare charged agrees within a cent per mile driven, the review is the
// same, and the job's timers (the pickup's wait, the first chatter line and
// the gaps between lines, the result screen) last their time to within the
// frame that ends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/natives.h"
#include "sim/play/hands.h"
#include "sim/play/job_facts.h"
#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/frame_clock.h"
#include "sim/world/models.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"
#include "taxi/mission_state.h"

namespace {

constexpr std::uint32_t kWorldSeed = 11;
constexpr JobSeeds kJobSeeds{5, 6};
constexpr std::uint32_t kHandsSeed = 3;
constexpr int kHitchEvery = 40;  // with hitches, one frame in this many is one
constexpr std::uint64_t kMostGameMs = 30 * 60 * 1000;
constexpr std::uint32_t kBoardingWaitMs = 10'000;  // "Wait..." after the horn
constexpr std::uint32_t kFirstChatterMs = 5'000;   // from the ride's start
constexpr std::uint32_t kResultMs = 15'000;        // the result screen

Vec3 onStreet(float x, float y) { return {x, y, city::surfaceHeight(x, y)}; }

// The ride's speed over time, the same at every frame rate: away from the
// kerb to 12 m/s, a slow stretch at 6 m/s, 12 m/s again, and a stop at the
// route's end. Its speed is piecewise linear in time.
class SpeedProfile {
public:
    explicit SpeedProfile(float metres) {
        constexpr float kCruise = 12.0f;
        constexpr float kSlow = 6.0f;
        constexpr float kPullAway = 4.8f;  // s from standing to the cruise, and back
        constexpr float kSlowDown = 2.4f;  // s from the cruise to the slow stretch, and back
        const float ramps = kCruise * kPullAway + (kCruise + kSlow) * kSlowDown;
        const float rest = std::max(metres - ramps, 0.0f);
        knots_ = {{0.0f, 0.0f}};
        add(kPullAway, kCruise);
        add(0.4f * rest / kCruise, kCruise);
        add(kSlowDown, kSlow);
        add(0.2f * rest / kSlow, kSlow);
        add(kSlowDown, kCruise);
        add(0.4f * rest / kCruise, kCruise);
        add(kPullAway, 0.0f);
    }

    // Metres driven and the speed, `ms` after the ride began.
    std::pair<double, float> at(std::uint32_t ms) const {
        const double t = ms / 1000.0;
        double metres = 0.0;
        for (std::size_t i = 1; i < knots_.size(); ++i) {
            const Knot& a = knots_[i - 1];
            const Knot& b = knots_[i];
            if (t < b.seconds) {
                const double speed = a.speed + (b.speed - a.speed) * (t - a.seconds) / (b.seconds - a.seconds);
                return {metres + (a.speed + speed) / 2.0 * (t - a.seconds), static_cast<float>(speed)};
            }
            metres += (a.speed + b.speed) / 2.0 * (b.seconds - a.seconds);
        }
        return {metres, 0.0f};
    }

private:
    struct Knot {
        double seconds;
        double speed;
    };
    void add(double seconds, double speed) { knots_.push_back({knots_.back().seconds + seconds, speed}); }
    std::vector<Knot> knots_;
};

struct Pace {
    const char* name;
    std::uint32_t fps;
    bool hitches;
};

// What a fare played at one pace came to.
struct PlayedFare {
    std::uint32_t longestFrameMs = 0;
    float fare = 0.0f;  // the trip's total as it was paid
    std::int32_t paid = 0;
    double meteredMetres = 0.0;
    double routeMetres = 0.0;
    TripReview review;
    // Each timer: how long it lasted, and the frame that ended it.
    std::uint32_t pickupWaitMs = 0;
    std::uint32_t pickupWaitFrameMs = 0;
    std::uint32_t resultMs = 0;
    std::uint32_t resultFrameMs = 0;
    std::uint32_t firstChatterMs = 0;
    std::uint32_t firstChatterFrameMs = 0;
    std::vector<std::string> chatter;     // the contexts of the chatter lines, in order
    std::vector<std::uint32_t> gapsMs;    // from each line to the next
    std::vector<std::uint32_t> gapFrameMs;
};

bool shows(const SimWorld& world, std::string_view line) {
    return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                       [line](const DrawnText& text) { return text.text == line; });
}

bool destinationMarked(const SimWorld& world) {
    return std::any_of(world.blips.begin(), world.blips.end(),
                       [](const auto& entry) { return entry.second.route && entry.second.ped == 0; });
}

PlayedFare playFare(const Pace& pace) {
    PlayedFare played;
    SimWorld world(kWorldSeed);
    world.ambientPeds = 0;
    world.recordCommandCalls = false;
    world.clockMs = 1'000'000;
    const Vec3 pickup = onStreet(0.0f, 20.0f);
    const VehicleHandle taxi = spawnVehicle(world, pickup, 0.0f, sim_models::kTaxis[2], 3);
    putPlayerInVehicle(world, taxi);
    // 28 m ahead: near enough for the horn, far enough that walking to the
    // taxi takes longer than the pickup's wait.
    const PedHandle lead = spawnPed(world, onStreet(4.0f, 47.5f), sim_models::kOrdinaryPeds[0]);
    startJobSession(world, kJobSeeds);
    world.commandAnswered = [&](SimWorld&, const CommandCall& call, NativeCallContext&) {
        if (call.hash != native_hash::AddPlayerMoney) return;
        played.fare = mission.trip.total;
        played.meteredMetres = mission.trip.distanceMetres;
        played.review = mission.trip.review;
    };

    FrameClock clock = makeFrameClock(pace.fps, false, 0);
    std::mt19937 hitches(kWorldSeed);
    Hands hands = makeHands(kHandsSeed);
    std::map<std::uint32_t, std::uint32_t> frameEndingAt;  // the clock after a frame, and its length
    std::optional<std::uint32_t> hornAt, rideStartAt, paidAt;
    std::optional<SpeedProfile> profile;
    Vec3 heading{};
    std::uint32_t previousClock = world.clockMs;
    bool waited = false;

    for (std::uint64_t gameMs = 0, frame = 0; gameMs < kMostGameMs; ++frame) {
        const bool hitch = pace.hitches && frame % kHitchEvery == kHitchEvery - 1;
        const std::uint32_t frameMs = hitch ? drawHitchMs(hitches) : nextFrameMs(clock);
        gameMs += frameMs;
        played.longestFrameMs = std::max(played.longestFrameMs, frameMs);
        beginFrame(world, frameMs);
        frameEndingAt[world.clockMs] = frameMs;
        SimVehicle& car = *findVehicle(world, taxi);
        car.drive = {};
        car.position = pickup;
        car.speed = 0.0f;
        if (profile) {
            const auto [metres, speed] = profile->at(world.clockMs - *rideStartAt);
            car.position = onStreet(pickup.x + heading.x * static_cast<float>(metres),
                                    pickup.y + heading.y * static_cast<float>(metres));
            car.speed = speed;
        }
        runJobFrame();

        if (!hornAt && shows(world, screen::kWaitHint)) hornAt = previousClock;  // the frame before read the horn
        if (hornAt && !waited && shows(world, screen::kHornHint)) {
            played.pickupWaitMs = world.clockMs - *hornAt;
            played.pickupWaitFrameMs = frameMs;
            waited = true;
        }
        if (!rideStartAt && destinationMarked(world)) {
            rideStartAt = world.clockMs;
            const SimBlip& marker = std::find_if(world.blips.begin(), world.blips.end(), [](const auto& entry) {
                                        return entry.second.route && entry.second.ped == 0;
                                    })->second;
            const float dx = marker.position.x - pickup.x;
            const float dy = marker.position.y - pickup.y;
            played.routeMetres = std::hypot(dx, dy);
            heading = {dx / static_cast<float>(played.routeMetres), dy / static_cast<float>(played.routeMetres), 0.0f};
            profile.emplace(static_cast<float>(played.routeMetres));
        }
        if (!paidAt && !world.payments.empty()) {
            paidAt = world.payments.front().timeMs;
            played.paid = world.payments.front().amount;
        } else if (paidAt && !shows(world, screen::kPaid)) {
            played.resultMs = world.clockMs - *paidAt;
            played.resultFrameMs = frameMs;
            break;
        }
        previousClock = world.clockMs;

        // The player: the start key in the taxi, the horn when asked for it.
        world.keysDown.clear();
        world.hornPressed = false;
        countFrame(hands, frameMs);
        if (world.drawnTexts.empty()) press(hands, keys::kStart);
        if (shows(world, screen::kHornHint)) press(hands, kHornControl);
        putKeysDown(hands, world);
    }
    endJobSession();
    world.commandAnswered = nullptr;

    // The chatter: what the passenger said between the ride's start and its end.
    std::optional<std::uint32_t> lastLine;
    for (const SpeechLine& line : world.speech) {
        if (line.ped != lead || !rideStartAt || !paidAt || line.timeMs <= *rideStartAt || line.timeMs >= *paidAt) {
            continue;
        }
        const std::uint32_t frameMs = frameEndingAt.at(line.timeMs);
        if (lastLine) {
            played.gapsMs.push_back(line.timeMs - *lastLine);
            played.gapFrameMs.push_back(frameMs);
        } else {
            played.firstChatterMs = line.timeMs - *rideStartAt;
            played.firstChatterFrameMs = frameMs;
        }
        played.chatter.push_back(line.context);
        lastLine = line.timeMs;
    }
    return played;
}

// `measured` lasted `nominal`, to within the frame that ended it.
void expectLasted(const char* what, std::uint32_t measured, std::uint32_t nominal, std::uint32_t endingFrameMs) {
    EXPECT_GE(measured, nominal) << what;
    EXPECT_LT(measured, nominal + endingFrameMs) << what << ", ended by a frame of " << endingFrameMs << " ms";
}

TEST(FrameRate, TheSameFareAtAnyFrameRate) {
    const Pace paces[] = {
        {"60 fps", 60, false}, {"20 fps", 20, false}, {"30 fps", 30, false}, {"144 fps", 144, false},
        {"30 fps with hitches", 30, true}, {"60 fps with hitches", 60, true},
    };
    std::vector<PlayedFare> fares;
    for (const Pace& pace : paces) fares.push_back(playFare(pace));
    const PlayedFare& reference = fares.front();
    ASSERT_GT(reference.paid, 0) << "the scripted fare is paid";
    ASSERT_GT(reference.routeMetres, 250.0);
    ASSERT_GE(reference.chatter.size(), 3u);

    std::printf("  %-22s %9s %8s %6s %5s %5s %10s %9s %10s\n", "pace", "longest", "fare", "paid", "tip", "score",
                "metres", "wait ms", "result ms");
    for (std::size_t i = 0; i < fares.size(); ++i) {
        const PlayedFare& fare = fares[i];
        SCOPED_TRACE(paces[i].name);
        std::printf("  %-22s %6u ms %8.4f %6d %5d %5d %10.2f %9u %10u\n", paces[i].name, fare.longestFrameMs,
                    static_cast<double>(fare.fare), fare.paid, fare.review.tip, fare.review.score, fare.meteredMetres,
                    fare.pickupWaitMs, fare.resultMs);

        // The timers, against their own lengths.
        expectLasted("the pickup's wait", fare.pickupWaitMs, kBoardingWaitMs, fare.pickupWaitFrameMs);
        expectLasted("the first chatter line", fare.firstChatterMs, kFirstChatterMs, fare.firstChatterFrameMs);
        expectLasted("the result screen", fare.resultMs, kResultMs, fare.resultFrameMs);

        // The meter took the route as driven, and the fare what it took.
        EXPECT_NEAR(fare.meteredMetres, fare.routeMetres, 12.0 * fare.longestFrameMs / 1000.0);
        const double miles = reference.routeMetres / fare_rules::kMetresPerMile;
        EXPECT_NEAR(fare.fare, reference.fare, 0.01 * miles) << "a cent per mile driven";
        EXPECT_EQ(fare.paid, reference.paid);

        // The review, part by part as its panel shows them (the car's dirt,
        // which the host gathers as it drives, differs in its last digits).
        const TripReview& a = fare.review;
        const TripReview& b = reference.review;
        EXPECT_EQ(a.score, b.score);
        EXPECT_EQ(a.tip, b.tip);
        EXPECT_EQ(a.timeBonus, b.timeBonus);
        EXPECT_EQ(a.distanceBonus, b.distanceBonus);
        EXPECT_EQ(static_cast<int>(a.drivingSkill), static_cast<int>(b.drivingSkill));
        EXPECT_EQ(static_cast<int>(a.carCondition), static_cast<int>(b.carCondition));
        EXPECT_EQ(static_cast<int>(a.carCleanliness), static_cast<int>(b.carCleanliness));
        EXPECT_EQ(a.vip, b.vip);
        EXPECT_EQ(a.wealthGap, b.wealthGap);
        EXPECT_EQ(a.policeDribble, b.policeDribble);

        // The same lines, each after the same gap to within the frame that
        // said it (a line may fall due just as the ride ends).
        const std::size_t common = std::min(fare.chatter.size(), reference.chatter.size());
        EXPECT_LE(std::max(fare.chatter.size(), reference.chatter.size()) - common, 1u);
        for (std::size_t line = 0; line < common; ++line) EXPECT_EQ(fare.chatter[line], reference.chatter[line]) << line;
        for (std::size_t gap = 0; gap + 1 < common; ++gap) {
            const std::uint32_t within = std::max(fare.gapFrameMs[gap], reference.gapFrameMs[gap]);
            EXPECT_LT(std::abs(static_cast<std::int64_t>(fare.gapsMs[gap]) - reference.gapsMs[gap]), within)
                << "gap " << gap << ": " << fare.gapsMs[gap] << " ms against " << reference.gapsMs[gap] << " ms";
        }
    }
}

}  // namespace
