// The chaos host's frame: each moment runs its fault kinds' injectors, in the
// table's order, the answers are bent while the job asks, and the episodes in
// force are told; and the fault list a run is given.
#include "sim/soak/chaos.h"

#include <algorithm>
#include <charconv>

#include "sim/soak/chaos_draws.h"
#include "sim/soak/chaos_faults.h"

namespace {
namespace cf = chaos_faults;
}  // namespace

ChaosSettings everyFault() {
    ChaosSettings settings;
    for (const FaultKindRow& row : kFaultKinds) settings.rates[cf::kind(row.kind)] = row.defaultChance;
    return settings;
}

// Kinds not listed keep a chance of 0, an empty list gives the same result as "none", and a kind
// named twice takes its last chance. For kinds a and b, "a=0.5,b" is cut into "a=0.5" on the first
// turn and "b" on the second, which takes its default chance.
std::optional<ChaosSettings> parseFaults(std::string_view list, std::string& error) {
    if (list == "all") return everyFault();
    ChaosSettings settings;
    if (list == "none") return settings;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        // Without an equals sign this is npos, and substr then takes the whole item as the name.
        const std::size_t equals = item.find('=');
        const std::string_view name = item.substr(0, equals);
        const auto row = std::find_if(kFaultKinds.begin(), kFaultKinds.end(),
                                      [name](const FaultKindRow& r) { return r.name == name; });
        if (row == kFaultKinds.end()) {
            error = "unknown fault kind '" + std::string(name) + "'";
            return std::nullopt;
        }
        double rate = row->defaultChance;
        if (equals != std::string_view::npos) {
            const std::string_view text = item.substr(equals + 1);
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), rate);
            // The end check turns down trailing characters, as in "0.5x", and the negated range
            // test also turns down NaN, for which both comparisons are false.
            if (failure != std::errc{} || end != text.data() + text.size() || !(rate >= 0.0 && rate <= 1.0)) {
                error = "the chance of '" + std::string(name) + "' must be a number from 0 to 1";
                return std::nullopt;
            }
        }
        settings.rates[cf::kind(row->kind)] = rate;
    }
    return settings;
}

Chaos makeChaos(const ChaosSettings& settings, std::uint32_t seed, std::uint32_t fps) {
    Chaos chaos;
    chaos.settings = settings;
    chaos.random.seed(seed);
    chaos.frameMs = frameMsAt(fps);
    return chaos;
}

std::vector<std::string_view> faultKindsNeverInjected(const Chaos& chaos) {
    std::vector<std::string_view> never;
    for (const FaultKindRow& row : kFaultKinds) {
        const std::size_t k = cf::kind(row.kind);
        if (chaos.settings.rates[k] > 0.0 && chaos.injected[k] == 0) never.push_back(row.name);
    }
    return never;
}

std::uint32_t chaosFrameMs(Chaos& chaos, SimWorld& world, Autopilot& pilot, std::uint32_t ordinaryMs) {
    FaultScene scene{world, pilot, ordinaryMs};
    // The scene starts out with ordinaryMs, so that is what comes back when no injector changes
    // it.
    injectAt(FaultMoment::frame, chaos, scene);
    return scene.frameMs;
}

bool chaosBeforeJob(Chaos& chaos, SimWorld& world, Autopilot& pilot) {
    FaultScene scene{world, pilot, world.lastFrameMs};
    injectAt(FaultMoment::answers, chaos, scene);
    // Comes after the answer injectors, which count down and start the episodes, so that a handler
    // withheld from this frame on is already missing when the job asks. The world's list is
    // rebuilt on each call, which is also how an episode that ran out gives its handlers back.
    cf::applyMissing(chaos, world);
    injectAt(FaultMoment::world, chaos, scene);
    return scene.gameLoaded;
}

std::string describeFaultsInForce(const Chaos& chaos) {
    std::string text;
    for (const FaultKindRow& row : kFaultKinds) {
        const std::string part = row.inForce != nullptr ? row.inForce(chaos) : "";
        // The separator goes in only once there is text before it, so kinds that are not in force
        // leave no stray "; ".
        if (!part.empty()) text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

void chaosBendAnswer(Chaos& chaos, SimWorld& world, const CommandCall& call, NativeCallContext& ctx) {
    // The bends run whether or not their fault is in force and decide for themselves:
    // repeatSearch, for one, has to note the ped found outside an episode too. A later row sees
    // the answer as the earlier rows left it.
    for (const FaultKindRow& row : kFaultKinds) {
        if (row.bend != nullptr) row.bend(chaos, world, call, ctx);
    }
}
