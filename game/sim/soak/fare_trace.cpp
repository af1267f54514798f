/*
 * Cuts one fare out of a chaos run and writes it as a draw trace. A start call hands the stream to
 * the recorder, each later frame goes through the narrator and on to that recorder, and the finish
 * call closes the trace. The stream must outlive the trace, since frames write through the
 * recorder's pointer to it.
 */
#include "sim/soak/fare_trace.h"

#include "sim/play/screen_text.h"
#include "trace/draw_trace.h"

namespace {
constexpr std::string_view kViolationLead = "violation: ";

// What the check found, with its details; the faults in force, which the
// report lists, are left out.
std::string violationLine(const std::string& what) {
    // Without the lead, find gives npos and substr keeps the whole text.
    return std::string(kViolationLead) + what.substr(0, what.find(kFaultsInForceLead));
}
}  // namespace

void startFareTrace(FareTrace& trace, std::ostream& out, std::uint32_t fare, const std::string& title) {
    trace.fare = fare;
    trace.narrator.tellChatter = false;
    writeTraceHeader(out, title);
    startTraceRecording(trace.recorder, out);
}

void traceChaosFrame(FareTrace& trace, const ChaosRun& run, const SimWorld& world) {
    if (trace.over) return;
    trace.narrator.taxi = run.pilot.taxi;
    const std::vector<NarratedEvent> events = narrateFrame(trace.narrator, world);
    const std::vector<Violation>& violations = run.checks.violations;
    if (run.checks.faresBegun != trace.fare) {
        if (trace.recording) finishFareTrace(trace);  // the next fare has begun
        // Skips what was found during other fares, so the first recorded frame writes only
        // violations new in it.
        trace.violationsSeen = violations.size();
        return;
    }
    if (!trace.recording) {
        trace.recording = true;
        trace.fromMs = trace.narrator.elapsedMs;
    }
    std::ostream& out = *trace.recorder.out;
    bool keyMoment = false;
    for (const NarratedEvent& event : events) {
        writeTraceEvent(out, {event.elapsedMs - trace.fromMs, event.kind, event.text});
        keyMoment |= isKeyMoment(event.kind);
    }
    trace.lastMs = trace.narrator.elapsedMs - trace.fromMs;
    for (; trace.violationsSeen < violations.size(); ++trace.violationsSeen) {
        const std::string& what = violations[trace.violationsSeen].what;
        writeTraceEvent(out, {trace.lastMs, TraceEventKind::violation, violationLine(what)});
        keyMoment = true;
    }
    recordTraceFrame(trace.recorder, world, run.pilot.taxi, trace.lastMs, screenState(world), keyMoment);
}

void finishFareTrace(FareTrace& trace) {
    if (trace.recording && !trace.over) finishTraceRecording(trace.recorder, trace.lastMs);
    // A fare that never began stays not over; a second call after a finished one writes nothing.
    trace.over = trace.recording;
}
