#pragma once
// The simulated host's command lookup: a handler for every command of the
// catalogue, acting on the attached world.
#include <vector>

#include "host/native_call_context.h"
#include "sim/world/world.h"

// Every handler acts on this world from now on; null detaches. Handlers
// called with no world attached do nothing.
void attachWorld(SimWorld* world);
SimWorld* attachedWorld();

// The handler for a hash; null for a hash outside the catalogue and for one
// the attached world lists in `missingHashes`. Each call of a handler is
// counted in the world and, while `recordCommandCalls` is set, recorded with
// its slots as passed. A call that brings fewer argument slots than the
// command takes is recorded and otherwise does nothing. The world's watchers
// (`commandAnswered`, `commandUnanswered`) see every other call and every
// lookup that finds no handler.
NativeHandler simHandlerFor(NativeHash hash);

// Every hash this host has a handler for, in catalogue order.
std::vector<NativeHash> simCommandHashes();
