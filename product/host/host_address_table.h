#pragma once
// Host variables the plug-in reads, as resolved addresses. In the plug-in they
// are filled during static initialisation from per-build offsets into the host
// executable; in the native build the simulated host points them at its own
// variables.
#include <cstdint>

namespace HostAddressTable {
// The host's millisecond game clock. Read through readHostTimeMs, never cached.
extern volatile std::uint32_t* hostTimeMs;
}  // namespace HostAddressTable

// "Now" for every job timer: the host game clock, unsigned, wrapping at 2^32.
inline std::uint32_t readHostTimeMs() { return *HostAddressTable::hostTimeMs; }
