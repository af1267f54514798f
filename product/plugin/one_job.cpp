#include "plugin/one_job.h"

#include <windows.h>

namespace {

constexpr wchar_t kNamePrefix[] = L"Local\\voruvoz.taxi-job.";
constexpr int kPrefixLength = sizeof kNamePrefix / sizeof kNamePrefix[0] - 1;
constexpr int kNameLength = kPrefixLength + 8 + 1;  // and the process id in hexadecimal

// "Local\voruvoz.taxi-job.<process id>", in the session's namespace, where
// a process's own objects belong. Written by hand: a later copy asks for it
// before its C runtime has started.
void claimName(wchar_t (&name)[kNameLength]) {
    for (int i = 0; i < kPrefixLength; ++i) name[i] = kNamePrefix[i];
    DWORD id = GetCurrentProcessId();
    for (int digit = 7; digit >= 0; --digit, id >>= 4) name[kPrefixLength + digit] = L"0123456789abcdef"[id & 0xF];
    name[kNameLength - 1] = L'\0';
}

HANDLE claim = nullptr;  // held for the life of the process once claimed

}  // namespace

bool jobClaimed() {
    wchar_t name[kNameLength];
    claimName(name);
    HANDLE found = OpenMutexW(SYNCHRONIZE, FALSE, name);
    if (found == nullptr) return false;
    CloseHandle(found);
    return true;
}

bool claimJob() {
    wchar_t name[kNameLength];
    claimName(name);
    HANDLE made = CreateMutexW(nullptr, FALSE, name);
    if (made == nullptr) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(made);
        return false;
    }
    claim = made;
    return true;
}

void releaseJob() {
    if (claim == nullptr) return;
    CloseHandle(claim);
    claim = nullptr;
}
