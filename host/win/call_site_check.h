#pragma once
// What a host call site must be before the plug-in points it elsewhere: five
// bytes of the executable's own code holding a relative call (E8 and a
// displacement) whose target is code as well. The target may lie outside
// the executable: a plug-in loaded before us may have chained the site to a
// function of its own, and then our callback goes on to that function.
#include <cstdint>

inline constexpr std::uint8_t kCallRel32 = 0xE8;  // call with a 32-bit displacement from the next instruction
inline constexpr std::uintptr_t kCallLength = 5;  // the opcode and the displacement

enum class CallSiteState {
    hookable,
    notImageCode,   // not all five bytes are committed, readable, executable memory of the image
    notACall,       // the first byte is not E8
    targetNotCode,  // the call goes to memory that is not committed, readable and executable
};

// The state's name, for messages.
const char* callSiteStateName(CallSiteState state);

// [in] site: the address of the call instruction; [in] imageBase: the
// executable's image, the one allocation the site must lie in.
CallSiteState checkCallSite(std::uintptr_t site, std::uintptr_t imageBase);

// The absolute address the relative call at `site` goes to. Reads the
// site's displacement: only for a site checked first.
std::uintptr_t callTarget(std::uintptr_t site);
