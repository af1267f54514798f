#include "bench/invoker_cost.h"

#include <bit>
#include <utility>

#include "bench/instruction_count.h"
#include "bench/play.h"
#include "host/natives.h"

namespace {
// Calls are made ten in a row per turn of the loop, so that the loop's own
// instructions weigh a tenth of one per call.
constexpr int kCallsInARow = 10;
static_assert(kInvokerCalls % kCallsInARow == 0);

template <class Call>
void callInRows(Call call) {
    for (int row = 0; row < kInvokerCalls / kCallsInARow; ++row) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { ((static_cast<void>(I), call()), ...); }(
            std::make_index_sequence<kCallsInARow>{});
    }
}
}  // namespace

void countInvokerInstructions() {
    // A command with a handle and three outputs, asked about the player's ped.
    Play play;
    const PedHandle ped = play.world.playerPed;
    Vec3 at;

    beginInstructionCount();
    toggleInstructionCollection();
    callInRows([&] { GetPedCoordinates(ped, &at.x, &at.y, &at.z); });
    toggleInstructionCollection();
    endInstructionCount(kInvokeDump);

    const NativeHandler handler = findNativeHandler(native_hash::GetPedCoordinates);
    NativeCallContext block;
    block.result = block.slots;
    block.argCount = 4;
    block.args = block.slots;
    block.vectorCopyCount = 0;
    block.slots[1] = std::bit_cast<std::uint32_t>(&at.x);
    block.slots[2] = std::bit_cast<std::uint32_t>(&at.y);
    block.slots[3] = std::bit_cast<std::uint32_t>(&at.z);

    beginInstructionCount();
    toggleInstructionCollection();
    callInRows([&] {
        block.slots[0] = static_cast<std::uint32_t>(ped);  // the result of the previous call overwrote it
        handler(&block);
    });
    toggleInstructionCollection();
    endInstructionCount(kDirectDump);

    beginInstructionCount();
    toggleInstructionCollection();
    callInRows([] { asm volatile(""); });  // a place for a call that the compiler keeps, and no instruction
    toggleInstructionCollection();
    endInstructionCount(kLoopDump);
}
