// Events run their listeners in the order added, with the host object for
// the "after" kind.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/frame_event.h"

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
