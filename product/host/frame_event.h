#pragma once
// FrameEvent: an ordered list of plain callbacks run from one patched host
// call site. Lists only grow (at start-up) and live until the process ends,
// so the nodes are never freed and an event has no destructor: the hooks may
// still run while the process shuts down.
#include <new>

template <class Listener>
struct FrameEvent {
    struct Node {
        Listener listener;
        Node* next;
    };
    Node* first = nullptr;
    Node* last = nullptr;
};

// Listeners of the six "before" sites take nothing; those of the two
// "after" sites take the host object of the intercepted call.
using BeforeEvent = FrameEvent<void (*)()>;
using AfterEvent = FrameEvent<void (*)(void*)>;

// Appends at the end; the same function added twice runs twice. False, with
// the event as it was, when there is no memory for the node: the plug-in is
// built without exceptions, so the allocation must not throw.
template <class Listener>
bool addListener(FrameEvent<Listener>& event, Listener listener) {
    auto* node = new (std::nothrow) typename FrameEvent<Listener>::Node{listener, nullptr};
    if (node == nullptr) return false;
    if (event.last == nullptr) {
        event.first = node;
    } else {
        event.last->next = node;
    }
    event.last = node;
    return true;
}

// Calls every listener in the order added. The link to the next node is
// read after each call.
template <class Listener, class... Args>
void runEvent(const FrameEvent<Listener>& event, Args... args) {
    for (auto* node = event.first; node != nullptr; node = node->next) node->listener(args...);
}
