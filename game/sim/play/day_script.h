#pragma once
// A scripted day of fares for the taxi job. The day player drives the taxi
// with the autopilot and reads only the screen and the world, as a player
// would, so it plays the job the same way natively and inside the plug-in.
// It earns a few paid fares, until one had a tip and one a companion, then
// drops a ride with Backspace, lets a passenger die during the next ride, and
// quits the job with Backspace once the search is back. Deterministic for the
// world's seed and the job's random draws.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/play/autopilot.h"
#include "sim/world/world.h"

// What the day has seen so far, read off the screen.
struct DayTally {
    int paidFares = 0;
    bool paidWithTip = false;        // a paid fare's review showed a tip
    bool paidWithCompanion = false;  // a paid fare's meter counted two passengers or more
    bool lost = false;               // "Fare lost :(" was shown
    bool abandoned = false;          // a ride dropped with Backspace went back to the search
    bool quit = false;               // the job panel went away after Backspace
};

enum class DayStep { earning, abandoning, losing, quitting, over };

struct DayScript {
    Autopilot pilot;
    DayStep step = DayStep::earning;
    DayTally tally;
    int leastPaidFares = 3;         // earning goes on at least this long
    int mostPaidFares = 10;         // and stops here even if a kind is still missing
    std::uint32_t rideShownMs = 0;  // how long the current ride has shown its hints
    std::string result;            // the fare result heading of the latest frame
    bool acted = false;             // the step's action went out and has not shown its effect yet
};

// Sets up the day's world: a taxi on a street with the player at the wheel,
// busy pavements (so that companions come along), no command log.
void setUpDay(SimWorld& world);

// Reads the frame the job has just drawn and sets the input for the next
// one. Returns what the player did this frame, in words, for the timeline.
std::vector<std::string> playDay(DayScript& script, SimWorld& world);
