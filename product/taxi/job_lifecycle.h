#pragma once
// Starting and quitting the whole job.

// Creates the passenger group and makes the job active.
void startJob();
// Ends the fare unpaid, removes the markers and the group, and goes idle.
// The day's totals stay.
void quitJob();
