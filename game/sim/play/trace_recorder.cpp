/*
 * Keeps the current state's latest frame in the recorder and writes it only when another state
 * replaces it or the play ends, since only then is its duration known. Each recorded frame is also
 * offered to the played frames, which go to the same stream. startTraceRecording must come first,
 * because it sets the stream the others write through.
 */
#include "sim/play/trace_recorder.h"

#include <ostream>
#include <utility>

#include "sim/play/trace_capture.h"

namespace {

// The picture of the state shown until `untilMs`.
void writeStatePicture(TraceRecorder& recorder, std::uint32_t untilMs) {
    if (recorder.state.empty()) return;
    TraceFrame frame = recorder.stateFrame;
    // A state shown from 2000 to 5000 ms gets elapsedMs 2000 and durationMs 3000.
    frame.elapsedMs = recorder.sinceMs;
    frame.durationMs = untilMs - recorder.sinceMs;
    frame.caption = recorder.state;
    writeTraceFrame(*recorder.out, frame);
    recorder.out->flush();
    ++recorder.statePictures;
}

}  // namespace

void startTraceRecording(TraceRecorder& recorder, std::ostream& out) {
    recorder.out = &out;
    writeTraceMap(out, cityTraceMap());
}

void recordTraceFrame(TraceRecorder& recorder, const SimWorld& world, VehicleHandle taxi, std::uint32_t elapsedMs,
                      const std::optional<std::string>& state, bool keyMoment) {
    TraceFrame frame = captureFrame(world, taxi);
    frame.elapsedMs = elapsedMs;
    if (state) {
        if (*state != recorder.state) {
            writeStatePicture(recorder, elapsedMs);
            recorder.state = *state;
            recorder.sinceMs = elapsedMs;
        }
        recorder.stateFrame = frame;
    }
    // The frame is moved away here, so stateFrame must have taken its copy before.
    offerPlayedFrame(recorder.played, std::move(frame), keyMoment, *recorder.out);
}

void finishTraceRecording(TraceRecorder& recorder, std::uint32_t elapsedMs) {
    writeStatePicture(recorder, elapsedMs);
    finishPlayedFrames(recorder.played, *recorder.out);
    recorder.out->flush();
}
