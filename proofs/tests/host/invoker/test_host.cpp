/*
 * Scans the installed table in order, so the first of two entries with one hash wins; misses are
 * counted too.
 */
#include "tests/host/invoker/test_host.h"

namespace {
std::span<const TestHandler> installed;
int lookups = 0;
NativeHash lastHash = 0;
}  // namespace

// Swaps the table alone; the lookup count and last hash carry on.
void answerWith(std::span<const TestHandler> handlers) { installed = handlers; }

int lookupCount() { return lookups; }

NativeHash lastLookup() { return lastHash; }

NativeHandler findNativeHandler(NativeHash hash) {
    ++lookups;
    lastHash = hash;
    for (const TestHandler& entry : installed) {
        if (entry.hash == hash) return entry.handler;
    }
    return nullptr;
}
