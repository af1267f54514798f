#pragma once
// One fare of a chaos run as a draw trace, so that what the checks found in
// it can be watched, not only read: from the frame the search takes its
// passenger to the frame before the next fare's is taken, the screen states'
// pictures, the frames as played and the timeline as the narrator tells it,
// with each violation the checks found among the key moments (without the
// faults in force, which the report lists). Times count from the fare's
// first frame.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "sim/play/narrator.h"
#include "sim/play/trace_recorder.h"
#include "sim/soak/chaos_run.h"
#include "sim/world/world.h"

struct FareTrace {
    std::uint32_t fare = 0;          // counted from 1, as the checks count them
    Narrator narrator;               // follows the whole run, so that it tells only what is new
    TraceRecorder recorder;
    std::uint32_t fromMs = 0;        // the narrator's time at the fare's first frame
    std::uint32_t lastMs = 0;        // the latest frame recorded, from fromMs
    std::size_t violationsSeen = 0;
    bool recording = false;          // the fare has begun
    bool over = false;               // and the trace has ended
};

// Writes the trace's head and the city's map.
void startFareTrace(FareTrace& trace, std::ostream& out, std::uint32_t fare, const std::string& title);
// The frame the run has just played (runChaosFrame), as the job and the
// checks left it, before the player reacts.
void traceChaosFrame(FareTrace& trace, const ChaosRun& run, const SimWorld& world);
// The run ends: a trace still recording writes what is due.
void finishFareTrace(FareTrace& trace);
