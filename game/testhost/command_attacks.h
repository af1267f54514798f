#pragma once
// What a harder host does from inside a command handler the plug-in calls,
// armed for one command at a time:
//   - raise a software exception that no frame of the plug-in's may take:
//     the host's own frame below the site catches it (host_frame.h);
//   - run a patched call site again, as engines that pump their events from
//     inside a script command do, on the same thread or on another one
//     that the command waits for.
#include <cstdint>

#include <windows.h>

struct HostLayout;

inline constexpr DWORD kCommandRaised = 0xE0C0DE01;

// The `count`-th command from now (0: the next one) raises kCommandRaised.
void armRaise(int count);

// What one nested pass through a site did.
struct NestedPass {
    int site = -1;            // which site of the layout, -1 until one ran
    bool otherThread = false; // run on a thread of its own
    bool functionRan = false; // its host function ran, once
    std::uint32_t commands = 0;
};

// The next command runs `site` of `layout` from inside itself, or, with
// `otherThread`, on a new thread while it waits for that thread to end. The
// outer site's checks see the host functions run as if the nested one had
// not (only runsOfFunction counts it).
void armNestedSite(const HostLayout& layout, int site, bool otherThread);

// Nothing armed any more.
void disarmCommandAttacks();

// The last nested pass.
const NestedPass& lastNestedPass();
