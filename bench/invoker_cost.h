#pragma once
// The invoker's own cost, counted inside the counting pass: a run of commands
// through invokeNative, then as many direct calls of the same handler with a
// block prepared once. The lookup and the handler's body are the host's and
// left out of both; what remains is the calling itself.
inline constexpr int kInvokerCalls = 1000;
inline constexpr const char* kInvokeDump = "invoke";
inline constexpr const char* kDirectDump = "direct";

// Ends in two dumps, kInvokeDump and kDirectDump, of kInvokerCalls calls each.
void countInvokerInstructions();
