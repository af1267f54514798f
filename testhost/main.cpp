// The replacement host. It lays out its image like the game's executable,
// loads voruvoz.dll the way the game does, starts a game and runs frames:
// each frame advances the simulated world and its clock and executes the
// host's call sites in their order, checking what the plug-in does at every
// boundary. The simulated world answers the plug-in's commands.
//
//   testhost-<variant>.exe probe [options]   the binding checks
//   testhost-<variant>.exe fare [options]    the same, while the autopilot plays until a fare is paid
//   testhost-<variant>.exe day [--seed S] [--trace FILE] [--frame-times]   the scripted day of fares (day_play.h)
//
// Options of probe and fare, each making the host harder on the plug-in:
//   --frames N          at most N frames (probe 300, fare 20000)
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
//   --nested-site       a command runs the frame site, then the game-start site, from inside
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
// Index:
//   [SECTION] Options
//   [SECTION] What the plug-in may and may not touch: sites, protections, the image
//   [SECTION] One pass through a call site, registers and script thread checked
//   [SECTION] The scene, the fare and another mod
//   [SECTION] The run: load, patch, frames
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "sim/commands/command_table.h"
#include "sim/play/autopilot.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world.h"
#include "sim/world/world_helpers.h"
#include "testhost/checks.h"
#include "testhost/command_attacks.h"
#include "testhost/day_play.h"
#include "testhost/exception_watch.h"
#include "testhost/host_calls.h"
#include "testhost/host_frame.h"
#include "testhost/host_image.h"
#include "testhost/memory_survey.h"
#include "testhost/own_version.h"
#include "testhost/process_detach.h"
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
// With --nested-site: the frames in which a command runs a site.
constexpr int kNestedFrameSiteFrame = 30;
constexpr int kNestedGameStartFrame = 31;

// [SECTION] Options

struct Options {
    std::string scenario;
    int frames = 0;
    bool secondMod = false;
    bool siteNotACall = false;
    bool hostileLookup = false;
    bool x87Single = false;
    bool hostileMxcsr = false;
    bool handlerRaises = false;
    bool nestedSite = false;
    bool copyBefore = false;
    bool copyAfter = false;
    bool runtimeDllFirst = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    options.scenario = argv[1];
    if (options.scenario != "probe" && options.scenario != "fare") return false;
    options.frames = options.scenario == "probe" ? 300 : 20000;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--second-mod") {
            options.secondMod = true;
        } else if (arg == "--site-not-a-call") {
            options.siteNotACall = true;
        } else if (arg == "--hostile-lookup") {
            options.hostileLookup = true;
        } else if (arg == "--x87-single") {
            options.x87Single = true;
        } else if (arg == "--hostile-mxcsr") {
            options.hostileMxcsr = true;
        } else if (arg == "--handler-raises") {
            options.handlerRaises = true;
        } else if (arg == "--nested-site") {
            options.nestedSite = true;
        } else if (arg == "--copy-before") {
            options.copyBefore = true;
        } else if (arg == "--copy-after") {
            options.copyAfter = true;
        } else if (arg == "--runtime-dll-first") {
            options.runtimeDllFirst = true;
        } else {
            return false;
        }
    }
    return options.frames > 0;
}

// [SECTION] What the plug-in may and may not touch: sites, protections, the image

// The x87 control word the host thread runs with, from before the plug-in
// loads: nothing the plug-in does may change it.
std::uint16_t hostControlWord = 0;
// The MXCSR every site is entered with and must give back.
std::uint32_t siteMxcsr = kMxcsrDefault;
// Passes through a site that the host's frame took an exception in.
int passesAbandoned = 0;

// A supported build drives its own sites and variables; any other version
// drives both builds' so that nothing the plug-in could patch goes unseen.
std::vector<const HostLayout*> layoutsFor(const std::optional<std::array<std::uint16_t, 4>>& version) {
    if (version == std::array<std::uint16_t, 4>{1, 0, 7, 0}) return {&kLayout1070};
    if (version == std::array<std::uint16_t, 4>{1, 0, 8, 0}) return {&kLayout1080};
    return {&kLayout1070, &kLayout1080};
}

std::uintptr_t regionOffset(std::size_t index) { return regionBegin() - hostImageBase() + index; }

bool insideSite(const HostLayout* hooked, std::uintptr_t offset) {
    if (hooked == nullptr) return false;
    for (const std::uint32_t site : hooked->sites) {
        if (offset >= site && offset < site + kCallLength) return true;
    }
    return false;
}

bool isClockByte(std::uintptr_t offset) {
    for (const HostLayout* l : {&kLayout1070, &kLayout1080}) {
        if (offset >= l->clockMs && offset < l->clockMs + 4) return true;
    }
    return false;
}

// Compares the host region with an earlier copy: only the hooked build's
// eight 5-byte sites may differ (and the host's own clocks, when asked).
void checkImageWrites(Checks& checks, std::string_view name, const std::vector<std::uint8_t>& before,
                      const HostLayout* hooked, bool clocksMove) {
    const std::vector<std::uint8_t> now = regionBytes();
    std::string failure;
    for (std::size_t i = 0; i < now.size() && failure.empty(); ++i) {
        const std::uintptr_t offset = regionOffset(i);
        if (now[i] != before[i] && !insideSite(hooked, offset) && !(clocksMove && isClockByte(offset))) {
            failure = fmt::format("byte at +{:#x} changed from {:#04x} to {:#04x}", offset, before[i], now[i]);
        }
    }
    expect(checks, name, failure.empty(), failure);
}

// Each hooked site must now call a distinct address inside the plug-in.
void checkPatchedSites(Checks& checks, const HostLayout& hooked) {
    std::vector<std::uintptr_t> targets;
    for (int site = 0; site < kSiteCount; ++site) {
        const auto* code = reinterpret_cast<const std::uint8_t*>(siteAddress(hooked, site));
        std::int32_t displacement = 0;
        std::memcpy(&displacement, code + 1, 4);
        const std::uintptr_t target = siteAddress(hooked, site) + kCallLength + displacement;
        const bool distinct = std::find(targets.begin(), targets.end(), target) == targets.end();
        targets.push_back(target);
        expect(checks, "each site calls its own callback inside the plug-in",
               code[0] == kCallRel32 && target >= pluginImageBegin && target < pluginImageEnd && distinct,
               fmt::format("site {} at +{:#x}: {:#04x}, target {:#x}", site + 1, hooked.sites[site], code[0], target));
    }
}

void checkProtections(Checks& checks, const std::vector<DWORD>& before) {
    const std::vector<DWORD> now = pageProtections(regionBegin(), regionEnd());
    std::string failure;
    if (now.size() != before.size()) failure = "the region's pages could not all be queried";
    for (std::size_t page = 0; page < now.size() && failure.empty(); ++page) {
        if (!noMorePermissive(before[page], now[page])) {
            failure = fmt::format("page +{:#x}: {:#x} became {:#x}", regionOffset(page * 0x1000), before[page], now[page]);
        }
    }
    expect(checks, "no host page is more permissive than before", failure.empty(), failure);
}

void checkNoWritableCode(Checks& checks, const std::vector<MemoryRegion>& before) {
    std::string failure;
    for (const MemoryRegion& r : writableCodeRegions()) {
        const bool old = std::any_of(before.begin(), before.end(),
                                     [&](const MemoryRegion& b) { return b.base == r.base && b.size == r.size; });
        const bool plugin = r.base < pluginImageEnd && r.base + r.size > pluginImageBegin;
        if ((!old || plugin) && failure.empty()) {
            failure = fmt::format("{:#x}+{:#x} protection {:#x}", r.base, r.size, r.protect);
        }
    }
    expect(checks, "no new writable and executable memory", failure.empty(), failure);
}

DWORD WINAPI quietThread(LPVOID) { return 0; }

// A thread starting and ending in the process brings the plug-in's entry
// point thread attach and thread detach; neither may touch the host.
void checkThreadNotifications(Checks& checks) {
    const std::vector<std::uint8_t> before = regionBytes();
    HANDLE thread = CreateThread(nullptr, 0, quietThread, nullptr, 0, nullptr);
    expect(checks, "a thread starts and ends beside the plug-in", thread != nullptr);
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    expect(checks, "thread attach and detach leave the host image alone", regionBytes() == before);
}

// [SECTION] One pass through a call site, registers and script thread checked

GeneralRegisters sentinels(int function, int frame) {
    const auto tag = static_cast<std::uint32_t>((frame << 8) | function);
    return {0xA0000000u ^ tag, 0xB1100000u ^ tag, 0xC2200000u ^ tag, 0xD3300000u ^ tag,
            0xE4400000u ^ tag, 0xF5500000u ^ tag, 0x06600000u ^ tag};
}

bool sameRegisters(const GeneralRegisters& a, const GeneralRegisters& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string describe(const GeneralRegisters& r) {
    return fmt::format("eax {:#x} ebx {:#x} ecx {:#x} edx {:#x} esi {:#x} edi {:#x} ebp {:#x}", r.eax, r.ebx, r.ecx,
                       r.edx, r.esi, r.edi, r.ebp);
}

struct SitePass {
    std::uintptr_t site;
    const GeneralRegisters* load;
    std::uint32_t stackShift;
    std::uint32_t eax;
    std::uint32_t mxcsrAfter;
};

// Under the host's frame: the site entered with the host's MXCSR, the
// testhost's own given back after it.
std::uint32_t passSite(void* argument) {
    auto& pass = *static_cast<SitePass*>(argument);
    const std::uint32_t own = mxcsr();
    setMxcsr(siteMxcsr);
    pass.eax = executeSite(pass.site, pass.load, pass.stackShift);
    pass.mxcsrAfter = mxcsr();
    setMxcsr(own);
    return 0;
}

// A pass the host's frame took an exception in: the site never came back,
// so only what the host has after the unwind can be checked.
void checkAbandonedPass(Checks& checks, const HostLayout& layout, const HostCatch& caught, bool raiseArmed,
                        const std::string& where) {
    expect(checks, "only a raised command's exception reaches the host's frame",
           raiseArmed && caught.code == kCommandRaised, fmt::format("{}: code {:#x}", where, caught.code));
    expect(checks, "after an unwind through a site the host's script thread is current again",
           scriptThreadVariable(layout) == hostScriptThread(), where);
    const std::uint32_t now = mxcsr();
    expect(checks, "after an unwind through a site the MXCSR is the host's", now == siteMxcsr,
           fmt::format("{}: {:#x}, the host's {:#x}", where, now, siteMxcsr));
}

// Executes one call site, under a frame of the host's, and checks what
// reached the host function and what came back. `hooked`: the plug-in has
// this build's sites. Returns the commands the pass issued.
std::uint32_t runSite(Checks& checks, const HostLayout& layout, int site, bool hooked, int frame,
                      bool raiseArmed = false) {
    runningLayout = &layout;
    const int function = functionNumber(layout, site);
    std::uint32_t hostObject[8] = {};
    GeneralRegisters load = sentinels(function, frame);
    if (isAfterSite(site)) load.ecx = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hostObject));
    const HostObservations before = observed;
    SitePass pass{siteAddress(layout, site), &load, 4u * static_cast<std::uint32_t>((frame + site) % 4), 0, 0};
    HostCatch caught{};
    const std::uint32_t modeOwn = mxcsr();
    runUnderHostFrame(passSite, &pass, &caught);
    const std::string where = fmt::format("build {} site {} frame {}", layout.build, site + 1, frame);
    if (caught.caught) {
        // The testhost's own MXCSR was left behind with the pass.
        checkAbandonedPass(checks, layout, caught, raiseArmed, where);
        setMxcsr(modeOwn);
        ++passesAbandoned;
        return observed.lookups - before.lookups;
    }
    expect(checks, "a raising command's exception reaches the host's frame", !raiseArmed, where);
    const std::uint32_t eax = pass.eax;
    expect(checks, "every site gives the host back its MXCSR", pass.mxcsrAfter == siteMxcsr,
           fmt::format("{}: {:#x}, the host's {:#x}", where, pass.mxcsrAfter, siteMxcsr));

    expect(checks, "each site runs its host function once", observed.functionRuns == before.functionRuns + 1 &&
                                                              observed.lastFunction == function,
           fmt::format("{}: function {} ran, {} runs", where, observed.lastFunction,
                       observed.functionRuns - before.functionRuns));
    if (isAfterSite(site)) {
        // The plug-in calls the host function itself, so the stack and the
        // return address are its own; every register is the host's, the
        // object in ECX among them.
        expect(checks, "after sites reach the host function with every register as the host set it",
               sameRegisters(siteSeen.registers, load), fmt::format("{}: {}", where, describe(siteSeen.registers)));
        expect(checks, "after sites return the host function's EAX", eax == hostFunctionResult(function),
               fmt::format("{}: EAX {:#x}", where, eax));
    } else {
        expect(checks, "before sites reach the host function with every register unchanged",
               sameRegisters(siteSeen.registers, load) && siteSeen.esp == siteCallerEsp - 8 &&
                   siteSeen.returnAddress == siteAddress(layout, site) + kCallLength,
               fmt::format("{}: {} esp {:+d} return {:#x}", where, describe(siteSeen.registers),
                           static_cast<int>(siteSeen.esp - siteCallerEsp), siteSeen.returnAddress));
    }
    expect(checks, "every site gives back EBX, ESI, EDI, EBP and ESP as the host loaded them",
           siteReturned.ebx == load.ebx && siteReturned.esi == load.esi && siteReturned.edi == load.edi &&
               siteReturned.ebp == load.ebp && siteReturned.esp == siteCallerEsp,
           fmt::format("{}: ebx {:#x} esi {:#x} edi {:#x} ebp {:#x} esp {:+d}", where, siteReturned.ebx,
                       siteReturned.esi, siteReturned.edi, siteReturned.ebp,
                       static_cast<int>(siteReturned.esp - siteCallerEsp)));
    const std::uint16_t controlWord = x87ControlWord();
    expect(checks, "the x87 control word stays as the host set it", controlWord == hostControlWord,
           fmt::format("{}: {:#06x}, was {:#06x}", where, controlWord, hostControlWord));

    const std::uint32_t commands = observed.lookups - before.lookups;
    const bool listened = hooked && (site == kFrameSite || site == kGameStartSite);
    if (listened) {
        expect(checks, "the frame and game-start sites issue commands", commands > 0, where);
    } else {
        expect(checks, "sites without listeners issue no command", commands == 0,
               fmt::format("{}: {} commands", where, commands));
    }
    if (hooked && site == kFrameSite) {
        expect(checks, "frame event commands run with the plug-in's script thread",
               observed.lookupsWithPluginThread - before.lookupsWithPluginThread == commands, where);
    } else {
        expect(checks, "other commands run with the host's script thread",
               observed.lookupsWithHostThread - before.lookupsWithHostThread == commands, where);
    }
    expect(checks, "the host's script thread is current again at the host function and after the site",
           observed.scriptThreadAtFunction == hostScriptThread() && scriptThreadVariable(layout) == hostScriptThread(),
           where);
    return commands;
}

// [SECTION] The scene, the fare and another mod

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

// Loads second-mod.dll and has it chain the build's eight sites; its pass
// counter, or null when that failed.
using ChainCallSites = bool (*)(const std::uintptr_t* sites, int count);
using ChainPasses = std::uint32_t (*)(int site);

ChainPasses chainThroughSecondMod(const HostLayout& layout) {
    HMODULE mod = LoadLibraryW(L"second-mod.dll");
    if (mod == nullptr) return nullptr;
    const auto chain = reinterpret_cast<ChainCallSites>(reinterpret_cast<void*>(GetProcAddress(mod, "chainCallSites")));
    const auto passes = reinterpret_cast<ChainPasses>(reinterpret_cast<void*>(GetProcAddress(mod, "chainPasses")));
    std::uintptr_t sites[kSiteCount];
    for (int site = 0; site < kSiteCount; ++site) sites[site] = siteAddress(layout, site);
    if (chain == nullptr || passes == nullptr || !chain(sites, kSiteCount)) return nullptr;
    return passes;
}

// [SECTION] The harder hosts: copies, another runtime, attacks from inside commands

constexpr const wchar_t* kPluginName = L"voruvoz.dll";
constexpr const wchar_t* kCopyName = L"voruvoz-copy.dll";  // the same file under another name

// Loads the plug-in with the MXCSR the sites get: a host that runs its
// frames that way loads its mods that way too.
HMODULE loadUnderSiteMxcsr(const wchar_t* name) {
    const std::uint32_t own = mxcsr();
    setMxcsr(siteMxcsr);
    HMODULE module = LoadLibraryW(name);
    setMxcsr(own);
    return module;
}

// A copy loaded while another runs the job: it loads, and touches nothing.
void checkLaterCopy(Checks& checks, const wchar_t* name) {
    const std::uint32_t lookups = observed.lookups;
    const std::vector<std::uint8_t> image = regionBytes();
    HMODULE later = loadUnderSiteMxcsr(name);
    expect(checks, "a later copy of the plug-in loads", later != nullptr, fmt::format("error {}", GetLastError()));
    expect(checks, "a later copy issues no command as it loads", observed.lookups == lookups,
           fmt::format("{} commands", observed.lookups - lookups));
    expect(checks, "a later copy writes nothing of the host as it loads", regionBytes() == image);
}

using RuntimeDllCalls = LONG (*)();

// libgcc_s_dw2-1.dll, as another mod brings it: how often it was called.
RuntimeDllCalls loadRuntimeDll() {
    HMODULE runtime = LoadLibraryW(L"libgcc_s_dw2-1.dll");
    if (runtime == nullptr) return nullptr;
    return reinterpret_cast<RuntimeDllCalls>(reinterpret_cast<void*>(GetProcAddress(runtime, "runtimeDllCalls")));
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
    if (frame == kNestedGameStartFrame) return kGameStartSite;
    return -1;
}

void checkNestedPass(Checks& checks, int site, int frame) {
    const NestedPass& pass = lastNestedPass();
    const std::string where = fmt::format("site {} frame {}", site + 1, frame);
    expect(checks, "a site run from inside a command runs its host function", pass.site == site && pass.functionRan,
           where);
    expect(checks, "a site run from inside a command issues no command", pass.site == site && pass.commands == 0,
           fmt::format("{}: {} commands", where, pass.commands));
}

// How the plug-in called every command handler of the run.
void checkCommandCalls(Checks& checks) {
    expect(checks, "every command handler is called from a 16-byte aligned stack",
           observed.handlerCallsMisaligned == 0,
           fmt::format("{} of {} calls", observed.handlerCallsMisaligned, observed.handlerCalls));
    expect(checks, "every command runs under the default SSE environment", observed.handlerCallsOffDefaultSse == 0,
           fmt::format("{} of {} calls", observed.handlerCallsOffDefaultSse, observed.handlerCalls));
}

}  // namespace

// [SECTION] The run: load, patch, frames

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "day") return playDayCommand(argc - 2, argv + 2);
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s probe|fare [--frames N] [--second-mod] [--site-not-a-call] [--hostile-lookup] "
                     "[--x87-single] [--hostile-mxcsr] [--handler-raises] [--nested-site] [--copy-before] "
                     "[--copy-after] [--runtime-dll-first]\n",
                     argv[0]);
        return 2;
    }
    const auto version = ownFileVersion();
    const std::vector<const HostLayout*> layouts = layoutsFor(version);
    const HostLayout* supported = layouts.size() == 1 ? layouts[0] : nullptr;
    const std::string versionText =
        version ? fmt::format("{}.{}.{}.{}", (*version)[0], (*version)[1], (*version)[2], (*version)[3]) : "none";
    std::printf("host version %s drives build%s", versionText.c_str(), layouts.size() == 1 ? "" : "s");
    for (const HostLayout* l : layouts) std::printf(" %d", l->build);
    std::printf("\n");
    const bool twoCopies = options.copyBefore || options.copyAfter;
    if ((options.secondMod || options.siteNotACall || twoCopies) && supported == nullptr) {
        std::fprintf(stderr, "testhost: --second-mod, --site-not-a-call and the copies need a supported build\n");
        return 2;
    }
    if (!prepareHostImage()) return 2;
    if (options.siteNotACall && !setSiteOpcode(*supported, kChangedSite, kJmpRel32)) {
        std::fprintf(stderr, "testhost: cannot change site %d\n", kChangedSite + 1);
        return 2;
    }
    // The build the plug-in should hook: none where the code is not the build's.
    const HostLayout* hooked = options.siteNotACall ? nullptr : supported;
    const auto runs = [&](const HostLayout& layout, int site) {
        return !(options.siteNotACall && &layout == supported && site == kChangedSite);
    };

    SimWorld world(kWorldSeed);
    setUpScene(world, options.scenario == "fare");
    attachWorld(&world);
    for (const HostLayout* l : layouts) clockVariable(*l) = world.clockMs;
    runningLayout = layouts[0];
    lookupTrashesAll = options.hostileLookup;

    Checks checks;
    ChainPasses secondModPasses = nullptr;
    if (options.secondMod) {
        secondModPasses = chainThroughSecondMod(*supported);
        expect(checks, "the second mod chains the build's eight sites", secondModPasses != nullptr);
        if (secondModPasses == nullptr) return reportChecks(checks) == 0 ? 0 : 1;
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
    const std::vector<std::uint8_t> imageBefore = regionBytes();
    const std::vector<DWORD> protectionsBefore = pageProtections(regionBegin(), regionEnd());
    const std::vector<MemoryRegion> writableCodeBefore = writableCodeRegions();
    watchExceptions(kCommandRaised);
    const RuntimeDllCalls runtimeDllCalls = options.runtimeDllFirst ? loadRuntimeDll() : nullptr;
    if (options.runtimeDllFirst) expect(checks, "another mod's runtime DLL is in the process", runtimeDllCalls);

    // The copy loaded first is the one that runs the job.
    const wchar_t* const pluginName = options.copyBefore ? kCopyName : kPluginName;
    HMODULE plugin = loadUnderSiteMxcsr(pluginName);
    expect(checks, "the plug-in loads", plugin != nullptr, fmt::format("error {}", GetLastError()));
    if (plugin == nullptr) return reportChecks(checks) == 0 ? 0 : 1;
    moduleRange(plugin, pluginImageBegin, pluginImageEnd);
    expect(checks, "loading the plug-in leaves the x87 control word as the host set it",
           x87ControlWord() == hostControlWord, fmt::format("{:#06x}", x87ControlWord()));
    if (runtimeDllCalls != nullptr) {
        expect(checks, "the plug-in calls nothing in another mod's runtime DLL", runtimeDllCalls() == 0,
               fmt::format("{} calls", runtimeDllCalls()));
    }

    const std::uint32_t loadCommands = observed.lookups;
    if (hooked != nullptr) {
        expect(checks, "the two load-time commands reach the host's lookup",
               loadCommands == kLoadTimeCommands && observed.lookupsWithHostThread == kLoadTimeCommands,
               fmt::format("{} lookups", loadCommands));
        checkPatchedSites(checks, *hooked);
    }
    checkImageWrites(checks, "nothing outside the eight call sites is written at load", imageBefore, hooked, false);
    checkProtections(checks, protectionsBefore);
    checkNoWritableCode(checks, writableCodeBefore);
    if (twoCopies) checkLaterCopy(checks, options.copyBefore ? kPluginName : kCopyName);

    FreeLibrary(plugin);
    expect(checks, "released once, the library stays loaded", GetModuleHandleW(pluginName) == plugin);
    checkThreadNotifications(checks);

    // The game starts, then runs its frames.
    for (const HostLayout* l : layouts) {
        if (runs(*l, kGameStartSite)) runSite(checks, *l, kGameStartSite, l == hooked, 0);
    }
    Autopilot pilot;
    std::optional<std::int32_t> paid;
    std::optional<long> shown;
    int raisesArmed = 0;
    for (int frame = 0; frame < options.frames && !shown; ++frame) {
        beginFrame(world, kSimFrameMs);
        for (const HostLayout* l : layouts) {
            clockVariable(*l) = world.clockMs;
            for (int site = 0; site < kSiteCount; ++site) {
                if (site == kGameStartSite || !runs(*l, site)) continue;
                const bool attacked = l == hooked && site == kFrameSite;
                const bool raiseArmed = attacked && options.handlerRaises && armRaiseFor(frame);
                raisesArmed += raiseArmed ? 1 : 0;
                const int nestedSite = attacked && options.nestedSite ? nestedSiteFor(frame) : -1;
                if (nestedSite >= 0) armNestedSite(*l, nestedSite);
                const std::uint32_t commands = runSite(checks, *l, site, l == hooked, frame, raiseArmed);
                disarmCommandAttacks();
                if (nestedSite >= 0) checkNestedPass(checks, nestedSite, frame);
                if (attacked && frame == 0) {
                    expect(checks, "the first frame issues the idle frame's commands once",
                           commands == kIdleFrameCommands, fmt::format("{} commands", commands));
                }
            }
        }
        if (paid) shown = shownRevenue(world);
        if (!world.payments.empty() && !paid) paid = world.payments.front().amount;
        if (options.scenario == "fare") playAutopilot(pilot, world);
    }

    checkImageWrites(checks, "nothing outside the eight call sites is written after the frames", imageBefore, hooked,
                     true);
    checkNoWritableCode(checks, writableCodeBefore);
    if (hooked == nullptr) {
        expect(checks, "no command ever reaches the host", observed.lookups == 0,
               fmt::format("{} lookups", observed.lookups));
    }
    if (secondModPasses != nullptr) {
        for (int site = 0; site < kSiteCount; ++site) {
            const std::uint32_t runsHere = observed.runsOfFunction[functionNumber(*supported, site)];
            expect(checks, "the second mod's function runs each time its site runs",
                   runsHere > 0 && secondModPasses(site) == runsHere,
                   fmt::format("site {}: {} passes, the host function ran {} times", site + 1, secondModPasses(site),
                               runsHere));
        }
    }
    const SeenException first = firstExceptionSeen();
    expect(checks, "no exception is raised while the plug-in loads and runs", exceptionsSeen() == 0,
           fmt::format("{} seen, the first {:#010x} at {:#x}", exceptionsSeen(), first.code, first.address));
    expect(checks, "every raising command's exception was caught by the host's frame",
           passesAbandoned == raisesArmed, fmt::format("{} of {}", passesAbandoned, raisesArmed));
    checkCommandCalls(checks);
    if (options.scenario == "fare") {
        expect(checks, "a fare is paid", paid.has_value(), fmt::format("none in {} frames", options.frames));
        expect(checks, "the payment is what the result screen shows", paid && shown && *shown == *paid,
               fmt::format("paid {} shown {}", paid.value_or(-1), shown.value_or(-1)));
        expect(checks, "one job: one group created and one payment for the fare",
               observed.groupsCreated == 1 && world.payments.size() == 1,
               fmt::format("{} groups, {} payments", observed.groupsCreated, world.payments.size()));
        std::printf("fare paid %d shown %ld after %u ms\n", paid.value_or(-1), shown.value_or(-1),
                    world.clockMs - kStartClockMs);
    }
    checkProcessDetach(checks, plugin);
    return reportChecks(checks) == 0 ? 0 : 1;
}
