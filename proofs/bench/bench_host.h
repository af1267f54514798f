#pragma once
// The bench's host: the simulated world answers the job's commands and
// supplies the game clock, as in the native build, but every lookup and every
// handler runs inside a function of its own, so that the bench can leave the
// host's work out of the plug-in's figures (see kHostFunctions).
#include <array>
#include <string_view>


// attachSimHost and detachSimHost (sim/commands/sim_host.h) are this
// program's: bench_host.cpp answers the job's commands in their place.

// The functions in which the simulated host does its work, as an instruction
// counter names them: what runs inside them is not the plug-in's.
inline constexpr std::array<std::string_view, 2> kHostFunctions = {"findNativeHandler*", "*runHostHandler*"};
