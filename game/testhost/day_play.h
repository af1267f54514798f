#pragma once
// The scripted day of fares (sim/day_run.h) played by the real plug-in: the
// `day` command of the replacement host.
//
//   testhost-<variant>.exe day [--seed S] [--fps N] [--hitches] [--trace FILE] [--frame-times]
//
// Needs a supported build. Prints the timeline and the day's
// totals, and with --frame-times the time per frame of the host's call sites
// (the plug-in's frame) per screen state; exits 0 when the day played every
// kind of fare, 1 when it did not, 2 on a bad command line, image or plug-in.
int playDayCommand(int argc, char** argv);
