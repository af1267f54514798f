#pragma once
// Backspace as the job reads it. The host reports a key for every frame it
// is held, and a hand holds a tap for several frames; the handlers that read
// Backspace follow one another (giving up the waiting passengers or dropping
// the ride leads straight to the search, which quits on the same key). So a
// press acts once: after it has acted, Backspace is ignored until a frame
// reads it released.

// Asks the host once whether Backspace is down, in the frames and order the
// handlers always have. True for a press that has not acted yet: the caller
// acts on it.
bool quitPressed();
