#pragma once
// The other modules a harder host has in the process beside the plug-in:
// another mod that chains the call sites first, a second copy of the
// plug-in, and another mod's compiler runtime.
#include <windows.h>

#include <cstdint>

#include "testhost/checks.h"
#include "testhost/host_layouts.h"

inline constexpr const wchar_t* kPluginName = L"voruvoz.dll";
inline constexpr const wchar_t* kCopyName = L"voruvoz-copy.dll";  // the same file under another name

// How many times the second mod's entry for `site` has been passed.
using ChainPasses = std::uint32_t (*)(int site);

// Loads second-mod.dll and has it chain the build's eight sites; its pass
// counter, or null when that failed.
ChainPasses chainThroughSecondMod(const HostLayout& layout);

// Loads the plug-in with the MXCSR the sites get: a host that runs its
// frames that way loads its mods that way too.
HMODULE loadUnderSiteMxcsr(const wchar_t* name);

// A copy loaded while another runs the job: it loads, and touches nothing.
void checkLaterCopy(Checks& checks, const wchar_t* name);

// How many times the runtime DLL below was called.
using RuntimeDllCalls = LONG (*)();

// libgcc_s_dw2-1.dll, as another mod brings it: how often it was called,
// or null when it did not load.
RuntimeDllCalls loadRuntimeDll();
