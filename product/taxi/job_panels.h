#pragma once
// The job's HUD: each panel drawn from the record's values as they stand
// this frame. The panels themselves (hud/) know nothing of the job.
// The title over the panel box.
void showTitle();
// The main hint line.
void showHint(const char* text);
// "[backspace] to quit".
void showQuitHint();
// The fare meter of the current trip.
void showMeter();
// The review panel of the current trip's review.
void showReview();
// The result panel with the day's totals (bottom right), then the review.
void showResult();
// The screen shown for a while after each fare: the title, the meter of the
// fare just ended, the result panel with the day's totals and the review.
void showResultScreen();
