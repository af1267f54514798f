#pragma once
// The host's command lookup routine, called under a structured-exception
// frame of our own so that a fault inside it costs the command, not the
// host.
#include <cstdint>

#include "host/host_types.h"

extern "C" {
// [in] routine: the host's lookup, taking the hash in ESI and answering in
// EAX; [in] hash: the command. Returns the routine's EAX. A processor fault
// (any exception that can be resumed) raised inside the routine abandons it
// and yields 0, after the frames the routine had linked above ours are
// unwound (their handlers see the unwinding flag); an exception raised as
// non-continuable is passed on to the frames below ours. Either way the
// thread's frame chain is as it was before the call, and EBX, ESI, EDI and
// EBP keep our values whatever the routine did with them.
std::uintptr_t guardedHostLookup(std::uintptr_t routine, NativeHash hash);
}
