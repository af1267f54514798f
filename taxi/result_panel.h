#pragma once
// The screen shown for a while after each fare: title box, the meter of the
// fare just ended, the result panel with the day's totals and the review.
void drawResultScreen();
