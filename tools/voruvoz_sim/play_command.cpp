// `voruvoz-sim play`: the game played by hand, a frame per line of keys read
// from stdin, each frame streamed to stdout as a played frame of a draw
// trace. The window program (voruvoz-play) runs it and draws what it says.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/play/hand_play.h"
#include "sim/play/narrator.h"
#include "sim/play/trace_capture.h"
#include "sim/session/job_session.h"
#include "sim/soak/chaos.h"
#include "sim/world/world.h"
#include "voruvoz_sim/commands.h"
#include "voruvoz_sim/options.h"
#include "trace/draw_trace.h"
#include "viewer/held_keys.h"

namespace {

constexpr std::string_view kPlayCommand = "play";

// With --chaos, the chance per second that a waiting or riding passenger
// dies, turns hostile or vanishes: about once in two minutes with passengers
// about.
ChaosSettings passengerChaos() {
    ChaosSettings settings;
    settings.rates[static_cast<std::size_t>(FaultKind::die)] = 0.0048;
    settings.rates[static_cast<std::size_t>(FaultKind::hostile)] = 0.0018;
    settings.rates[static_cast<std::size_t>(FaultKind::vanish)] = 0.0018;
    return settings;
}

// Where the played frames go: a stream and the frame written to it last.
struct FrameSink {
    std::ostream* out = nullptr;
    std::optional<TraceFrame> previous;
};

void writeHead(std::ostream& out, const std::string& title) {
    writeTraceHeader(out, title);
    writeTraceMap(out, cityTraceMap());
    out.flush();
}

void writeFrame(FrameSink& sink, const TraceFrame& frame) {
    writePlayedFrame(*sink.out, frame, sink.previous ? &*sink.previous : nullptr);
    sink.out->flush();
    sink.previous = frame;
}

}  // namespace

int runPlayCommand(int argc, char** argv) {
    std::uint32_t seed = 1;
    bool chaotic = false;
    std::string tracePath;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == "--seed") {
            if (!numberOption(kPlayCommand, argc, argv, i, seed)) return 2;
        } else if (arg == "--chaos") {
            chaotic = true;
        } else if (arg == "--trace") {
            if (!optionValue(kPlayCommand, argc, argv, i, value)) return 2;
            tracePath = value;
        } else {
            unknownOption(kPlayCommand, argv[i]);
            return 2;
        }
    }
    const std::string title = "seed " + std::to_string(seed) + (chaotic ? ", with chaos" : "") + ", played by hand";
    std::ofstream traceFile;
    FrameSink window{&std::cout, {}};
    FrameSink recording;
    if (!tracePath.empty()) {
        traceFile.open(tracePath, std::ios::binary);
        if (!traceFile) {
            std::fprintf(stderr, "voruvoz-sim play: cannot write the trace to '%s'\n", tracePath.c_str());
            return 2;
        }
        recording.out = &traceFile;
        writeHead(traceFile, title);
    }
    std::ios::sync_with_stdio(false);
    writeHead(std::cout, title);

    SimWorld world(seed);
    HandPlay play;
    setUpHandPlay(world, play);
    startJobSession(world, {seed, seed + 1});
    std::optional<Chaos> chaos;
    Autopilot noPilot;  // the passenger faults never drive
    if (chaotic) chaos = makeChaos(passengerChaos(), seed, kHandFramesPerSecond);
    Narrator narrator;
    narrator.tellChatter = false;

    std::string line;
    std::vector<std::int32_t> keys;
    std::string error;
    int status = 0;
    while (std::getline(std::cin, line)) {
        if (!readHeldKeys(line, keys, error)) {
            std::fprintf(stderr, "voruvoz-sim play: frame %llu: %s\n",
                         static_cast<unsigned long long>(play.clock.frames + 1), error.c_str());
            status = 2;
            break;
        }
        holdKeys(play, world, keys);
        beginFrame(world, nextFrameMs(play.clock));
        if (chaos) chaosBeforeJob(*chaos, world, noPilot);
        runJobFrame();
        narrator.taxi = play.taxi;
        const std::vector<NarratedEvent> events = narrateFrame(narrator, world);
        TraceFrame frame = captureFrame(world, play.taxi);
        frame.elapsedMs = narrator.elapsedMs;
        writeFrame(window, frame);
        if (recording.out != nullptr) {
            for (const NarratedEvent& event : events) writeTraceEvent(traceFile, {event.elapsedMs, event.kind, event.text});
            writeFrame(recording, frame);
        }
        if (!std::cout) break;  // the window has gone
    }
    endJobSession();
    return status;
}
