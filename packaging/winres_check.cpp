// SPDX-License-Identifier: MIT
// Reads the resources that zaprion.rc put into this very program: the version numbers of
// project() and the program icon. Exit code 0 when both are there as the build meant them.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAIL: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    Check(size != 0, "the program has version information");
    std::vector<char> info(size ? size : 1);
    Check(size != 0 && GetFileVersionInfoW(path, 0, size, info.data()),
          "the version information can be read");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (size != 0 &&
        VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) &&
        fixed != nullptr) {
        Check(fixed->dwSignature == 0xFEEF04BD, "fixed file info signature");
        Check(HIWORD(fixed->dwFileVersionMS) == ZAPRION_VERSION_MAJOR, "file version major");
        Check(LOWORD(fixed->dwFileVersionMS) == ZAPRION_VERSION_MINOR, "file version minor");
        Check(HIWORD(fixed->dwFileVersionLS) == ZAPRION_VERSION_PATCH, "file version revision");
        Check(fixed->dwProductVersionMS == fixed->dwFileVersionMS &&
                  fixed->dwProductVersionLS == fixed->dwFileVersionLS,
              "product version equals file version");
        Check(fixed->dwFileType == VFT_APP, "file type is an application");
    } else {
        Check(false, "fixed file info present");
    }

    wchar_t* text = nullptr;
    UINT textSize = 0;
    const std::wstring expected = std::to_wstring(ZAPRION_VERSION_MAJOR) + L"." +
                                  std::to_wstring(ZAPRION_VERSION_MINOR) + L"." +
                                  std::to_wstring(ZAPRION_VERSION_PATCH);
    const bool hasText =
        size != 0 && VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                                    reinterpret_cast<void**>(&text), &textSize);
    Check(hasText && text != nullptr && expected == text, "ProductVersion text");

    // The icon must come in the small and the large size that Explorer and the taskbar ask for.
    for (int side : {16, 32, 48, 256}) {
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, side, side,
                                 LR_DEFAULTCOLOR);
        Check(icon != nullptr, "program icon loads");
        if (icon != nullptr) {
            ICONINFO iconInfo{};
            BITMAP bitmap{};
            if (GetIconInfo(static_cast<HICON>(icon), &iconInfo)) {
                GetObjectW(iconInfo.hbmColor ? iconInfo.hbmColor : iconInfo.hbmMask, sizeof bitmap,
                           &bitmap);
                Check(bitmap.bmWidth == side, "program icon has the asked size");
                DeleteObject(iconInfo.hbmColor);
                DeleteObject(iconInfo.hbmMask);
            }
            DestroyIcon(static_cast<HICON>(icon));
        }
    }

    if (failures == 0)
        std::printf("version %ls and icon found\n", text);
    return failures == 0 ? 0 : 1;
}
