#pragma once
// One pass of the plug-in's listeners inside a host call site, and what the
// host gets back from it whatever happens inside:
//   - one pass at a time on a thread: a site the host runs from inside one
//     of our listeners (an engine that pumps its events from a script
//     command) runs the host function, but not our listeners a second
//     time; a site another host thread reaches meanwhile runs its pass;
//   - the listeners compute under the default SSE environment (MXCSR
//     0x1F80: every exception masked, round to nearest, no flushing), and
//     the host gets back exactly the MXCSR it had, as the calling
//     convention keeps its control bits across a call;
//   - the host's current-script-thread variable, when the pass swaps it, is
//     the host's again afterwards.
// A host command handler may raise an exception that a frame of the host's
// below the site catches (nothing of ours catches it). Then the pass is
// never finished by us: a structured-exception frame of ours, linked for the
// length of the pass, puts all three back while the host's frame unwinds
// past it, so that the next frames find the host as it was.
#include <cstdint>

// [in] scriptThreadVariable: the host variable to point at `scriptThread`
// for the pass, or null to leave the host's script thread alone;
// [in] scriptThread: the block made current; [in] listeners, [in] argument:
// what the pass runs, listeners(argument). Returns at once, running
// nothing, when called from inside a pass on the same thread.
void runListenerPass(void* volatile* scriptThreadVariable, void* scriptThread, void (*listeners)(void*),
                     void* argument);

// The MXCSR the listeners run under.
inline constexpr std::uint32_t kDefaultMxcsr = 0x1F80;

std::uint32_t readMxcsr();
void writeMxcsr(std::uint32_t value);
