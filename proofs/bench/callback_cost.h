#pragma once
// What each patched call site's callback adds around its listeners, Windows
// code that never runs in the bench, as static counts:
//   - the "before" stub's fixed sequence (host/win/call_hook_stubs.cpp): the
//     entry's push and jump, then the shared body that saves the host's
//     registers, aligns the stack, calls in and jumps on to the host
//     function; the tests count it in the source;
//   - the listener pass (host/win/listener_pass.cpp): the MXCSR switch, the
//     exception frame that gives the host back its state on an unwind, one
//     pass at a time on a thread (its mark among the threads in a pass);
//     every instruction of the compiled function, all of its branches, which
//     a test of the plug-in build counts in the object.
// The host runs eight sites a frame, so eight callbacks a frame.
inline constexpr int kBeforeStubInstructions = 14;
inline constexpr int kListenerPassInstructions = 74;
inline constexpr int kCallbacksPerFrame = 8;
