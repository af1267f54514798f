#pragma once
// What the plug-in may and may not touch of the host: the bytes of the host
// image (only the hooked build's call sites may change), the protections of
// its pages, executable memory, and the host around a thread's start and
// end.
#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "testhost/checks.h"
#include "testhost/host_layouts.h"
#include "testhost/memory_survey.h"

// Compares the host region with an earlier copy: only the eight 5-byte
// sites of `hooked` (none when null) may differ, and the host's own clocks
// when `clocksMove`.
void checkImageWrites(Checks& checks, std::string_view name, const std::vector<std::uint8_t>& before,
                      const HostLayout* hooked, bool clocksMove);

// Each hooked site must now call a distinct address inside the plug-in.
void checkPatchedSites(Checks& checks, const HostLayout& hooked);

// No page of the host region is more permissive than `before`.
void checkProtections(Checks& checks, const std::vector<DWORD>& before);

// No writable and executable memory beyond `before`, and none in the
// plug-in.
void checkNoWritableCode(Checks& checks, const std::vector<MemoryRegion>& before);

// A thread starting and ending in the process brings the plug-in's entry
// point thread attach and thread detach; neither may touch the host.
void checkThreadNotifications(Checks& checks);
