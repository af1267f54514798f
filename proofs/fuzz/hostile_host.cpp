// fuzz-hostile-host: the job, frame after frame, on a host whose every answer
// comes from the fuzzer's bytes, behind the same seam as the simulated host
// (findNativeHandler and the game clock): each command's result and outputs
// (bools with junk in their upper bytes, any int, floats that are NaN,
// infinite, denormal or huge, handles new, repeated or stale, texts null,
// empty, 4,000 bytes long or not UTF-8), the clock's step (wraps past 2^32,
// jumps back), the keys and the horn, and game starts between frames.
//
// What the job must keep, whatever the host says (a broken promise stops
// the run as a crash, so that libFuzzer keeps the input):
//   - no sanitizer report, and every frame ends;
//   - at most kMostCommandsPerFrame commands in a frame;
//   - every text it draws is printable, at most kLongestDrawnText long, and
//     never shows "nan" or "inf";
//   - every handle it passes was given to it by this host, or is 0 or -1,
//     the values it presets;
//   - money only ever given in a frame whose speed reading was a standstill,
//     and never a negative amount;
//   - when the job quits, no marker or group it made is left.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "fuzz/hostile_protocol.h"
#include "host/host_address_table.h"
#include "host/native_call_context.h"
#include "host/natives.h"
#include "sim/commands/command_shapes.h"
#include "taxi/mission_state.h"
#include "taxi/tick.h"

namespace {

constexpr int kMostCommandsPerFrame = 400;
constexpr std::size_t kLongestDrawnText = 256;
constexpr int kMostFrames = 5000;
constexpr float kStandstill = 1.0f;  // above any speed the job may take for stopped

FuzzedDataProvider* input = nullptr;
volatile std::uint32_t clockMs = 0;
NativeHash calling = 0;

// What this host gave the job and what it holds for it.
struct HostRecord {
    std::set<std::int32_t> handedOut;
    std::set<std::int32_t> liveBlips;
    std::set<std::int32_t> liveGroups;
    std::int32_t nextHandle = 1000;
    int commandsThisFrame = 0;
    bool standstillRead = false;  // this frame's latest speed reading
};
HostRecord host;

[[noreturn]] void broken(const std::string& promise) {
    std::fprintf(stderr, "fuzz-hostile-host: the job broke a promise: %s\n", promise.c_str());
    std::abort();
}

float hostileFloat() {
    switch (input->ConsumeIntegralInRange<int>(0, kFloatModes - 1)) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -std::numeric_limits<float>::infinity();
    case 3: return std::numeric_limits<float>::denorm_min();
    case 4: return input->ConsumeBool() ? 3.0e38f : -3.0e38f;
    case kFloatRawBits: {
        const std::uint32_t bits = input->ConsumeIntegral<std::uint32_t>();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    default: return input->ConsumeFloatingPointInRange<float>(-3000.0f, 3000.0f);
    }
}

// Any int, or one a game really answers with: small counts and indexes, or
// the model of one of the job's taxis (the host's streets have taxis too).
std::int32_t hostileInt() {
    switch (input->ConsumeIntegralInRange<int>(0, kIntModes - 1)) {
    case 0: return input->ConsumeIntegralInRange<std::int32_t>(-2, 20);
    case kIntRaw: return input->ConsumeIntegral<std::int32_t>();
    default: {
        const auto taxis = MissionSettings{}.taxiModels;
        return static_cast<std::int32_t>(taxis[input->ConsumeIntegralInRange<std::size_t>(0, taxis.size() - 1)]);
    }
    }
}

std::int32_t hostileHandle() {
    std::int32_t handle = 0;
    switch (input->ConsumeIntegralInRange<int>(0, kHandleModes - 1)) {
    case 0: handle = host.nextHandle++; break;  // a new one
    case 1:                                     // one given before, perhaps long gone
        if (!host.handedOut.empty()) {
            auto it = host.handedOut.begin();
            std::advance(it, input->ConsumeIntegralInRange<std::size_t>(0, host.handedOut.size() - 1));
            handle = *it;
        }
        break;
    case 2: handle = 0; break;
    case 3: handle = -1; break;
    case kHandleRaw: handle = input->ConsumeIntegral<std::int32_t>(); break;
    }
    host.handedOut.insert(handle);
    return handle;
}

bool isSentinel(std::int32_t handle) { return handle == 0 || handle == -1; }

void checkDrawnText(const char* text) {
    if (text == nullptr) return;
    const std::size_t length = strnlen(text, kLongestDrawnText + 1);
    if (length > kLongestDrawnText) broken("a drawn text longer than " + std::to_string(kLongestDrawnText));
    std::string lower;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E) broken("a drawn text with the unprintable byte " + std::to_string(c));
        lower.push_back(static_cast<char>(std::tolower(c)));
    }
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
        broken(std::string("a drawn text shows a number that is not one: \"") + text + "\"");
    }
}

void answer(NativeCallContext* ctx) {
    const CommandShape* shape = shapeOf(calling);
    if (shape == nullptr) broken("a command outside the catalogue");
    if (++host.commandsThisFrame > kMostCommandsPerFrame) {
        broken("more than " + std::to_string(kMostCommandsPerFrame) + " commands in a frame");
    }
    auto* slots = static_cast<std::uint32_t*>(ctx->args);
    const std::size_t count = std::strlen(shape->slots);
    const auto firstArgument = static_cast<std::int32_t>(slots[0]);  // the result overwrites it
    if (static_cast<std::size_t>(ctx->argCount) != count) broken("a command called with other arguments");
    // Everything the job passes in, before anything is written.
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::int32_t>(slots[i]);
        if (std::strchr("pvgb", shape->slots[i]) != nullptr && !isSentinel(value) && !host.handedOut.contains(value)) {
            broken("a handle the host never gave, " + std::to_string(value));
        }
    }
    if (calling == native_hash::DisplayText) checkDrawnText(reinterpret_cast<const char*>(slots[3]));
    if (calling == native_hash::AddPlayerMoney) {
        if (static_cast<std::int32_t>(slots[1]) < 0) broken("a negative payment");
        if (!host.standstillRead) broken("money given in a frame whose speed was no standstill");
    }
    if (calling == native_hash::RemoveBlip) host.liveBlips.erase(static_cast<std::int32_t>(slots[0]));
    if (calling == native_hash::RemoveGroup) host.liveGroups.erase(static_cast<std::int32_t>(slots[0]));

    for (std::size_t i = 0; i < count; ++i) {
        void* out = reinterpret_cast<void*>(static_cast<std::uintptr_t>(slots[i]));
        if (std::strchr("IFNPVGL", shape->slots[i]) == nullptr || out == nullptr) continue;
        switch (shape->slots[i]) {
        case 'I': *static_cast<std::int32_t*>(out) = hostileInt(); break;
        case 'F': *static_cast<float*>(out) = hostileFloat(); break;
        case 'N':
            for (int k = 0; k < 3; ++k) static_cast<float*>(out)[k] = hostileFloat();
            break;
        default: {
            const std::int32_t handle = hostileHandle();
            *static_cast<std::int32_t*>(out) = handle;
            if (shape->slots[i] == 'L' && !isSentinel(handle)) host.liveBlips.insert(handle);
            if (shape->slots[i] == 'G' && !isSentinel(handle)) host.liveGroups.insert(handle);
        }
        }
        if (calling == native_hash::GetVehicleSpeed) {
            const float speed = *static_cast<float*>(out);
            host.standstillRead = std::isfinite(speed) && std::fabs(speed) < kStandstill;
        }
    }
    switch (shape->result) {
    case ResultKind::none: break;
    case ResultKind::integer: slots[0] = static_cast<std::uint32_t>(hostileInt()); break;
    // Only the low byte is the answer; the rest may be anything.
    case ResultKind::boolean: slots[0] = input->ConsumeIntegral<std::uint32_t>(); break;
    case ResultKind::text: {
        const char* text = kHostTexts[input->ConsumeIntegralInRange<int>(0, kHostTextCount - 1)];
        slots[0] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text));
        break;
    }
    }
    // A group the host says is gone is not the job's to remove.
    if (calling == native_hash::DoesGroupExist && (slots[0] & 0xFF) == 0) host.liveGroups.erase(firstArgument);
}

void stepClock() {
    switch (input->ConsumeIntegralInRange<int>(0, kClockModes - 1)) {
    case 0: clockMs = clockMs + 16; break;
    case kClockForward: clockMs = clockMs + input->ConsumeIntegralInRange<std::uint32_t>(0, kLongestStepMs); break;
    case 2: clockMs = clockMs - input->ConsumeIntegralInRange<std::uint32_t>(0, 3600000); break;  // a load
    case 3: clockMs = 0xFFFFFFFFu - input->ConsumeIntegralInRange<std::uint32_t>(0, 20000); break;  // the wrap
    case 4: break;
    default: clockMs = input->ConsumeIntegral<std::uint32_t>(); break;
    }
}

}  // namespace

// The seam: every command is found, and answered by `answer`.
volatile std::uint32_t* HostAddressTable::hostTimeMs = &clockMs;

NativeHandler findNativeHandler(NativeHash hash) {
    calling = hash;
    return input == nullptr ? nullptr : &answer;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    input = &provider;
    host = HostRecord{};
    clockMs = provider.ConsumeIntegral<std::uint32_t>();
    // What resetMission does, in the input's order: the fresh record's
    // commands are answered before the two seeds are read.
    mission = MissionState{};
    mission.jobRandom.seed(provider.ConsumeIntegral<std::uint32_t>());
    mission.tipRandom.seed(provider.ConsumeIntegral<std::uint32_t>());
    onGameStart();
    for (int frame = 0; frame < kMostFrames && provider.remaining_bytes() > 0; ++frame) {
        stepClock();
        if (provider.ConsumeIntegralInRange<int>(0, kGameStartRoll) == 0) onGameStart();
        host.commandsThisFrame = 0;
        host.standstillRead = false;
        const bool wasActive = mission.active;
        onFrame();
        if (wasActive && !mission.active && (!host.liveBlips.empty() || !host.liveGroups.empty())) {
            broken("the job quit with " + std::to_string(host.liveBlips.size()) + " markers and " +
                   std::to_string(host.liveGroups.size()) + " groups left");
        }
    }
    input = nullptr;
    return 0;
}
