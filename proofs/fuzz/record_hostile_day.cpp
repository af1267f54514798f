// record-hostile-day: the hostile host's seed inputs, recorded from the job
// played on the simulated host. The autopilot drives a fare from the start
// key to the payment while every answer the simulated world gives is written
// down as the hostile host reads its input (hostile_protocol.h), so that the
// fuzzer starts from a whole fare instead of from the idle screen. Writes
// the first 16 KB, 64 KB and 256 KB of that input, each a seed that plays
// the fare that far, and the whole fare.
//
//   record-hostile-day <folder>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "fuzz/answer_tape.h"
#include "fuzz/hostile_protocol.h"
#include "host/host_address_table.h"
#include "host/native_call_context.h"
#include "sim/commands/command_shapes.h"
#include "sim/commands/command_table.h"
#include "sim/play/autopilot.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "taxi/mission_state.h"
#include "taxi/tick.h"

namespace {

constexpr std::uint32_t kWorldSeed = 5;
constexpr std::uint32_t kJobSeed = 1;
constexpr std::uint32_t kTipSeed = 2;
constexpr int kMostFrames = 40000;
constexpr std::size_t kSeedSizes[] = {16 * 1024, 64 * 1024, 256 * 1024};

AnswerTape tape;
bool recording = false;  // not the commands of the job's static initialisation
volatile std::uint32_t noClock = 0;
NativeHandler simulated = nullptr;
NativeHash calling = 0;

void recordUnsigned(std::uint32_t value) { tape.integral(value, 0, 0xFFFFFFFFll); }
void recordSigned(std::int32_t value) { tape.integral(value, INT32_MIN, INT32_MAX); }

// The world answers; its answers go on the tape as the hostile host's.
void answerAndRecord(NativeCallContext* ctx) {
    simulated(ctx);
    const CommandShape* shape = shapeOf(calling);
    if (!recording || shape == nullptr) return;
    // The vectors the world left to copy back land where the job reads them
    // only after this returns; the tape needs them now. (The invoker copies
    // them again, the same values.)
    for (int k = 0; k < ctx->vectorCopyCount; ++k) {
        const NativeVectorScratch& v = ctx->vectorCopyScratch[k];
        ctx->vectorCopyDest[k][0] = v.x;
        ctx->vectorCopyDest[k][1] = v.y;
        ctx->vectorCopyDest[k][2] = v.z;
    }
    const auto* slots = static_cast<const std::uint32_t*>(ctx->args);
    const std::size_t count = std::strlen(shape->slots);
    for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(ctx->argCount); ++i) {
        // Slot 0 holds the result now; an output in slot 0 was read as a pointer before.
        const char kind = shape->slots[i];
        if (std::strchr("IFNPVGL", kind) == nullptr) continue;
        const auto* out = reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(slots[i]));
        if (i == 0 && shape->result != ResultKind::none) continue;  // never so in the catalogue
        if (out == nullptr) continue;
        if (kind == 'I') {
            tape.integral(kIntRaw, 0, kIntModes - 1);
            recordSigned(static_cast<std::int32_t>(*out));
        } else if (kind == 'F' || kind == 'N') {
            for (int k = 0; k < (kind == 'N' ? 3 : 1); ++k) {
                tape.integral(kFloatRawBits, 0, kFloatModes - 1);
                recordUnsigned(out[k]);
            }
        } else {
            tape.integral(kHandleRaw, 0, kHandleModes - 1);
            recordSigned(static_cast<std::int32_t>(*out));
        }
    }
    switch (shape->result) {
    case ResultKind::none: break;
    case ResultKind::integer:
        tape.integral(kIntRaw, 0, kIntModes - 1);
        recordSigned(static_cast<std::int32_t>(slots[0]));
        break;
    case ResultKind::boolean: recordUnsigned(slots[0]); break;
    case ResultKind::text: tape.integral(slots[0] == 0 ? 0 : kPlaceText, 0, kHostTextCount - 1); break;
    }
}

}  // namespace

// The seam, as the hostile host has it.
volatile std::uint32_t* HostAddressTable::hostTimeMs = &noClock;

NativeHandler findNativeHandler(NativeHash hash) {
    calling = hash;
    simulated = simHandlerFor(hash);
    return simulated == nullptr ? nullptr : &answerAndRecord;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record-hostile-day <folder>\n");
        return 2;
    }
    SimWorld world(kWorldSeed);
    const Vec3 at{0.0f, 20.0f, city::surfaceHeight(0.0f, 20.0f)};
    putPlayerInVehicle(world, spawnVehicle(world, at, 0.0f, sim_models::kTaxis[0], 3));
    attachWorld(&world);
    HostAddressTable::hostTimeMs = &world.clockMs;
    // In the order the hostile host reads them: the clock, the commands of
    // the job's fresh record, the two seeds.
    recording = true;
    recordUnsigned(world.clockMs);
    resetMission(kJobSeed, kTipSeed);
    recordUnsigned(kJobSeed);
    recordUnsigned(kTipSeed);
    onGameStart();
    Autopilot pilot;
    int frame = 0;
    for (; frame < kMostFrames && world.payments.empty(); ++frame) {
        beginFrame(world, kSimFrameMs);
        tape.integral(kClockForward, 0, kClockModes - 1);
        tape.integral(kSimFrameMs, 0, kLongestStepMs);
        tape.integral(1, 0, kGameStartRoll);  // no game start
        onFrame();
        playAutopilot(pilot, world);
    }
    std::printf("record-hostile-day: %d frames, %s, %zu bytes of answers\n", frame,
                world.payments.empty() ? "no fare paid" : "a fare paid", tape.taken.size());
    const auto write = [&](std::size_t size, const std::string& name) {
        const std::vector<std::uint8_t> input = tape.bytes(size);
        const std::string path = std::string(argv[1]) + "/recorded-day-" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(input.data()),
                                                    static_cast<std::streamsize>(input.size()));
        std::printf("  %s: %zu bytes\n", path.c_str(), input.size());
    };
    for (const std::size_t size : kSeedSizes) write(size, std::to_string(size / 1024) + "k");
    write(tape.taken.size(), "whole-fare");
    return world.payments.empty() ? 1 : 0;
}
