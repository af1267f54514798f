#pragma once
// What a host call site must be before the plug-in points it elsewhere: five
// bytes of the executable's own code holding a relative call (E8 and a
// displacement) whose target is code as well. The target may lie outside
// the executable: a plug-in loaded before us may have chained the site to a
// function of its own, and then our callback goes on to that function.
//
// One rule, two views of the executable: the plug-in asks the running
// process (host/win/call_site_check.cpp), voruvoz-check reads the file.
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
inline const char* callSiteStateName(CallSiteState state) {
    switch (state) {
    case CallSiteState::hookable: return "hookable";
    case CallSiteState::notImageCode: return "not code of the executable";
    case CallSiteState::notACall: return "not a relative call";
    case CallSiteState::targetNotCode: return "call target is not code";
    }
    return "unknown";
}

// The absolute address a relative call at `site` with `displacement` goes to.
inline std::uintptr_t callTargetOf(std::uintptr_t site, std::int32_t displacement) {
    return site + kCallLength + static_cast<std::uintptr_t>(displacement);
}

// [in] site: the address of the call instruction; [in] view: the executable
// as one of the two sides sees it, answering
//   bool isImageCode(std::uintptr_t address, std::uintptr_t size): every byte
//        readable code of the executable's own image;
//   bool isCode(std::uintptr_t address): readable code, of any module;
//   std::uint8_t byteAt(std::uintptr_t address);
//   std::int32_t displacementAt(std::uintptr_t address);
// The last two are asked only of bytes found to be image code.
template <class View>
CallSiteState judgeCallSite(std::uintptr_t site, const View& view) {
    if (!view.isImageCode(site, kCallLength)) return CallSiteState::notImageCode;
    if (view.byteAt(site) != kCallRel32) return CallSiteState::notACall;
    if (!view.isCode(callTargetOf(site, view.displacementAt(site + 1)))) return CallSiteState::targetNotCode;
    return CallSiteState::hookable;
}
