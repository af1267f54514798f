#pragma once
// The plug-in's lookup guard (host/win/lookup_guard.cpp) runs once for every
// command: it saves the caller's registers, links an exception frame at the
// head of the thread's chain, calls the host's lookup routine and unlinks the
// frame again. It is Windows code and never runs in the bench, so its cost is
// this static count of its fixed sequence (the instructions from its entry
// to its return when the lookup does not fault), added per command beside
// the counted figures. The tests count the sequence in the source and hold
// this figure to it.
inline constexpr int kLookupGuardInstructions = 16;
