#pragma once
// A chaos mode of the simulated host for soaking the job: on top of the
// autopilot player it injects faults, each kind (sim/soak/fault_kinds.h) at
// its own chance per second of game time, seeded and deterministic. A hitch
// sets the frame's length before the world steps (chaosFrameMs), episodes
// of withheld or bent answers and faults of the world and the clock begin
// before the job's frame (chaosBeforeJob), the player's own mischief comes
// after it (playChaosPlayer, in place of playAutopilot), and answers are bent
// while the job asks (chaosBendAnswer, run from the world's commandAnswered
// watcher). Faults that last are drawn in game time and counted in the run's
// frames, so they last as long at every frame rate.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/play/autopilot.h"
#include "sim/play/hands.h"
#include "sim/soak/fault_kinds.h"
#include "sim/world/frame_clock.h"
#include "sim/world/world.h"

// Each fault kind that keeps state from frame to frame keeps it in a struct
// of its own, one member of Chaos, in the table's order.

// The taxi wrecked, and left for another.
struct TaxiWreck {
    int newTaxiFramesLeft = 0;            // after a wreck: frames until the player takes a new taxi
    std::deque<VehicleHandle> leftTaxis;  // the taxis the player left for new ones, oldest first
};

// The player's mischief.
struct WalkOff {
    std::optional<Vec3> to;   // on foot, walking here, away from the taxi
    int standFramesLeft = 0;  // then standing there before going back
};
struct HeldKeys {
    std::vector<KeyHold> presses;  // keys held on top of the player's own (hands.h)
};

// The episodes of withheld or bent answers: in force while framesLeft is
// above 0.
struct MissingHandlers {
    std::set<NativeHash> hashes;  // no handler for these
    int framesLeft = 0;
};
struct NullKeyText {
    int framesLeft = 0;
};
struct NonFiniteReading {
    NativeHash hash = 0;  // this command's readings
    float value = 0.0f;   // read as this
    int framesLeft = 0;
};
struct BadSeatCount {
    std::int32_t seats = 0;  // the passenger seat count as read
    int framesLeft = 0;
};
struct RepeatedSearch {
    int framesLeft = 0;
    PedHandle lastFound = 0;  // the latest ped the random search yielded, in force or not
};

// The handles a released ped leaves behind, which the reuse fault hands on.
struct ReleasedPeds {
    std::vector<PedHandle> handles;  // handles the job released, free for reuse
};

struct ChaosSettings {
    std::array<double, kFaultKindCount> rates{};  // chance per second of game time of each kind; 0 leaves it out
};

// Every kind at its default chance per second of game time.
ChaosSettings everyFault();
// "all", "none", or a comma-separated list of kind names, each with an
// optional "=chance" (per second, 0 to 1). Empty with `error` filled when the
// list does not parse.
std::optional<ChaosSettings> parseFaults(std::string_view list, std::string& error);

struct Chaos {
    ChaosSettings settings;
    std::mt19937 random;
    std::uint32_t frameMs = frameMsAt(kDefaultFrameRate);  // an ordinary frame of the run
    std::array<std::uint64_t, kFaultKindCount> injected{};  // faults injected so far, by kind

    // The state of each kind that keeps one.
    TaxiWreck wreck;
    WalkOff walk;
    HeldKeys held;
    MissingHandlers missing;
    NullKeyText nullText;
    NonFiniteReading nonFinite;
    BadSeatCount seats;
    RepeatedSearch repeat;
    ReleasedPeds released;
};

// A chaos for a run at `fps` frames a second (before its hitches).
Chaos makeChaos(const ChaosSettings& settings, std::uint32_t seed, std::uint32_t fps = kDefaultFrameRate);
// The names of the kinds chosen for the run (a chance above 0) that were
// never injected, in the order of kFaultKinds.
std::vector<std::string_view> faultKindsNeverInjected(const Chaos& chaos);

// Before the world steps: the length of the coming frame, `ordinaryMs` unless
// a hitch makes it far longer.
std::uint32_t chaosFrameMs(Chaos& chaos, SimWorld& world, Autopilot& pilot, std::uint32_t ordinaryMs);
// Before the job's frame: episodes of withheld or bent answers, then faults
// of the world and the clock. True when a saved game was loaded: the host
// then runs its game-start event.
bool chaosBeforeJob(Chaos& chaos, SimWorld& world, Autopilot& pilot);
// The player's input for the next frame: the autopilot's, unless the player
// is off on a walk, with random key presses on top.
void playChaosPlayer(Chaos& chaos, Autopilot& pilot, SimWorld& world);
// Writes `value` into every float output of a coordinate, speed, distance or
// ground-height command that has just been answered; other commands keep
// their answers.
void bendReading(NativeHash hash, float value, NativeCallContext& ctx);
// The player gets out and takes a fresh taxi beyond the job's leash.
void takeNewTaxi(Chaos& chaos, SimWorld& world, Autopilot& pilot);
// The faults in force, in words, in the table's order ("" when none): the
// context of what the checks find and of a stall.
std::string describeFaultsInForce(const Chaos& chaos);
// Bends the answer a handler has just given, while such a fault is in force,
// and notes the peds the job releases and the search yields.
void chaosBendAnswer(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx);
