#pragma once
// The replacement host as the game runs the plug-in, without the probe's
// checks at every boundary: the supported build this executable is, the
// plug-in loaded with a simulated world answering its commands, and the
// host's call sites run in a frame's order. The day and the soak play on it.
#include "sim/world/world.h"
#include "testhost/host_layouts.h"

// The build of this executable's file version; null (and a message on
// stderr naming `command`) when it is none of the supported builds.
const HostLayout* supportedBuild(const char* command);

// Lays out the host's image, attaches `world` as the host and loads
// voruvoz.dll. False, with a message on stderr, when either fails.
bool loadPluginOn(SimWorld& world, const HostLayout& layout, const char* command);

// The host's clock set from the world's, then the game-start site.
void runGameStartSite(const HostLayout& layout, const SimWorld& world);
// The host's clock set from the world's, then every other site in order.
void runFrameSites(const HostLayout& layout, const SimWorld& world);
