// The executable's file version, from its version resource.
#include "host/win/file_version.h"

#include <windows.h>

#include <vector>

namespace {
constexpr DWORD kModulePathChars = 260;
constexpr DWORD kFixedFileInfoSignature = 0xFEEF04BD;
}  // namespace

// A step that fails gives 0, which hostBuildFor turns into unsupported.
HostVersion detectHostVersion() {
    wchar_t path[kModulePathChars];
    // A null module means the process's executable, not the library this code is in.
    if (GetModuleFileNameW(nullptr, path, kModulePathChars) == 0) return 0;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return 0;
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(path, 0, size, info.data())) return 0;
    void* fixed = nullptr;
    UINT fixedLength = 0;
    // The root block: fixed points into info, so it is valid only while info lives.
    if (!VerQueryValueW(info.data(), L"\\", &fixed, &fixedLength) || fixedLength < sizeof(VS_FIXEDFILEINFO)) return 0;
    const auto* file = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    if (file->dwSignature != kFixedFileInfoSignature) return 0;
    // Each DWORD packs two parts, high word first: 0x00010000 and 0x00070000 give 1, 0, 7, 0,
    // joined as 1070.
    return joinVersionParts(HIWORD(file->dwFileVersionMS), LOWORD(file->dwFileVersionMS),
                            HIWORD(file->dwFileVersionLS), LOWORD(file->dwFileVersionLS));
}
