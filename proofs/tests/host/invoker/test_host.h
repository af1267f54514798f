#pragma once
// This test program's side of the seam: findNativeHandler answers from a
// small table that each test installs, and notes every lookup it is asked
// for. A hash that is not in the table has no handler.
#include <span>

#include "host/native_call_context.h"

struct TestHandler {
    NativeHash hash;
    NativeHandler handler;
};

// The table must outlive its use; tests pass static arrays.
void answerWith(std::span<const TestHandler> handlers);

int lookupCount();
NativeHash lastLookup();
