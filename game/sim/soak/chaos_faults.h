#pragma once
// The parts of each fault kind that its row of kFaultKinds binds
// (fault_kinds.cpp): its injector and, for a kind that bends the host's
// answers or keeps an episode of them, its bending and its episode in
// words. One file for each moment of the frame their injectors run at.
#include <string>

#include "sim/soak/fault_kinds.h"

namespace chaos_faults {

using Injector = void(Chaos& chaos, FaultScene& scene, FaultKind kind);
using Bend = void(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx);
using InForce = std::string(const Chaos& chaos);

// Before the job's frame, first: episodes of withheld or bent answers
// (chaos_answers.cpp).
Injector withholdHandlers, withholdKeyText, startNonFiniteReadings, startBadSeatCounts, startRepeatedSearch;
Bend bendToNonFinite, bendSeatCount, repeatSearch;
InForce missingInForce, nullTextInForce, nonFiniteInForce, seatsInForce, repeatInForce;
// The handlers the episodes in force withhold, taken from the world.
void applyMissing(Chaos& chaos, SimWorld& world);

// Before the world steps, and before the job's frame after the answers: the
// frame, the world, the taxi and the clock struck (chaos_world.cpp).
Injector hitchFrame, harmPassenger, wreckTaxi, reuseHandle, moveClockBeforeWrap, loadSavedGame;
Bend noteReleased;
InForce wreckInForce;

// After the job's frame: the player's mischief (chaos_player.cpp).
Injector startWalk, pressKey;
InForce walkInForce, keysInForce;

}  // namespace chaos_faults
