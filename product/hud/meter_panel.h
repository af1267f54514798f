#pragma once
// The fare meter, drawn inside the job's panel box during pickup, the ride
// and the result screen.
#include <cstdint>

#include "hud/hud_view.h"
#include "hud/text_line.h"

// What the meter shows of a fare.
struct MeterValues {
    const char* destinationName = "";  // the header line
    std::uint32_t passengerCount = 0;
    float baseFare = 0.0f;         // 0 until a fare is metered: then only the passenger count shows
    double distanceMiles = 0.0;
    float distanceFare = 0.0f;     // left out while 0
    std::uint32_t slowTrafficMs = 0;
    float slowTrafficFare = 0.0f;  // left out while 0
    float weekdaySurcharge = 0.0f; // shown instead of the night surcharge when both apply
    float nightSurcharge = 0.0f;
    float total = 0.0f;
    std::int32_t tip = 0;          // whole dollars; left out while 0
};

// The meter's figures, each kept until what it shows changes.
struct MeterLines {
    KeptLine passengersOnly;  // "3 passengers", before any fare is metered
    KeptLine passengers;
    KeptLine baseFare;
    KeptLine distanceFare;
    KeptLine distance;
    KeptLine slowTrafficFare;
    KeptLine slowTrafficClock;
    KeptLine weekdaySurcharge;
    KeptLine nightSurcharge;
    KeptLine total;
    KeptLine tip;
};

void drawMeter(const HudView& hud, PanelOrigin origin, const MeterValues& meter, MeterLines& lines);
