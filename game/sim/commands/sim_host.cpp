// The seam of the native build: the job's command lookup and game clock,
// answered by the attached simulated world. Until a world is attached (as
// during static initialisation, when the job's trip record already asks for
// the day and the hour) no command finds a handler and the clock reads 0.
#include "sim/commands/sim_host.h"

#include "host/host_address_table.h"
#include "host/native_call_context.h"
#include "sim/commands/command_table.h"

namespace {
volatile std::uint32_t noClock = 0;
}  // namespace

volatile std::uint32_t* HostAddressTable::hostTimeMs = &noClock;

NativeHandler findNativeHandler(NativeHash hash) { return attachedWorld() == nullptr ? nullptr : simHandlerFor(hash); }

void attachSimHost(SimWorld& world) {
    attachWorld(&world);
    HostAddressTable::hostTimeMs = &world.clockMs;
}

void detachSimHost() {
    attachWorld(nullptr);
    HostAddressTable::hostTimeMs = &noClock;
}
