// binding-win-test.exe: the plug-in's Windows binding code on its own,
// without voruvoz.dll: the lookup guard, the call-site check and the
// listener pass are linked into this small program and run under Wine. Prints one line per check and
// "checks <n> failed <k>"; exits 1 when a check failed.
//
// The program must stay single-threaded: no CreateThread here, and no
// voruvoz.dll (its idle thread alone would make the process multi-threaded).
// Where Wine's 32-bit code runs through qemu's user-mode emulator (kernels
// without 32-bit support), all threads of a 32-bit process share one
// descriptor table, so once a second thread exists a processor fault is
// dispatched on another thread's frame chain, and the guard under test would
// never be asked. On Windows, or Wine on a kernel with 32-bit support, the
// guard works on any thread; only this test needs to be alone.
#include "tests/windows/binding_win_cases.h"

int main() {
    Checks checks;
    checkLookupGuard(checks);
    checkCallSites(checks);
    checkListenerPass(checks);
    return reportChecks(checks) == 0 ? 0 : 1;
}
