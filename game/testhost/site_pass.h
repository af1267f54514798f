#pragma once
// One pass of the host through a call site, under a frame of the host's
// own, and the checks of everything that crosses the boundary there: the
// registers and the stack the host function gets and the host gets back,
// the MXCSR and the x87 control word, the script thread, and the commands
// the plug-in issues.
#include <cstdint>

#include "testhost/checks.h"
#include "testhost/host_layouts.h"

// The x87 control word the host thread runs with, from before the plug-in
// loads: nothing the plug-in does may change it.
extern std::uint16_t hostControlWord;
// The MXCSR every site is entered with and must give back.
extern std::uint32_t siteMxcsr;
// Passes through a site that the host's frame took an exception in.
extern int passesAbandoned;

// Executes one call site, under a frame of the host's, and checks what
// reached the host function and what came back. `hooked`: the plug-in has
// this build's sites; `raiseArmed`: a command of the pass raises. Returns
// the commands the pass issued.
std::uint32_t runSite(Checks& checks, const HostLayout& layout, int site, bool hooked, int frame,
                      bool raiseArmed = false);

// The site a command ran from inside itself during a pass of frame `frame`
// (command_attacks.h): its host function ran; on the pass's own thread it
// issued no command, on another thread the site's listeners ran their own
// pass, which issues commands at the frame and game-start sites.
void checkNestedPass(Checks& checks, int site, int frame);

// How the plug-in called every command handler of the run.
void checkCommandCalls(Checks& checks);
