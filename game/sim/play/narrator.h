#pragma once
// Tells what happens in the world, in words, frame by frame: the job's hint
// lines, passengers marked, greeted and boarding, destinations, speech,
// payments, deaths and wrecks, abandoned rides and fare results, and the
// driver's horn. It watches only what the host sees (the lines drawn, the
// blips, the peds, the vehicles, the money, the horn control), so it narrates
// the job the same way whether it runs natively or inside the plug-in.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/world/world.h"
#include "trace/draw_trace.h"

struct NarratedEvent {
    std::uint32_t elapsedMs = 0;  // since the narration began
    TraceEventKind kind = TraceEventKind::note;
    std::string text;
};

struct Narrator {
    VehicleHandle taxi = 0;
    bool tellChatter = true;  // the passengers' random lines during a ride
    std::uint32_t elapsedMs = 0;
    bool panelShown = false;
    bool hornHeld = false;
    std::string hint;        // the hint line of the latest frame, empty when it drew none
    std::string shownHint;   // the latest hint line drawn since the last fare result
    std::string result;
    std::size_t speechSeen = 0;
    std::size_t paymentsSeen = 0;
    std::set<BlipHandle> blipsSeen;
    std::map<PedHandle, VehicleHandle> seated;
    std::set<PedHandle> deadSeen;
    bool taxiWrecked = false;
    bool taxiImmobilised = false;
};

// The events of the frame the world has just run, in the order they are told.
std::vector<NarratedEvent> narrateFrame(Narrator& narrator, const SimWorld& world);
