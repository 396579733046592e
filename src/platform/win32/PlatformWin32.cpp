// SPDX-License-Identifier: MIT
// Windows backend of the platform layer: the Win32 calls themselves, ANSI throughout.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace platform {
namespace {

// The predefined roots are 32-bit values that Win64 sign-extends (HKEY_LOCAL_MACHINE is
// 0xFFFFFFFF80000002 there); a plain zero-extended 0x80000002 would not be recognised.
HKEY ToHKey(RegKey key) {
    if (key >= 0x80000000u && key <= 0x800000FFu) {
        return reinterpret_cast<HKEY>(
            static_cast<std::intptr_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(key))));
    }
    return reinterpret_cast<HKEY>(key);
}

class Win32Registry final : public Registry {
public:
    long OpenKey(RegKey root, const std::string& subKey, std::uint32_t options,
                 std::uint32_t access, RegKey* key) override {
        HKEY opened = nullptr;
        const LONG rc = RegOpenKeyExA(ToHKey(root), subKey.c_str(), options, access, &opened);
        if (rc == ERROR_SUCCESS) {
            *key = reinterpret_cast<RegKey>(opened);
        }
        return rc;
    }

    long QueryValue(RegKey key, const std::string& valueName, std::uint32_t* type,
                    unsigned char* data, std::uint32_t* size) override {
        DWORD valueType = 0;
        DWORD valueSize = size != nullptr ? *size : 0;
        const LONG rc = RegQueryValueExA(ToHKey(key), valueName.c_str(), nullptr, &valueType, data,
                                         size != nullptr ? &valueSize : nullptr);
        if (type != nullptr) {
            *type = valueType;
        }
        if (size != nullptr) {
            *size = valueSize;
        }
        return rc;
    }

    long CloseKey(RegKey key) override { return RegCloseKey(ToHKey(key)); }
};

bool HasNull(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

}  // namespace

Registry& SystemRegistry() {
    static Win32Registry registry;
    return registry;
}

bool FindOrdinaryFile(const std::string& path) {
    if (path.empty() || HasNull(path)) {
        return false;
    }
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA(path.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The search lists every entry; asking for no attribute bits means keeping only those
    // that carry none of these.
    constexpr DWORD kExcluded =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    bool found = false;
    do {
        found = (entry.dwFileAttributes & kExcluded) == 0;
    } while (!found && FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

bool StartProgram(const std::string& path) {
    if (path.empty() || HasNull(path)) {
        return false;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // The file is named on its own, so a path with blanks is never split into a shorter
    // program ("C:\Program.exe") and arguments; the command line only repeats it, quoted.
    std::string commandLine = '"' + path + '"';
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool ShellOpen(const std::string& document) {
    const HINSTANCE result =
        ShellExecuteA(GetActiveWindow(), "Open", document.c_str(), "", nullptr, SW_SHOWNORMAL);
    // Above 32 is success; the rest are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

std::string ToCodePage(const std::u16string& text) {
    if (text.empty()) {
        return {};
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // No best fit: a character the code page lacks becomes '?', not a look-alike
    // (best fit would turn U+0100 into 'A').
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int needed = WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, "?", nullptr);
    if (needed <= 0) {
        return std::string(text.size(), '?');
    }
    std::string out(static_cast<std::size_t>(needed), '\0');
    const int written =
        WideCharToMultiByte(CP_ACP, flags, wide, length, out.data(), needed, "?", nullptr);
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::u16string FromCodePage(const std::string& bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) {
        return std::u16string(bytes.size(), u'?');
    }
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    const int written = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length,
                                            reinterpret_cast<wchar_t*>(out.data()), needed);
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::string ProgramFolder() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return ".";
        }
        if (n < buffer.size()) {
            const std::string exe(buffer.data(), n);
            const std::size_t separator = exe.find_last_of("\\/");
            return separator == std::string::npos ? std::string(".") : exe.substr(0, separator);
        }
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
}

std::string AccountHomeFolder() {
    return {};
}

}  // namespace platform
