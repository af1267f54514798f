#pragma once
// The bench's host: the simulated world answers the job's commands and
// supplies the game clock, as in the native build, but every lookup and every
// handler runs inside a function of its own, so that the bench can leave the
// host's work out of the plug-in's figures (see kHostFunctions).
#include <array>
#include <string_view>

#include "sim/world.h"

void attachBenchHost(SimWorld& world);
void detachBenchHost();

// The functions in which the simulated host does its work, as an instruction
// counter names them: what runs inside them is not the plug-in's.
inline constexpr std::array<std::string_view, 2> kHostFunctions = {"findNativeHandler*", "*runHostHandler*"};
