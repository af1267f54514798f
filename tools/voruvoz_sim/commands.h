#pragma once
// The subcommands of voruvoz-sim; each takes the arguments after its name and
// returns the process exit code.
int runFareCommand(int argc, char** argv);
int runDayCommand(int argc, char** argv);
int runSoakCommand(int argc, char** argv);
int runPlayCommand(int argc, char** argv);
