// The executable's file version, from its version resource.
#include "host/win/file_version.h"

#include <windows.h>

#include <vector>

#include "host/file_version_info.h"

namespace {
constexpr DWORD kModulePathChars = 260;
}  // namespace

HostVersion detectHostVersion() {
    wchar_t path[kModulePathChars];
    if (GetModuleFileNameW(nullptr, path, kModulePathChars) == 0) return 0;
    DWORD handle = 0;
    // A size of 0 means the version information could not be found, for instance in an executable
    // without a version resource; `handle` carries nothing needed later.
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return 0;
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(path, 0, size, info.data())) return 0;
    void* fixed = nullptr;
    UINT fixedLength = 0;
    // The root block holds the fixed, language-independent version data. `fixed` points into
    // `info` rather than to a copy, so the buffer must outlive the read below.
    if (!VerQueryValueW(info.data(), L"\\", &fixed, &fixedLength)) return 0;
    const auto version = fixedFileVersion(static_cast<const std::uint8_t*>(fixed), fixedLength);
    return version ? hostVersionOf(*version) : 0;
}
