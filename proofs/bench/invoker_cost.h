#pragma once
// The invoker's own cost, counted inside the counting pass: a run of commands
// through invokeNative, then as many direct calls of the same handler with a
// block prepared once. The lookup and the handler's body are the host's and
// left out of both, and so is the loop that makes the calls: a third run of
// the same loop with nothing in it is counted and taken off both. What
// remains is the calling itself.
inline constexpr int kInvokerCalls = 1000;
inline constexpr const char* kInvokeDump = "invoke";
inline constexpr const char* kDirectDump = "direct";
inline constexpr const char* kLoopDump = "loop";

// Ends in three dumps, kInvokeDump and kDirectDump of kInvokerCalls calls
// each, and kLoopDump of the loop alone.
void countInvokerInstructions();
