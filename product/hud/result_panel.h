#pragma once
// The result panel shown for a while after each fare (bottom right): whether
// the fare was completed, and the day's totals.
#include <cstdint>

#include "hud/hud_view.h"
#include "hud/text_line.h"

// Where the panel and its lines sit, in screen fractions: fixed places,
// independent of the job panel's origin.
struct ResultLayout {
    float boxCentreX = 0.87f;
    float boxCentreY = 0.89f;
    float labelX = 0.76f;
    float valueX = 0.91f;
    float headingY = 0.81f;     // "Fare completed!" or "Fare lost :("
    float faresY = 0.84f;
    float passengersY = 0.87f;
    float revenueY = 0.90f;
    float distanceY = 0.93f;
    float tipsY = 0.96f;
};

struct ResultValues {
    bool completed = false;        // "Fare completed!" in yellow, else "Fare lost :(" in light red
    std::int32_t fares = 0;        // paid fares today
    std::int32_t passengers = 0;   // carried in paid fares today
    float revenue = 0.0f;          // dollars paid today, fares and tips
    double miles = 0.0;            // driven with paying passengers today
    std::int32_t tips = 0;         // whole dollars; the line is left out while there are none
};

// The day's totals, each kept until what it shows changes.
struct ResultLines {
    KeptLine fares;
    KeptLine passengers;
    KeptLine revenue;
    KeptLine miles;
    KeptLine tips;
};

void drawResult(const HudView& hud, const ResultLayout& layout, const ResultValues& result, ResultLines& lines);
