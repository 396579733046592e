// SPDX-License-Identifier: MIT
// Starts the system information tool, found through the registry, for the About dialog.
// Plain C++ (no Qt): the mingw cross build tests it against the real Windows registry.
#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY |
// KEY_CREATE_LINK | READ_CONTROL: more than a query needs, and a key that refuses any of
// them counts as absent.
inline constexpr std::uint32_t kSysInfoKeyAccess = 0x2003F;
inline constexpr std::uint32_t kRegValueBufferSize = 1024;

// Reads one value below root into valueText: a string as its text without the closing
// null, a 32-bit number as signed decimal text; any other type leaves valueText as passed.
// True when found. A key that does not open, an absent value and one longer than the
// buffer give false and an empty valueText. A value of zero bytes throws
// std::runtime_error (the key is closed first); ShowSystemInfo answers it with its message.
bool ReadRegValue(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                  const std::string& valueName, std::string& valueText);

// What ShowSystemInfo takes from the system; tests pass fakes.
struct SysInfoServices {
    platform::Registry& registry;
    std::function<bool(const std::string& path)> findFile;
    std::function<bool(const std::string& path)> startProgram;
    // Shows the message modally and returns when it has been dismissed.
    std::function<void(const std::string& text)> showMessage;
};

// Starts the tool named by the first registry entry, else by the folder in the second with
// "\MSINFO32.EXE" appended when that file exists; does not wait for it. Every failure, any
// exception included, ends in one showMessage(kSysInfoUnavailable).
void ShowSystemInfo(const SysInfoServices& services);

// The same with the system's registry, file search and program start.
void ShowSystemInfo(const std::function<void(const std::string& text)>& showMessage);
