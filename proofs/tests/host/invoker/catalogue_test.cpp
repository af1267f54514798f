/*
 * Checks a table of host commands against the entry points that issue them. The table is built
 * before the tests run and holds addresses of shared output variables, so a row's call and its
 * expected slots name the same memory. One test checks the table for repeats; the other walks it,
 * and for a row it installs a handler, starts a recording, makes the call, removes the handler and
 * then judges what was recorded. Slots are compared as raw 32-bit words, except where the entry
 * point supplies the pointer itself and the address cannot be known beforehand.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "host/natives.h"
#include "tests/host/invoker/heap_count.h"
#include "tests/host/invoker/recording_handler.h"
#include "tests/host/invoker/test_host.h"

// Every host command the job uses, written out from the command list the
// host documents: name, hash, the slots its handler reads, and the kind of
// result it gives back. Each row calls the typed entry point with its own
// argument values; a recording handler installed under the row's hash shows
// what reached the host.
namespace {

// What one slot must hold.
struct Slot {
    // Bits is compared as a number, Text by the characters it points at, and Output only by being
    // non-null and distinct from the other pointers.
    enum class Kind { Bits, Text, Output };
    Kind kind;
    // Compared only for Bits. The other kinds leave it 0, and the test keeps them out of its set
    // of listed values, so that 0 never counts as expected.
    std::uint32_t bits = 0;
    // Set only for Text; it stays null for the other kinds and is not read there.
    const char* text = nullptr;
};

// Serves plain integers and handles alike. The conversion to unsigned keeps the two's complement
// pattern, so a negative value would be compared by its bits, -1 as 0xFFFFFFFF.
Slot i(std::int32_t v) { return {Slot::Kind::Bits, static_cast<std::uint32_t>(v)}; }
// The bit pattern is kept, not the numeric value: 12.5f has to arrive as 0x41480000, where a
// numeric conversion would give 12.
Slot f(float v) { return {Slot::Kind::Bits, std::bit_cast<std::uint32_t>(v)}; }
// A bool has to fill the whole slot as exactly 1 or 0; stray upper bytes would fail the
// comparison.
Slot b(bool v) { return {Slot::Kind::Bits, v ? 1u : 0u}; }
// The caller's own variable or characters, passed by address.
Slot p(const void* address) {
    // A slot has four bytes, so the address is narrowed to 32 bits. The value can be turned back
    // into a pointer only where addresses fit in that width.
    return {Slot::Kind::Bits, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address))};
}
// Characters the entry point supplies itself, compared by content.
Slot text(const char* s) { return {Slot::Kind::Text, 0, s}; }
// An output the entry point supplies itself and the caller never reads.
Slot unreadOutput() { return {Slot::Kind::Output}; }

// None stands for entry points that return void, including those that hand values back through
// pointer arguments; those pointers are checked as slots, not as results.
enum class Result { None, Int, Bool, Text };

// What a call returned, brought to one shape so that rows with different return types fit in one
// table. The kind comes from the C++ return type, the bits from the returned value.
struct Observed {
    Result kind;
    std::uint32_t bits;
};

// Void entry points have no value to pass to observe, so their rows return this after the call to
// match the common function type.
Observed nothing() { return {Result::None, 0}; }
// Overload resolution picks the kind from what the entry point really returns. If one changed from
// bool to int, its row would report Int where the table lists Bool, and the test would fail.
Observed observe(std::int32_t v) { return {Result::Int, static_cast<std::uint32_t>(v)}; }
// The value is already a bool here, so the bits are 1 or 0 and no longer show the slot it was read
// from.
Observed observe(bool v) { return {Result::Bool, v ? 1u : 0u}; }
// Only the pointer's own bits are taken. The handler's answer is a number and not the address of
// real characters, so the pointer must not be followed.
Observed observe(const char* v) {
    return {Result::Text, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(v))};
}

// The handler answers every command with this slot 0: a bool result reads
// true, an int or text result the whole value.
constexpr std::uint32_t kAnswer = 0x00000101u;

// The caller-side variables the entry points write through.
struct Outputs {
    PedHandle ped;
    VehicleHandle vehicle;
    ModelId model;
    BlipHandle blip;
    GroupHandle group;
    PedHandle releasedPed;
    std::int32_t ints[2];
    float floats[3];
    Vec3 node;
};
// Namespace scope lets the captureless lambdas below reach it and keeps its addresses fixed while
// the table refers to them. The test compares these addresses and does not look at the values
// stored there.
Outputs out;

// A named array gives the call and the expected slot one address. Two equal string literals need
// not share one, so writing the text twice could fail for no real reason.
const char kSpeechContext[] = "GENERIC_HI";
const char kLine[] = "Fare completed!";

// One command and what is expected of it. The slots stand in the order the handler reads them, and
// their number is also the expected argument count.
struct CatalogueCase {
    const char* name;
    // Written as a number rather than taken from native_hash, so a wrong constant there cannot
    // agree with itself.
    NativeHash hash;
    Result result;
    // A plain function pointer, so a row's lambda may not capture; it uses literals and the
    // namespace-scope variables above.
    Observed (*call)();
    std::vector<Slot> slots;
};

// Arguments of one call differ from each other, so two swapped slots show up. Values that appear
// in the slots but not in the call are those the entry point adds itself: TaskFollowPed(220, 221,
// 1.75f) passes three arguments and has to produce five slots, with 60000 between the ped and the
// float, and -1.0f at the end. A new row should keep both habits, and it raises the count expected
// by the first test.
const std::vector<CatalogueCase> catalogue = {
    // Player and input
    {"GetPlayerIndex", 0x62E319C6, Result::Int, [] { return observe(GetPlayerIndex()); }, {}},
    {"GetPlayerHandle", 0x5996315E, Result::Int, [] { return observe(GetPlayerHandle(3)); }, {i(3)}},
    {"IsPlayerActive", 0x30CD2F1F, Result::Bool, [] { return observe(IsPlayerActive(0x4411)); }, {i(0x4411)}},
    {"GetPlayerPed", 0x511454A9, Result::None, [] { GetPlayerPed(5, &out.ped); return nothing(); },
     {i(5), p(&out.ped)}},
    {"IsPlayerHornPressed", 0x583A7A8B, Result::Bool, [] { return observe(IsPlayerHornPressed(0x4412)); },
     {i(0x4412)}},
    {"IsKeyPressed", 0x540D127D, Result::Bool, [] { return observe(IsKeyPressed(18)); }, {i(18)}},
    {"AddPlayerMoney", 0x537379A8, Result::None, [] { AddPlayerMoney(6, 137); return nothing(); }, {i(6), i(137)}},
    {"GetPlayerWantedLevel", 0x12AA6D71, Result::None, [] { GetPlayerWantedLevel(7, &out.ints[0]); return nothing(); },
     {i(7), p(&out.ints[0])}},
    {"GetWealthLevel", 0x4B7B5F77, Result::Int, [] { return observe(GetWealthLevel()); }, {}},

    // Pedestrians
    {"DoesPedExist", 0x46531797, Result::Bool, [] { return observe(DoesPedExist(201)); }, {i(201)}},
    {"IsPedDead", 0x4ECB2267, Result::Bool, [] { return observe(IsPedDead(202)); }, {i(202)}},
    {"IsPedOnFoot", 0x10A86CF4, Result::Bool, [] { return observe(IsPedOnFoot(203)); }, {i(203)}},
    {"IsPedInAnyVehicle", 0x1DBD7385, Result::Bool, [] { return observe(IsPedInAnyVehicle(204)); }, {i(204)}},
    {"IsPedInVehicle", 0x309C265B, Result::Bool, [] { return observe(IsPedInVehicle(205, 301)); }, {i(205), i(301)}},
    {"IsPedHostileToPed", 0x1DD624A0, Result::Bool, [] { return observe(IsPedHostileToPed(206, 207)); },
     {i(206), i(207), i(0)}},
    {"GetPedCoordinates", 0x2B5C06E6, Result::None,
     [] { GetPedCoordinates(208, &out.floats[0], &out.floats[1], &out.floats[2]); return nothing(); },
     {i(208), p(&out.floats[0]), p(&out.floats[1]), p(&out.floats[2])}},
    {"GetPedModel", 0x0A3D60CE, Result::None, [] { GetPedModel(209, &out.model); return nothing(); },
     {i(209), p(&out.model)}},
    {"GetVehiclePedIsIn", 0x1B067237, Result::None, [] { GetVehiclePedIsIn(210, &out.vehicle); return nothing(); },
     {i(210), p(&out.vehicle)}},
    {"FindRandomPedNear", 0x0F4B0239, Result::Bool,
     [] { return observe(FindRandomPedNear(12.5f, -33.25f, 4.75f, 50.5f, &out.ped)); },
     {f(12.5f), f(-33.25f), f(4.75f), f(50.5f), i(1), i(0), p(&out.ped)}},
    {"AllowRandomPedSearch", 0x6EEE7E6C, Result::None, [] { AllowRandomPedSearch(); return nothing(); }, {b(true)}},
    {"IsPedKeptByScript", 0x05801768, Result::Bool, [] { return observe(IsPedKeptByScript(211)); }, {i(211)}},
    {"MakePedKeptByScript", 0x60EC0540, Result::None, [] { MakePedKeptByScript(212); return nothing(); }, {i(212)}},
    {"ClearPedOrders", 0x1114089D, Result::None, [] { ClearPedOrders(213); return nothing(); }, {i(213)}},
    {"ClearPedState", 0x43F5151F, Result::None, [] { ClearPedState(214); return nothing(); }, {i(214)}},
    {"ReleasePed", 0x0B774604, Result::None, [] { ReleasePed(&out.releasedPed); return nothing(); },
     {p(&out.releasedPed)}},
    {"StopPedTasks", 0x4AB470F3, Result::None, [] { StopPedTasks(216); return nothing(); }, {i(216)}},
    {"StopPedSecondaryTasks", 0x3C116620, Result::None, [] { StopPedSecondaryTasks(217); return nothing(); },
     {i(217)}},
    {"SetPedKeepsTasks", 0x264009D3, Result::None, [] { SetPedKeepsTasks(218, false); return nothing(); },
     {i(218), b(false)}},
    {"SetNextTaskPace", 0x02033258, Result::None, [] { SetNextTaskPace(4); return nothing(); }, {i(4)}},
    {"TaskEnterVehicleAsPassenger", 0x0A2C70AF, Result::None,
     [] { TaskEnterVehicleAsPassenger(219, 302, 2); return nothing(); }, {i(219), i(302), i(0), i(2)}},
    {"TaskFollowPed", 0x658028BA, Result::None, [] { TaskFollowPed(220, 221, 1.75f); return nothing(); },
     {i(220), i(221), i(60000), f(1.75f), f(-1.0f)}},
    {"TaskLookAtPed", 0x2DD35B3F, Result::None, [] { TaskLookAtPed(222, 223); return nothing(); },
     {i(222), i(223), i(0), i(1)}},
    {"TaskTurnToFacePed", 0x0A462B7A, Result::None, [] { TaskTurnToFacePed(224, 225); return nothing(); },
     {i(224), i(225)}},
    {"SayPedSpeech", 0x5CF149C8, Result::None, [] { SayPedSpeech(226, kSpeechContext); return nothing(); },
     {i(226), p(kSpeechContext), b(true), b(true), i(1)}},

    // Vehicles
    {"GetVehicleDriver", 0x22457083, Result::None, [] { GetVehicleDriver(303, &out.ped); return nothing(); },
     {i(303), p(&out.ped)}},
    {"GetVehicleModel", 0x5FF84497, Result::None, [] { GetVehicleModel(304, &out.model); return nothing(); },
     {i(304), p(&out.model)}},
    {"GetVehicleCoordinates", 0x2D432EAB, Result::None,
     [] { GetVehicleCoordinates(305, &out.floats[0], &out.floats[1], &out.floats[2]); return nothing(); },
     {i(305), p(&out.floats[0]), p(&out.floats[1]), p(&out.floats[2])}},
    {"GetVehicleSpeed", 0x16DD2D00, Result::None, [] { GetVehicleSpeed(306, &out.floats[0]); return nothing(); },
     {i(306), p(&out.floats[0])}},
    {"GetVehicleHealth", 0x4D417CD3, Result::None, [] { GetVehicleHealth(307, &out.ints[0]); return nothing(); },
     {i(307), p(&out.ints[0])}},
    {"GetVehicleDirtLevel", 0x571152F5, Result::None,
     [] { GetVehicleDirtLevel(308, &out.floats[1]); return nothing(); }, {i(308), p(&out.floats[1])}},
    {"IsVehicleWrecked", 0x189A2BB1, Result::Bool, [] { return observe(IsVehicleWrecked(309)); }, {i(309)}},
    {"IsVehicleImmobilised", 0x0FF342B2, Result::Bool, [] { return observe(IsVehicleImmobilised(310)); }, {i(310)}},
    {"GetVehiclePassengerSeatCount", 0x554014F1, Result::None,
     [] { GetVehiclePassengerSeatCount(311, &out.ints[0]); return nothing(); }, {i(311), p(&out.ints[0])}},
    {"IsVehicleSeatFree", 0x1BDA0DA5, Result::Bool, [] { return observe(IsVehicleSeatFree(312, 3)); },
     {i(312), i(3)}},
    {"GetVehiclePassengerCount", 0x5BE30681, Result::None,
     [] { GetVehiclePassengerCount(313, &out.ints[1]); return nothing(); }, {i(313), p(&out.ints[1])}},
    {"GetOffsetFromVehicle", 0x7F8D3DD9, Result::None,
     [] {
         // Nothing is added by the entry point here: one handle, three offsets and three outputs
         // make the seven slots. The offsets differ in size and one is negative, so a swap or a
         // lost sign is seen.
         GetOffsetFromVehicle(314, 0.5f, 50.25f, -1.5f, &out.floats[0], &out.floats[1], &out.floats[2]);
         return nothing();
     },
     {i(314), f(0.5f), f(50.25f), f(-1.5f), p(&out.floats[0]), p(&out.floats[1]), p(&out.floats[2])}},

    // Groups
    {"CreateGroup", 0x78300C0C, Result::None, [] { CreateGroup(&out.group); return nothing(); },
     {i(0), p(&out.group), b(true)}},
    {"DoesGroupExist", 0x3D385F6D, Result::Bool, [] { return observe(DoesGroupExist(401)); }, {i(401)}},
    {"RemoveGroup", 0x250C2D39, Result::None, [] { RemoveGroup(402); return nothing(); }, {i(402)}},
    {"SetGroupOption", 0x64B9757E, Result::None, [] { SetGroupOption(403); return nothing(); }, {i(403), i(1)}},
    {"SetGroupRange", 0x22DD329E, Result::None, [] { SetGroupRange(404, 75.5f); return nothing(); },
     {i(404), f(75.5f)}},
    {"SetGroupLeader", 0x04C85E23, Result::None, [] { SetGroupLeader(405, 227); return nothing(); },
     {i(405), i(227)}},
    {"AddPedToGroup", 0x5E0F611E, Result::None, [] { AddPedToGroup(406, 228); return nothing(); },
     {i(406), i(228)}},

    // Map markers and route
    {"AddBlipForPed", 0x19A64C5D, Result::None, [] { AddBlipForPed(229, &out.blip); return nothing(); },
     {i(229), p(&out.blip)}},
    {"AddBlipForCoord", 0x3E7D3074, Result::None,
     [] { AddBlipForCoord(-120.5f, 640.25f, 14.0f, &out.blip); return nothing(); },
     {f(-120.5f), f(640.25f), f(14.0f), p(&out.blip)}},
    {"RemoveBlip", 0x7BBF3625, Result::None, [] { RemoveBlip(501); return nothing(); }, {i(501)}},
    {"SetBlipColour", 0x1D8800E3, Result::None, [] { SetBlipColour(502, 3); return nothing(); }, {i(502), i(3)}},
    {"SetBlipDisplay", 0x3ACC1794, Result::None, [] { SetBlipDisplay(503, 4); return nothing(); }, {i(503), i(4)}},
    {"SetBlipScale", 0x44D349D9, Result::None, [] { SetBlipScale(504, 0.7f); return nothing(); },
     {i(504), f(0.7f)}},
    {"SetBlipRoute", 0x7B8D68E7, Result::None, [] { SetBlipRoute(505, true); return nothing(); },
     {i(505), b(true)}},
    {"DrawColouredMarker", 0x309860C4, Result::None,
     [] { DrawColouredMarker(10.5f, 20.5f, 30.5f, 0.25f, 0.75f, 128, 129, 7, 64); return nothing(); },
     {f(10.5f), f(20.5f), f(30.5f), f(0.25f), f(0.75f), i(128), i(129), i(7), i(64)}},

    // World, places and time
    {"GetDistance2D", 0x687107CA, Result::None,
     [] { GetDistance2D(1.5f, 2.5f, -3.5f, 4.25f, &out.floats[2]); return nothing(); },
     {f(1.5f), f(2.5f), f(-3.5f), f(4.25f), p(&out.floats[2])}},
    {"GetClosestPathNode", 0x63C00DE7, Result::Bool,
     [] { return observe(GetClosestPathNode(101.5f, -202.25f, 3.75f, &out.node)); },
     {f(101.5f), f(-202.25f), f(3.75f), f(1.0f), i(1), p(&out.node), unreadOutput(), unreadOutput(),
      unreadOutput(), unreadOutput()}},
    {"GetGroundHeight", 0x6D902EE3, Result::None,
     [] { GetGroundHeight(-44.5f, 88.25f, &out.floats[0]); return nothing(); },
     {f(-44.5f), f(88.25f), f(50.0f), p(&out.floats[0])}},
    {"GetPlaceKeysAt", 0x49763A4F, Result::None,
     [] { GetPlaceKeysAt(5.5f, 6.5f, 7.5f, &out.ints[0], &out.ints[1]); return nothing(); },
     {f(5.5f), f(6.5f), f(7.5f), p(&out.ints[0]), p(&out.ints[1])}},
    {"GetKeyText", 0x16E14EA4, Result::Text, [] { return observe(GetKeyText(601)); }, {i(601)}},
    {"GetTimeOfDay", 0x384B3876, Result::None, [] { GetTimeOfDay(&out.ints[1], &out.ints[0]); return nothing(); },
     {p(&out.ints[1]), p(&out.ints[0])}},
    {"GetDayOfWeek", 0x39FD432B, Result::Int, [] { return observe(GetDayOfWeek()); }, {}},

    // Screen drawing
    {"DrawRect", 0x3B2526E3, Result::None, [] { DrawRect(0.25f, 0.125f, 0.5f, 0.0625f, 190); return nothing(); },
     {f(0.25f), f(0.125f), f(0.5f), f(0.0625f), i(0), i(0), i(0), i(190)}},
    {"SetTextScale", 0x02C069E5, Result::None, [] { SetTextScale(0.3f, 0.45f); return nothing(); },
     {f(0.3f), f(0.45f)}},
    {"SetTextColour", 0x19C967B5, Result::None, [] { SetTextColour(230, 180, 40, 255); return nothing(); },
     {i(230), i(180), i(40), i(255)}},
    {"DisplayText", 0x661B239A, Result::None, [] { DisplayText(0.05f, 0.1f, kLine); return nothing(); },
     {f(0.05f), f(0.1f), text("STRING"), p(kLine)}},
};

// Guards the table itself. A copied row whose name or hash was not changed would still pass the
// other test if its call matched, so repeats are caught here.
TEST(Catalogue, ListsSeventyTwoCommandsWithDistinctNamesAndHashes) {
    // Holds strings and not the char pointers, so that equal names at different addresses count as
    // repeats.
    std::set<std::string> names;
    std::set<NativeHash> hashes;
    for (const CatalogueCase& c : catalogue) {
        names.insert(c.name);
        hashes.insert(c.hash);
    }
    // The number is written out, so that adding or dropping a row has to be done knowingly.
    EXPECT_EQ(catalogue.size(), 72u);
    // A set drops repeats, so it is as large as the table only when no name occurs twice; the
    // hashes are checked in the same way below.
    EXPECT_EQ(names.size(), catalogue.size());
    EXPECT_EQ(hashes.size(), catalogue.size());
}

// Runs the whole table with one handler installed at a time. The EXPECT checks let the walk go on
// after a mismatch, while the ASSERT checks end the test where later steps would read slots or
// text that are not there.
TEST(Catalogue, EachEntryPointReachesItsHashWithItsSlotsInOrder) {
    for (const CatalogueCase& c : catalogue) {
        SCOPED_TRACE(c.name);
        // The table holds this row's hash alone, so an entry point that uses another hash finds no
        // handler and the recorded call count gives it away.
        const TestHandler host[] = {{c.hash, &recordBlock}};
        answerWith(host);
        // Has to come before the call: it begins a new recording for this row and sets the answer
        // the handler leaves in slot 0.
        startRecording(kAnswer);
        // Read after the set-up and directly before the call, so that allocations made by the
        // trace or the recording are not charged to the entry point.
        const std::size_t allocationsBefore = heapAllocationCount();
        const Observed observed = c.call();
        EXPECT_EQ(heapAllocationCount(), allocationsBefore) << "the call allocated";
        // The handler is removed before the checks below, because a failed ASSERT returns from the
        // test at once and would otherwise leave this pass's local table installed.
        answerWith({});

        // Zero calls means the hash was not found, and more than one means the entry point issued
        // the command repeatedly. The message prints the hash last looked up, which tells a wrong
        // hash from other failures.
        ASSERT_EQ(seen.calls, 1) << std::hex << "looked up 0x" << lastLookup() << ", listed 0x" << c.hash;
        // Checked before the loop, which takes its length from the listed slots and would
        // otherwise compare slots the call did not fill.
        ASSERT_EQ(seen.argCount, static_cast<std::int32_t>(c.slots.size()));
        // Gathered in a pass of its own, so that an Output slot can be compared with listed slots
        // that come after it as well as before it. For GetClosestPathNode this set includes the
        // address of out.node.
        std::set<std::uint32_t> listedValues;
        for (const Slot& want : c.slots) {
            if (want.kind == Slot::Kind::Bits) listedValues.insert(want.bits);
        }
        // Addresses of the outputs supplied by the entry point, collected as the slots are walked.
        std::set<std::uint32_t> unreadOutputs;
        for (std::size_t k = 0; k < c.slots.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "slot " << k);
            const Slot& want = c.slots[k];
            const std::uint32_t got = seen.slots[k];
            switch (want.kind) {
                case Slot::Kind::Bits:
                    EXPECT_EQ(got, want.bits) << std::hex << "0x" << got << " != 0x" << want.bits;
                    break;
                case Slot::Kind::Text:
                    // Fatal on null, since the next check reads characters through this pointer.
                    ASSERT_NE(got, 0u);
                    // The characters are read after the call has returned, so the entry point has
                    // to pass text that outlives it. For DisplayText the content must be "STRING",
                    // wherever it is stored.
                    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(got)), want.text);
                    break;
                case Slot::Kind::Output:
                    // The address is judged but not followed: the memory may have been local to
                    // the entry point, which has already returned.
                    EXPECT_NE(got, 0u);
                    // An entry point that reused the caller's pointer for an output it means to
                    // discard would let the host overwrite the caller's result.
                    EXPECT_FALSE(listedValues.contains(got)) << "points at a variable of the caller";
                    // The second member is false when the address is already in the set. The four
                    // extra outputs of GetClosestPathNode therefore need four different addresses.
                    EXPECT_TRUE(unreadOutputs.insert(got).second) << "shares an output with another slot";
                    break;
            }
        }

        // Fails when the entry point's return type does not fit the kind listed for the command.
        // For None there is nothing further to compare.
        EXPECT_EQ(observed.kind, c.result);
        if (c.result == Result::Bool) {
            // The answer 0x101 has 0x01 as its low byte, so the result has to be true, which
            // observe records as 1.
            EXPECT_EQ(observed.bits, 1u);
        } else if (c.result == Result::Int || c.result == Result::Text) {
            // Int and Text have to carry all 32 bits of the answer; a result cut to its low byte
            // would give 1 instead of 0x101.
            EXPECT_EQ(observed.bits, kAnswer);
        }
    }
}

}  // namespace
