#pragma once
// The shape of each host command the job uses, as the host's handler must
// know it to answer: its name, what its result is and what each argument
// slot holds. The fuzzers' hostile host answers every command by these,
// with the fuzzer's bytes; the transcript test reads the job's arguments by
// them. Each is written once, in the command's row of the simulated host's
// command table (command_table.cpp), beside the handler that answers it.
#include <cstddef>
#include <string_view>

#include "host/host_types.h"

enum class ResultKind { none, integer, boolean, text };

// One character a slot, in call order:
//   in:  i int, f float, B bool, t text, p ped, v vehicle, g group, b blip
//   out: I int, F float, N three floats (a vector), P ped, V vehicle,
//        G group, L blip
inline constexpr std::string_view kSlotKinds = "ifBtpvgbIFNPVGL";

struct CommandShape {
    NativeHash hash;
    const char* name;  // as the catalogue (host/natives.h) names its entry point
    ResultKind result;
    const char* slots;
};

// The command's shape, or null for a hash the job does not use.
const CommandShape* shapeOf(NativeHash hash);

// The argument slots the command takes, one a character of its slots.
constexpr int slotCount(const CommandShape& shape) { return static_cast<int>(std::string_view(shape.slots).size()); }

std::size_t shapeCount();
