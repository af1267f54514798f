// The replacement host. It lays out its image like the game's executable,
// loads voruvoz.dll the way the game does, starts a game and runs frames:
// each frame advances the simulated world and its clock and executes the
// host's call sites in their order, checking what the plug-in does at every
// boundary. The simulated world answers the plug-in's commands.
//
//   testhost-<variant>.exe probe [options]   the binding checks
//   testhost-<variant>.exe fare [options]    the same, while the autopilot plays until a fare is paid
//   testhost-<variant>.exe day [options]     the scripted day of fares (day_play.h)
//   testhost-<variant>.exe soak [options]    the chaos soak (dll_soak.h)
//
// Options of probe and fare, the first two setting the frames, the others each making the host
// harder on the plug-in:
//   --frames N          at most N frames (probe 300, fare ten minutes of game time)
//   --fps N             20, 30, 60 (the default) or 144 frames a second of game time
//   --hitches           now and then a single frame lasts 100 to 500 ms, as a game's while it loads
//   --second-mod        another mod (second-mod.dll) chains the build's eight sites before the
//                       plug-in loads; its functions must still run at every site
//   --site-not-a-call   the build's last site holds a jump where the build has a call, as in a
//                       rebuilt executable with the same file version: the plug-in must stay inert
//   --hostile-lookup    the command lookup routine also overwrites EBX, ESI, EDI and EBP
//   --x87-single        the host thread's x87 unit runs at 24-bit precision, as graphics
//                       runtimes leave the thread they render from
//   --hostile-mxcsr     the sites run with every SSE exception unmasked, rounding toward zero,
//                       flush-to-zero and denormals-are-zero, as debug builds of engines do
//   --handler-raises    a few command handlers raise a software exception, which the host's
//                       frame below the site catches and unwinds
//   --nested-site       a command runs the frame site, then the game-start site, from inside;
//                       then one runs the game-start site on another thread and waits for it
//   --copy-before       a copy of the plug-in (voruvoz-copy.dll) is loaded before voruvoz.dll
//   --copy-after        the same copy is loaded after it
//   --runtime-dll-first another mod's libgcc_s_dw2-1.dll is in the process before the plug-in
// The options that alter the sites or load a copy need a supported build.
// Every run enters the sites at every stack alignment and ends by calling
// the plug-in's entry point with process detach.
//
// Prints one line per check and "checks <n> failed <k>"; exits 1 when a
// check failed, 2 on a bad command line or image.
//
// The options are read in probe_options.cpp, each pass through a site is
// run and checked in site_pass.cpp, what the plug-in may touch of the host
// is checked in image_checks.cpp, and the other modules come from
// other_mods.cpp; this file sets the scene and runs them in order.
//
// Index
//   [SECTION] The scene, the raises and the nested sites
//   [SECTION] The run's steps: the build, the load, the frames, the checks after
//   [SECTION] The commands
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "sim/commands/command_table.h"
#include "sim/play/autopilot.h"
#include "sim/world/city_map.h"
#include "sim/world/frame_clock.h"
#include "sim/world/models.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"
#include "testhost/checks.h"
#include "testhost/command_attacks.h"
#include "testhost/day_play.h"
#include "testhost/dll_soak.h"
#include "testhost/exception_watch.h"
#include "testhost/host_calls.h"
#include "testhost/host_image.h"
#include "testhost/image_checks.h"
#include "testhost/memory_survey.h"
#include "testhost/other_mods.h"
#include "testhost/own_version.h"
#include "testhost/probe_options.h"
#include "testhost/process_detach.h"
#include "testhost/site_pass.h"
#include "testhost/sse_control.h"
#include "testhost/x86_code.h"
#include "testhost/x87_control.h"

namespace {

constexpr std::uint32_t kWorldSeed = 11;
constexpr std::uint32_t kStartClockMs = 1'000'000;
constexpr std::uint32_t kLoadTimeCommands = 2;  // the job's trip record asks for the day and the hour
constexpr int kChangedSite = kGameStartSite;  // the last one the plug-in would patch
constexpr std::uint32_t kIdleFrameCommands = 4;  // the player's index, handle, activity and the start key
// With --handler-raises: the frames whose frame site meets a raising command,
// and which of the frame's commands raises. The first are idle frames, the
// last lie in the search for a passenger.
constexpr struct {
    int frame;
    int command;
} kRaises[] = {{5, 0}, {6, 1}, {7, 2}, {8, 3}, {400, 2}, {401, 5}};
// With --nested-site: the frames in which a command runs a site, the last
// on another thread.
constexpr int kNestedFrameSiteFrame = 30;
constexpr int kNestedGameStartFrame = 31;
constexpr int kOtherThreadGameStartFrame = 32;

// A supported build drives its own sites and variables; any other version
// drives every build's, so that nothing the plug-in could patch goes unseen.
std::vector<const HostLayout*> layoutsDriven(const HostLayout* supported) {
    if (supported != nullptr) return {supported};
    std::vector<const HostLayout*> all;
    for (const HostLayout& layout : kLayouts) all.push_back(&layout);
    return all;
}

// [SECTION] The scene, the raises and the nested sites

void setUpScene(SimWorld& world, bool withPedestrians) {
    world.clockMs = kStartClockMs;
    if (!withPedestrians) world.ambientPeds = 0;
    const Vec3 at{0.0f, 20.0f, city::surfaceHeight(0.0f, 20.0f)};
    putPlayerInVehicle(world, spawnVehicle(world, at, 0.0f, sim_models::kTaxis[2], 3));
}

// The amount the result screen shows as the day's revenue: after the day's
// first fare, what the player was paid.
std::optional<long> shownRevenue(const SimWorld& world) {
    for (std::size_t i = 0; i + 1 < world.drawnTexts.size(); ++i) {
        const std::string& value = world.drawnTexts[i + 1].text;
        if (world.drawnTexts[i].text == "revenue:" && value.size() > 1 && value[0] == '$') {
            return std::lround(std::strtod(value.c_str() + 1, nullptr));
        }
    }
    return std::nullopt;
}

// Arms the raise of kRaises for `frame`, if it has one.
bool armRaiseFor(int frame) {
    for (const auto& raise : kRaises) {
        if (raise.frame == frame) {
            armRaise(raise.command);
            return true;
        }
    }
    return false;
}

// The site a command runs from inside itself in `frame`, or -1.
int nestedSiteFor(int frame) {
    if (frame == kNestedFrameSiteFrame) return kFrameSite;
    if (frame == kNestedGameStartFrame || frame == kOtherThreadGameStartFrame) return kGameStartSite;
    return -1;
}

// [SECTION] The run's steps: the build, the load, the frames, the checks after

// The run as its steps share it.
struct ProbeRun {
    ProbeOptions options;
    const HostLayout* supported = nullptr;  // the build of this executable's version, if any
    std::vector<const HostLayout*> layouts;  // the builds whose sites and variables are driven
    const HostLayout* hooked = nullptr;      // the build the plug-in should hook: none where the code is not the build's
    ChainPasses secondModPasses = nullptr;
    HMODULE plugin = nullptr;
    // The host as it was before the plug-in loaded.
    std::vector<std::uint8_t> imageBefore;
    std::vector<DWORD> protectionsBefore;
    std::vector<MemoryRegion> writableCodeBefore;
    // What the frames saw.
    std::optional<std::int32_t> paid;
    std::optional<long> shown;
    int raisesArmed = 0;

    // False for the one site --site-not-a-call turned into a jump.
    bool runs(const HostLayout& layout, int site) const {
        return !(options.siteNotACall && &layout == supported && site == kChangedSite);
    }
};

// The version, the builds driven, the image laid out as theirs. False (exit
// 2) when the options ask for what this executable cannot be.
bool setUpHost(ProbeRun& run) {
    const auto version = ownFileVersion();
    run.supported = version ? layoutFor(*version) : nullptr;
    run.layouts = layoutsDriven(run.supported);
    const std::string shownVersion = version ? versionText(*version) : "none";
    std::printf("host version %s drives build%s", shownVersion.c_str(), run.layouts.size() == 1 ? "" : "s");
    for (const HostLayout* l : run.layouts) std::printf(" %d", buildNumber(*l));
    std::printf("\n");
    const ProbeOptions& options = run.options;
    if ((options.secondMod || options.siteNotACall || options.twoCopies()) && run.supported == nullptr) {
        std::fprintf(stderr, "testhost: --second-mod, --site-not-a-call and the copies need a supported build\n");
        return false;
    }
    if (!prepareHostImage()) return false;
    if (options.siteNotACall && !setSiteOpcode(*run.supported, kChangedSite, kJmpRel32)) {
        std::fprintf(stderr, "testhost: cannot change %s\n", siteName(kChangedSite).c_str());
        return false;
    }
    run.hooked = options.siteNotACall ? nullptr : run.supported;
    return true;
}

// The host's own state before the plug-in arrives: another mod's chain, the
// x87 unit and MXCSR the sites run under, the image as it is. False when
// the second mod could not chain the sites.
bool prepareHostState(Checks& checks, ProbeRun& run) {
    const ProbeOptions& options = run.options;
    if (options.secondMod) {
        run.secondModPasses = chainThroughSecondMod(*run.supported);
        expect(checks, "the second mod chains the build's eight sites", run.secondModPasses != nullptr);
        if (run.secondModPasses == nullptr) return false;
    }
    if (options.x87Single) {
        setX87ControlWord(static_cast<std::uint16_t>((x87ControlWord() & ~kX87PrecisionMask) | kX87Precision24));
        expect(checks, "the host thread runs at 24-bit x87 precision",
               (x87ControlWord() & kX87PrecisionMask) == kX87Precision24,
               fmt::format("control word {:#06x}", x87ControlWord()));
    }
    hostControlWord = x87ControlWord();
    std::printf("x87 control word %#06x\n", hostControlWord);
    siteMxcsr = options.hostileMxcsr ? kMxcsrHostile : mxcsr();
    std::printf("MXCSR at the sites %#06x\n", siteMxcsr);
    run.imageBefore = regionBytes();
    run.protectionsBefore = pageProtections(regionBegin(), regionEnd());
    run.writableCodeBefore = writableCodeRegions();
    return true;
}

// Loads the plug-in (the copy first, with --copy-before) and checks what
// loading it did. False when it did not load.
bool loadPluginChecked(Checks& checks, ProbeRun& run) {
    const ProbeOptions& options = run.options;
    watchExceptions(kCommandRaised);
    const RuntimeDllCalls runtimeDllCalls = options.runtimeDllFirst ? loadRuntimeDll() : nullptr;
    if (options.runtimeDllFirst) expect(checks, "another mod's runtime DLL is in the process", runtimeDllCalls);

    // The copy loaded first is the one that runs the job.
    const wchar_t* const pluginName = options.copyBefore ? kCopyName : kPluginName;
    run.plugin = loadUnderSiteMxcsr(pluginName);
    expect(checks, "the plug-in loads", run.plugin != nullptr, fmt::format("error {}", GetLastError()));
    if (run.plugin == nullptr) return false;
    moduleRange(run.plugin, pluginImageBegin, pluginImageEnd);
    expect(checks, "loading the plug-in leaves the x87 control word as the host set it",
           x87ControlWord() == hostControlWord, fmt::format("{:#06x}", x87ControlWord()));
    if (runtimeDllCalls != nullptr) {
        expect(checks, "the plug-in calls nothing in another mod's runtime DLL", runtimeDllCalls() == 0,
               fmt::format("{} calls", runtimeDllCalls()));
    }

    const std::uint32_t loadCommands = observed.lookups;
    if (run.hooked != nullptr) {
        expect(checks, "the two load-time commands reach the host's lookup",
               loadCommands == kLoadTimeCommands && observed.lookupsWithHostThread == kLoadTimeCommands,
               fmt::format("{} lookups", loadCommands));
        checkPatchedSites(checks, *run.hooked);
    }
    checkImageWrites(checks, "nothing outside the eight call sites is written at load", run.imageBefore, run.hooked,
                     false);
    checkProtections(checks, run.protectionsBefore);
    checkNoWritableCode(checks, run.writableCodeBefore);
    if (options.twoCopies()) checkLaterCopy(checks, options.copyBefore ? kPluginName : kCopyName);

    FreeLibrary(run.plugin);
    expect(checks, "released once, the library stays loaded", GetModuleHandleW(pluginName) == run.plugin);
    checkThreadNotifications(checks);
    return true;
}

// One frame's sites of every build driven, in order, with the frame's
// raise and nested site armed where the options ask for them.
void runFrameSitesChecked(Checks& checks, ProbeRun& run, const SimWorld& world, int frame) {
    const ProbeOptions& options = run.options;
    for (const HostLayout* l : run.layouts) {
        clockVariable(*l) = world.clockMs;
        for (int site = 0; site < kSiteCount; ++site) {
            if (site == kGameStartSite || !run.runs(*l, site)) continue;
            const bool attacked = l == run.hooked && site == kFrameSite;
            const bool raiseArmed = attacked && options.handlerRaises && armRaiseFor(frame);
            run.raisesArmed += raiseArmed ? 1 : 0;
            const int nestedSite = attacked && options.nestedSite ? nestedSiteFor(frame) : -1;
            if (nestedSite >= 0) armNestedSite(*l, nestedSite, frame == kOtherThreadGameStartFrame);
            const std::uint32_t commands = runSite(checks, *l, site, l == run.hooked, frame, raiseArmed);
            disarmCommandAttacks();
            if (nestedSite >= 0) checkNestedPass(checks, nestedSite, frame);
            if (attacked && frame == 0) {
                expect(checks, "the first frame issues the idle frame's commands once", commands == kIdleFrameCommands,
                       fmt::format("{} commands", commands));
            }
        }
    }
}

// The game starts, then runs its frames: at most options.frames, and in a
// fare only until the result screen shows the payment.
void playFrames(Checks& checks, ProbeRun& run, SimWorld& world) {
    const ProbeOptions& options = run.options;
    for (const HostLayout* l : run.layouts) {
        if (run.runs(*l, kGameStartSite)) runSite(checks, *l, kGameStartSite, l == run.hooked, 0);
    }
    Autopilot pilot;
    pilot.hands = makeHands(kWorldSeed);  // the start key and the horn held as a hand holds them
    FrameClock clock = makeFrameClock(options.fps, options.hitches, kWorldSeed);
    for (int frame = 0; frame < options.frames && !run.shown; ++frame) {
        beginFrame(world, nextFrameMs(clock));
        runFrameSitesChecked(checks, run, world, frame);
        if (run.paid) run.shown = shownRevenue(world);
        if (!world.payments.empty() && !run.paid) run.paid = world.payments.front().amount;
        if (options.scenario == "fare") playAutopilot(pilot, world);
    }
}

// What the whole run must have left: the image, the other mod's passes, no
// exception, every raise caught, the commands as the host saw them.
void checkAfterFrames(Checks& checks, const ProbeRun& run) {
    checkImageWrites(checks, "nothing outside the eight call sites is written after the frames", run.imageBefore,
                     run.hooked, true);
    checkNoWritableCode(checks, run.writableCodeBefore);
    if (run.hooked == nullptr) {
        expect(checks, "no command ever reaches the host", observed.lookups == 0,
               fmt::format("{} lookups", observed.lookups));
    }
    if (run.secondModPasses != nullptr) {
        for (int site = 0; site < kSiteCount; ++site) {
            const std::uint32_t runsHere = observed.runsOfFunction[functionNumber(*run.supported, site)];
            expect(checks, "the second mod's function runs each time its site runs",
                   runsHere > 0 && run.secondModPasses(site) == runsHere,
                   fmt::format("{}: {} passes, the host function ran {} times", siteName(site),
                               run.secondModPasses(site), runsHere));
        }
    }
    const SeenException first = firstExceptionSeen();
    expect(checks, "no exception is raised while the plug-in loads and runs", exceptionsSeen() == 0,
           fmt::format("{} seen, the first {:#010x} at {:#x}", exceptionsSeen(), first.code, first.address));
    expect(checks, "every raising command's exception was caught by the host's frame",
           passesAbandoned == run.raisesArmed, fmt::format("{} of {}", passesAbandoned, run.raisesArmed));
    checkCommandCalls(checks);
}

// A fare: paid once, for one job, and the payment is what the screen shows.
void checkFare(Checks& checks, const ProbeRun& run, const SimWorld& world) {
    const ProbeOptions& options = run.options;
    expect(checks, "a fare is paid", run.paid.has_value(), fmt::format("none in {} frames", options.frames));
    expect(checks, "the payment is what the result screen shows", run.paid && run.shown && *run.shown == *run.paid,
           fmt::format("paid {} shown {}", run.paid.value_or(-1), run.shown.value_or(-1)));
    expect(checks, "one job: one group created and one payment for the fare",
           observed.groupsCreated == 1 && world.payments.size() == 1,
           fmt::format("{} groups, {} payments", observed.groupsCreated, world.payments.size()));
    std::printf("fare paid %d shown %ld after %u ms at %u fps%s\n", run.paid.value_or(-1), run.shown.value_or(-1),
                world.clockMs - kStartClockMs, options.fps, options.hitches ? " with hitches" : "");
}

int runProbe(int argc, char** argv) {
    ProbeRun run;
    if (!parseOptions(argc, argv, run.options)) {
        printUsage(argv[0]);
        return 2;
    }
    if (!setUpHost(run)) return 2;

    SimWorld world(kWorldSeed);
    setUpScene(world, run.options.scenario == "fare");
    attachWorld(&world);
    for (const HostLayout* l : run.layouts) clockVariable(*l) = world.clockMs;
    runningLayout = run.layouts[0];
    lookupTrashesAll = run.options.hostileLookup;

    Checks checks;
    if (!prepareHostState(checks, run) || !loadPluginChecked(checks, run)) return reportChecks(checks) == 0 ? 0 : 1;
    playFrames(checks, run, world);
    checkAfterFrames(checks, run);
    if (run.options.scenario == "fare") checkFare(checks, run, world);
    checkProcessDetach(checks, run.plugin);
    return reportChecks(checks) == 0 ? 0 : 1;
}

}  // namespace

// [SECTION] The commands

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "day") return playDayCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::string_view(argv[1]) == "soak") return playSoakCommand(argc - 2, argv + 2);
    return runProbe(argc, argv);
}
