#pragma once
// The chaos soak played by the real plug-in: the `soak` command of the
// replacement host.
//
//   testhost-<variant>.exe soak [--seed S] [--fares N] [--fps N] [--faults LIST]
//                               [--require-every-fault] [--trace-fare F FILE]
//
// Needs a supported build. The same world, faults, player and checker as
// voruvoz-sim soak, and the same report and exit status; the plug-in's own
// random engines are seeded as a player's are, so two runs of one seed
// differ wherever the job draws.
int playSoakCommand(int argc, char** argv);
