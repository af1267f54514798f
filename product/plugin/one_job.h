#pragma once
// One taxi job a process, however many copies of the plug-in the player put
// beside the game (an old build kept next to a new one, the same file under
// two names). The first copy that hooks the host claims the job; every copy
// loaded after it finds the claim and stays inert, touching nothing.
//
// The claim is a named kernel object (a mutex nobody waits on) whose name
// holds the process id: process-wide, gone with the process, not inherited
// by child processes, and found by name, so that a later copy, of this build
// or another, needs no memory of another module to see it.

// True when a copy of the plug-in in this process has claimed the job.
bool jobClaimed();

// Claims the job for this copy; false when another copy holds it, or the
// claim cannot be made (then no copy can be sure it is the only one).
bool claimJob();

// Gives the claim back, when this copy could not hook the host after all.
void releaseJob();
