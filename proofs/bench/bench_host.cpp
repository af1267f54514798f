// The bench's side of the seam. The invoker asks findNativeHandler for a
// handler and calls what it gets; here it gets runHostHandler, which runs
// the simulated world's handler found by that lookup. Both are plain
// functions, never inlined into the job, and every allocation inside them is
// the host's.
#include "bench/bench_host.h"

#include "bench/allocation_count.h"
#include "host/host_address_table.h"
#include "host/native_call_context.h"
#include "sim/commands/command_table.h"
#include "sim/commands/sim_host.h"

namespace {
volatile std::uint32_t noClock = 0;
// The handler of the latest lookup: the invoker calls it right after.
NativeHandler foundHandler = nullptr;

void runHostHandler(NativeCallContext* ctx) {
    const HostAllocations host;
    foundHandler(ctx);
}
}  // namespace

volatile std::uint32_t* HostAddressTable::hostTimeMs = &noClock;

NativeHandler findNativeHandler(NativeHash hash) {
    const HostAllocations host;
    foundHandler = attachedWorld() == nullptr ? nullptr : simHandlerFor(hash);
    return foundHandler == nullptr ? nullptr : &runHostHandler;
}

void attachSimHost(SimWorld& world) {
    attachWorld(&world);
    HostAddressTable::hostTimeMs = &world.clockMs;
}

void detachSimHost() {
    attachWorld(nullptr);
    HostAddressTable::hostTimeMs = &noClock;
}
