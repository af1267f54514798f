// Events run their listeners in the order added, with the host object for
// the "after" kind.
#include <gtest/gtest.h>

#include <vector>

#include "host/frame_event.h"

namespace {

std::vector<int> calls;
void first() { calls.push_back(1); }
void second() { calls.push_back(2); }
void withObject(void* object) { calls.push_back(*static_cast<int*>(object)); }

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
}

TEST(FrameEvent, AfterListenersGetTheHostObject) {
    calls.clear();
    AfterEvent event;
    addListener(event, &withObject);
    addListener(event, &withObject);
    int object = 42;
    runEvent(event, static_cast<void*>(&object));
    EXPECT_EQ(calls, (std::vector<int>{42, 42}));
}

}  // namespace
