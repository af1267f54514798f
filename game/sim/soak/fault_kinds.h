#pragma once
// The chaos host's fault kinds, one row each in kFaultKinds (fault_kinds.cpp):
// the name the fault list takes, the default chance per second of game time,
// a line of help, when in the frame its injector runs, the injector itself,
// for a kind that bends answers how it bends them, and for a kind that lasts
// how it reads in a report while in force. The rows bind the kinds' parts
// (sim/soak/chaos_faults.h); a kind that keeps state from frame to frame
// keeps it in a struct of its own in Chaos (sim/soak/chaos.h). The fault
// list's parsing, voruvoz-sim's help, the soak's report and the kinds never
// injected all read the kinds from the table, in its order.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

struct Chaos;
struct FaultScene;
struct SimWorld;
struct CommandCall;
struct NativeCallContext;

// Kind i is row i of kFaultKinds.
enum class FaultKind {
    vanish,
    die,
    hostile,
    wreck,
    leave,
    keys,
    missing,
    nullText,
    nonFinite,
    seats,
    repeatPed,
    reuse,
    wrap,
    load,
    hitch,
    count,  // not a kind: how many there are
};
inline constexpr std::size_t kFaultKindCount = static_cast<std::size_t>(FaultKind::count);

// When in a frame a kind's injector runs. The moments come in this order;
// within one the injectors run in the table's order, which keeps a seed's
// draws, and so its soak, the same from build to build.
enum class FaultMoment {
    frame,    // before the world steps: the frame's length
    answers,  // before the job's frame, first: an episode of withheld or bent answers may begin
    world,    // before the job's frame, next: the world, the taxi or the clock is struck
    player,   // after the job's frame: the player's mischief, before the player drives
};

struct FaultKindRow {
    FaultKind kind;
    std::string_view name;  // as the fault list takes it
    double defaultChance;   // per second of game time, whatever the frame rate
    std::string_view help;  // one line: what it does to the job
    FaultMoment moment;     // when `inject` runs
    // Rolls the kind's chance over the frame's length and, when it strikes,
    // injects the fault and counts it. Runs every frame at its moment, also
    // to keep up a fault in force. A reference, so that a row cannot leave it
    // out.
    void (&inject)(Chaos& chaos, FaultScene& scene, FaultKind kind);
    // Bends or notes the answer a handler has just given while the job asks;
    // null for a kind that leaves the answers alone.
    void (*bend)(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx) = nullptr;
    // The kind in force in words ("" when it is not), for the context of what
    // the checks find and of a stall; null for a kind that strikes and is
    // over.
    std::string (*inForce)(const Chaos& chaos) = nullptr;
};

extern const std::array<FaultKindRow, kFaultKindCount> kFaultKinds;

// Runs the injectors of one moment of the frame, in the table's order.
void injectAt(FaultMoment moment, Chaos& chaos, FaultScene& scene);
