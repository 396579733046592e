// SPDX-License-Identifier: MIT
// Records how it was started, for the tests that start programs: "<own path>.txt" gets the
// show state it was asked for and its command line. Written aside first, then renamed, so a
// test never reads half a file.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    char self[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    if (length == 0 || length >= sizeof self) {
        return 1;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);

    const std::string target = std::string(self) + ".txt";
    const std::string part = target + ".part";
    FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    std::fprintf(file, "usesShowWindow=%d\nshow=%u\ncommandLine=%s\n",
                 (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? 1 : 0,
                 static_cast<unsigned>(startup.wShowWindow), GetCommandLineA());
    std::fclose(file);
    return MoveFileExA(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
