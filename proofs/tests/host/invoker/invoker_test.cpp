/*
 * Drives the invoker with handlers that read and write the raw call block, and checks what goes
 * in, what comes back and what happens when no handler is found. A test installs a table of
 * handlers, calls through invokeNative or a typed entry point, and then looks at the recording, at
 * the variables the handlers wrote to, or at the lookup and heap counters. Handlers receive only
 * the block, so a test shares other values with them through namespace-scope variables, which must
 * be set before the call. Stale stack contents are provoked on purpose, since a block field left
 * unset could otherwise happen to hold the right value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "host/invoker.h"
#include "host/natives.h"
#include "tests/host/invoker/heap_count.h"
#include "tests/host/invoker/host_view.h"
#include "tests/host/invoker/recording_handler.h"
#include "tests/host/invoker/test_host.h"

namespace {

// These hashes mean something only through the table a test installs. kUnanswered is left out of
// all of them, so calls to it take the path without a handler.
constexpr NativeHash kRecorded = 0xA1000001;
constexpr NativeHash kUnanswered = 0xA1000002;
constexpr NativeHash kVectors = 0xA1000003;

// Fills the stack below the caller with 0xFF bytes, so that a block field or
// slot the invoker leaves unset, or sets only in part, shows up as garbage.
[[gnu::noinline]] void dirtyStack() {
    // Kept out of line so the array gets a frame of its own, in the stack area the next call is
    // likely to reuse; volatile keeps the writes from being dropped as unused. Its 2048 bytes
    // amply cover the block, whose slots end at byte 96 + 16 * 4 = 160.
    volatile unsigned char junk[2048];
    for (volatile unsigned char& byte : junk) byte = 0xFF;
}

// The value a pointer has once it is narrowed to a four-byte slot.
std::uint32_t addressBits(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

constexpr TestHandler kRecordingHost[] = {{kRecorded, &recordBlock}};

// The result pointer and the argument pointer both have to lead to byte 96 of the block, so slot 0
// serves as first argument and as result. Several later tests rest on this sharing.
TEST(Invoker, HandlerFindsResultAndArgsAtTheSlotsAndNoPendingVectors) {
    answerWith(kRecordingHost);
    struct Case {
        const char* name;
        void (*call)();
        std::int32_t argCount;
    };
    // Covers the ends of the range: no arguments, where the pointers must be set all the same, and
    // sixteen, which fills the last slot of the block.
    const Case cases[] = {
        {"no arguments", [] { invokeNative(kRecorded); }, 0},
        {"one argument", [] { invokeNative(kRecorded, 5); }, 1},
        {"ten arguments", [] { invokeNative(kRecorded, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); }, 10},
        {"sixteen arguments",
         [] { invokeNative(kRecorded, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16); }, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRecording(0);
        // Comes directly before the call, so that little else can run in between and overwrite the
        // junk.
        dirtyStack();
        c.call();
        ASSERT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.resultPointer, seen.blockAddress + host_view::kSlots);
        EXPECT_EQ(seen.argsPointer, seen.blockAddress + host_view::kSlots);
        EXPECT_EQ(seen.argCount, c.argCount);
        // A count left unset on the dirtied stack would read as -1 (0xFFFFFFFF) rather than 0.
        EXPECT_EQ(seen.vectorCopyCount, 0);
    }
}

// One call mixes the argument kinds, so a kind that took two slots, or none, would also shift
// those after it and change the count.
TEST(Invoker, EachArgumentKindFillsOneSlot) {
    answerWith(kRecordingHost);
    static const char text[] = "GENERIC_HI";
    std::int32_t outInt = 0;
    Vec3 outVector;
    startRecording(0);
    dirtyStack();
    invokeNative(kRecorded, std::int32_t{7}, std::int32_t{-2}, NativeHash{0xDEADBEEF}, ModelId{0x80000001u}, 1.5f,
                 -0.0f, true, false, text, &outInt, &outVector);

    struct Case {
        const char* kind;
        std::uint32_t slot;
    };
    // Compared as bits because value comparison hides differences: -0.0f equals 0.0f, yet its slot
    // must be 0x80000000. In the same way -2 has to arrive as 0xFFFFFFFE.
    const Case expected[] = {
        {"int", 7u},
        {"negative int", 0xFFFFFFFEu},
        {"hash", 0xDEADBEEFu},
        {"model", 0x80000001u},
        {"float", 0x3FC00000u},
        {"negative zero float keeps its sign bit", 0x80000000u},
        {"bool true is exactly 1", 1u},
        {"bool false is exactly 0", 0u},
        {"text pointer, not a copy", addressBits(text)},
        {"int output pointer", addressBits(&outInt)},
        {"vector output pointer", addressBits(&outVector)},
    };
    // Must hold before the loop, which reads one recorded slot for each expected entry.
    ASSERT_EQ(seen.argCount, static_cast<std::int32_t>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].kind);
        EXPECT_EQ(seen.slots[i], expected[i].slot);
    }
}

TEST(Invoker, BoolResultComesFromTheLowByteOnly) {
    answerWith(kRecordingHost);
    struct Case {
        std::uint32_t slot0;
        bool result;
    };
    // 0x100 is non-zero as a whole but its low byte is 0, so it reads false; 0xFE reads true,
    // because a low byte other than 0 counts, not just 1.
    const Case cases[] = {
        {0x00000000u, false}, {0x00000001u, true}, {0x00000100u, false},
        {0x00000101u, true},  {0xFFFFFF00u, false}, {0x000000FEu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot0);
        startRecording(c.slot0);
        // The argument first fills slot 0 with a low byte of 0x5A. If the result were taken from
        // it instead of the handler's answer, the rows that expect false would fail.
        EXPECT_EQ(invokeNative<bool>(kRecorded, 0x5A5A5A5A), c.result);
    }
}

TEST(Invoker, IntAndTextResultsReadTheWholeSlot) {
    answerWith(kRecordingHost);
    startRecording(0xFFFFFFFFu);
    EXPECT_EQ(invokeNative<std::int32_t>(kRecorded, 3), -1);
    startRecording(0x00010100u);
    // 0x10100 has a low byte of 0, so an int result read like a bool would come out as 0.
    EXPECT_EQ(invokeNative<std::int32_t>(kRecorded), 0x10100);

    static const char place[] = "Algonquin";
    startRecording(addressBits(place));
    // Compares the pointers, not the characters: the text has to be handed back in place.
    EXPECT_EQ(invokeNative<const char*>(kRecorded, 42), place);
}

// Destinations for the vector handlers below.
float overlapping[5];
// One destination for each vector entry of the block.
Vec3 targets[4];
// The value leaveCountedVectors writes as its final count; set by the test before it invokes.
std::int32_t countToLeave = 0;

// Two vectors whose destinations overlap by two floats: whichever is copied
// last wins the shared floats.
void leaveOverlappingVectors(NativeCallContext* block) {
    // Registered first, so it takes entry 0 and raises the count; the next call finds the count at
    // 1 and takes entry 1.
    host_view::leaveVector(block, &overlapping[0], 1.0f, 2.0f, 3.0f);
    host_view::leaveVector(block, &overlapping[1], 10.0f, 20.0f, 30.0f);
}

TEST(Invoker, VectorsAreCopiedBackFromTheLastRegisteredToTheFirst) {
    static constexpr TestHandler host[] = {{kVectors, &leaveOverlappingVectors}};
    answerWith(host);
    // -1 marks floats that were not written, such as the one past the second vector.
    std::fill(std::begin(overlapping), std::end(overlapping), -1.0f);
    invokeNative(kVectors, 0);
    // The second vector lands on [1..3], then the first on [0..2]; the
    // padding float after each vector is never copied.
    const float expected[5] = {1.0f, 2.0f, 3.0f, 30.0f, -1.0f};
    // Copying in the order of registration would give 1, 10, 20, 30, -1 instead.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(overlapping[i], expected[i]) << "float " << i;
}

// Fills all four vector entries, then leaves a count that a handler chose.
void leaveCountedVectors(NativeCallContext* block) {
    for (int k = 0; k < kNativeVectorCount; ++k) {
        const float n = static_cast<float>(k + 1);
        // The address of x stands for three floats in a row. Entry 2, for example, gets 3, 30 and
        // 300, so values that land in the wrong target can be told apart.
        host_view::leaveVector(block, &targets[k].x, n, n * 10.0f, n * 100.0f);
    }
    // Has to follow the loop, because leaveVector uses the count in the block as the index of the
    // next entry.
    host_view::writeAt(block, host_view::kVectorCopyCount, countToLeave);
}

TEST(Invoker, OnlyEntriesTheBlockHoldsAreCopiedBack) {
    static constexpr TestHandler host[] = {{kVectors, &leaveCountedVectors}};
    answerWith(host);
    struct Case {
        std::int32_t count;
        int copied;
    };
    // A count above the four entries or below zero comes from a faulty
    // handler; the invoker copies only what the block can hold.
    const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {1000, 4}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Cleared for each case, or a vector copied by an earlier case would pass for one copied
        // now.
        for (Vec3& t : targets) t = Vec3{-5.0f, -5.0f, -5.0f};
        countToLeave = c.count;
        invokeNative(kVectors, 0);
        for (int k = 0; k < kNativeVectorCount; ++k) {
            const float n = static_cast<float>(k + 1);
            // With a count of 3 the entries 0 to 2 change and entry 3 keeps -5; with 1000 all four
            // change, and with -1 none.
            const bool copied = k < c.copied;
            EXPECT_EQ(targets[k].x, copied ? n : -5.0f) << "entry " << k;
            EXPECT_EQ(targets[k].y, copied ? n * 10.0f : -5.0f) << "entry " << k;
            EXPECT_EQ(targets[k].z, copied ? n * 100.0f : -5.0f) << "entry " << k;
        }
    }
}

// Arguments and result share slot 0, so without a handler the first argument would come back as
// the result unless the invoker sees to it that zero is read.
TEST(Invoker, MissingHandlerIsSkippedAndReadsAsZero) {
    answerWith({});
    struct Case {
        const char* name;
        std::uint32_t (*call)();
        std::uint32_t result;
    };
    // The arguments are chosen so that a leftover shows: handle 0x101 has a low byte of 1 and
    // would read as true.
    const Case cases[] = {
        {"int result, not the int argument",
         [] { return static_cast<std::uint32_t>(invokeNative<std::int32_t>(kUnanswered, 0x1234)); }, 0u},
        {"int result, not the float argument's bits",
         [] { return static_cast<std::uint32_t>(invokeNative<std::int32_t>(kUnanswered, 2.5f, 9)); }, 0u},
        {"bool result false, not the handle argument's low byte",
         [] { return std::uint32_t{invokeNative<bool>(kUnanswered, PedHandle{0x101})}; }, 0u},
        {"text result null, not the first argument's bits",
         [] { return addressBits(invokeNative<const char*>(kUnanswered, 601)); }, 0u},
        {"no arguments",
         [] {
             // With no argument to fill slot 0, only the junk on the stack could show that it was
             // left unset.
             dirtyStack();
             return static_cast<std::uint32_t>(invokeNative<std::int32_t>(kUnanswered));
         },
         0u},
        {"output left as preset",
         [] {
             // Nobody writes through the pointer, so the preset -1 has to survive; as unsigned
             // bits it is 0xFFFFFFFF.
             PedHandle found = -1;
             invokeNative(kUnanswered, 1.0f, &found);
             return static_cast<std::uint32_t>(found);
         },
         0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on from case to case, so one lookup is measured as a difference.
        const int lookupsBefore = lookupCount();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(lookupCount(), lookupsBefore + 1);
        EXPECT_EQ(lastLookup(), kUnanswered);
    }
}

// Counted separately, so that it shows which of the two handlers a call reached.
int firstHandlerCalls = 0;
int secondHandlerCalls = 0;
void firstHandler(NativeCallContext*) { ++firstHandlerCalls; }
void secondHandler(NativeCallContext*) { ++secondHandlerCalls; }

// The same hash is called with one handler, then another, then none. An invoker that remembered an
// earlier lookup would bring one of the counts to 2.
TEST(Invoker, EveryCallLooksTheHashUpAfresh) {
    static constexpr TestHandler before[] = {{kRecorded, &firstHandler}};
    static constexpr TestHandler after[] = {{kRecorded, &secondHandler}};
    answerWith(before);
    invokeNative(kRecorded, 1);
    answerWith(after);
    invokeNative(kRecorded, 1);
    answerWith({});
    invokeNative(kRecorded, 1);
    EXPECT_EQ(firstHandlerCalls, 1);
    EXPECT_EQ(secondHandlerCalls, 1);
}

// A type of its own, so the test accepts this exception and not some other one.
struct HandlerFault {};
void throwingHandler(NativeCallContext*) { throw HandlerFault{}; }

TEST(Invoker, FaultInsideAHandlerIsNotSwallowed) {
    static constexpr TestHandler host[] = {{kRecorded, &throwingHandler}};
    answerWith(host);
    // The exception has to travel through the invoker to the caller; a noexcept function on that
    // path would end the process instead.
    EXPECT_THROW(invokeNative(kRecorded, 1), HandlerFault);
}

// Answers the ten-slot path node command the way the host may: the node
// through the vector copy-back, and a vector's worth of floats written
// straight through each of the four further outputs.
int pathNodeArgCount = 0;
void answerPathNode(NativeCallContext* block) {
    pathNodeArgCount = host_view::readAt<std::int32_t>(block, host_view::kArgCount);
    // Slot 5 carries the caller's node pointer, widened from 32 bits again before use.
    auto* node = reinterpret_cast<float*>(static_cast<std::uintptr_t>(host_view::slot(block, 5)));
    host_view::leaveVector(block, node, 7.5f, -8.25f, 9.0f);
    for (int i = 6; i < 10; ++i) {
        auto* out = reinterpret_cast<float*>(static_cast<std::uintptr_t>(host_view::slot(block, i)));
        // Four floats are 16 bytes for each output, so the entry point has to reserve that much
        // behind each of the four pointers, although the caller never sees the values.
        for (int j = 0; j < 4; ++j) out[j] = 123.0f;
    }
    // Overwrites the first argument, as the result lives in slot 0; 1 makes the bool result true.
    host_view::writeAt(block, host_view::kSlots, std::uint32_t{1});
}

TEST(Invoker, TenSlotPathNodeCommandFitsTheBlock) {
    static constexpr TestHandler host[] = {{native_hash::GetClosestPathNode, &answerPathNode}};
    answerWith(host);
    Vec3 node;
    EXPECT_TRUE(GetClosestPathNode(1.0f, 2.0f, 3.0f, &node));
    EXPECT_EQ(pathNodeArgCount, 10);
    // These values reach node only by the copy-back after the handler returns. A 123 here would
    // mean that one of the extra outputs overlaps it.
    EXPECT_EQ(node.x, 7.5f);
    EXPECT_EQ(node.y, -8.25f);
    EXPECT_EQ(node.z, 9.0f);
}

TEST(Invoker, CallsAllocateNothing) {
    static constexpr TestHandler host[] = {{kRecorded, &recordBlock},
                                           {native_hash::GetClosestPathNode, &answerPathNode},
                                           {kVectors, &leaveOverlappingVectors}};
    answerWith(host);
    // Done before the counts are taken, so that preparing the recording cannot count as an
    // allocation by a call.
    startRecording(1);
    static const char line[] = "Pick up the passenger";
    std::int32_t out = 0;
    Vec3 node;
    // The counter itself must see an allocation, or this test could not fail.
    const std::size_t probeBefore = heapAllocationCount();
    ::operator delete(::operator new(4));
    ASSERT_EQ(heapAllocationCount(), probeBefore + 1);

    // Taken anew, since the probe above has already raised the counter.
    const std::size_t before = heapAllocationCount();
    // The calls from here on cover arguments of several kinds, bool and text results, vector
    // copy-back, a missing handler and two typed entry points. DisplayText has no handler in this
    // table, so it too takes the path without one.
    invokeNative(kRecorded, 1.0f, true, line, &out);
    (void)invokeNative<bool>(kRecorded, 1);
    (void)invokeNative<const char*>(kRecorded);
    invokeNative(kVectors, 0);
    invokeNative(kUnanswered, 0);
    (void)GetClosestPathNode(1.0f, 2.0f, 3.0f, &node);
    DisplayText(0.1f, 0.2f, line);
    EXPECT_EQ(heapAllocationCount(), before);
}

}  // namespace
