// Events run their listeners in the order added, with the host object for
// the "after" kind; a listener there is no memory for is not added.
#include <gtest/gtest.h>

#include <new>
#include <utility>
#include <vector>

#include "host/frame_event.h"

namespace {
// The event's nodes come from the nothrow allocation below, which a test
// can make fail.
bool refuseEventNodes = false;
}  // namespace

// As the standard library's own: the throwing form, with a failure answered
// as null; or null at once while a test refuses.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (refuseEventNodes) return nullptr;
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

std::vector<int> calls;
void first() { calls.push_back(1); }
void second() { calls.push_back(2); }
void withObject(void* object) { calls.push_back(*static_cast<int*>(object)); }

// The plug-in's events live until the process ends and are never freed; a
// test's own are freed when it is done with them.
template <class Listener>
void freeNodes(FrameEvent<Listener>& event) {
    for (auto* node = event.first; node != nullptr;) delete std::exchange(node, node->next);
    event = {};
}

TEST(FrameEvent, RunsListenersInTheOrderAddedAndRepeatsADoubleAdd) {
    calls.clear();
    BeforeEvent event;
    runEvent(event);
    EXPECT_TRUE(calls.empty());
    addListener(event, &second);
    addListener(event, &first);
    addListener(event, &second);
    runEvent(event);
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 2}));
    freeNodes(event);
}

// Without memory for the node the listener is not added and the event is as
// it was, empty or not.
TEST(FrameEvent, AListenerWithoutMemoryIsNotAdded) {
    calls.clear();
    BeforeEvent event;
    refuseEventNodes = true;
    EXPECT_FALSE(addListener(event, &first));
    refuseEventNodes = false;
    EXPECT_EQ(event.first, nullptr);
    EXPECT_EQ(event.last, nullptr);
    ASSERT_TRUE(addListener(event, &first));
    refuseEventNodes = true;
    EXPECT_FALSE(addListener(event, &second));
    refuseEventNodes = false;
    EXPECT_EQ(event.first, event.last);
    runEvent(event);
    EXPECT_EQ(calls, std::vector<int>{1});
    freeNodes(event);
}

TEST(FrameEvent, AfterListenersGetTheHostObject) {
    calls.clear();
    AfterEvent event;
    addListener(event, &withObject);
    addListener(event, &withObject);
    int object = 42;
    runEvent(event, static_cast<void*>(&object));
    EXPECT_EQ(calls, (std::vector<int>{42, 42}));
    freeNodes(event);
}

}  // namespace
