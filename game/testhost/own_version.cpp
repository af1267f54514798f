/*
 * Reads the version resource of the running executable and returns its four parts, most
 * significant first, or nullopt as soon as a step fails.
 */
#include "testhost/own_version.h"

#include <windows.h>

#include <vector>

std::optional<std::array<std::uint16_t, 4>> ownFileVersion() {
    wchar_t path[MAX_PATH];
    if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) return std::nullopt;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return std::nullopt;
    std::vector<BYTE> info(size);
    void* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path, 0, size, info.data()) || !VerQueryValueW(info.data(), L"\\", &fixed, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    // This points into info, which must outlive the reads. Each DWORD packs two parts: 0x00010002
    // and 0x00030004 give {1, 2, 3, 4}.
    const auto* file = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    return std::array<std::uint16_t, 4>{HIWORD(file->dwFileVersionMS), LOWORD(file->dwFileVersionMS),
                                        HIWORD(file->dwFileVersionLS), LOWORD(file->dwFileVersionLS)};
}
