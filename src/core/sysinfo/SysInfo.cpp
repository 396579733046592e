// SPDX-License-Identifier: MIT
#include "core/sysinfo/SysInfo.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr const char* kToolPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kToolFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char* kToolFileName = "\\MSINFO32.EXE";

// Closes the key on every way out, the thrown one included.
class OpenKey {
public:
    OpenKey(platform::Registry& registry, platform::RegKey key) : registry_(registry), key_(key) {}
    ~OpenKey() { registry_.CloseKey(key_); }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

private:
    platform::Registry& registry_;
    platform::RegKey key_;
};

}  // namespace

bool ReadRegValue(platform::Registry& registry, platform::RegKey root, const std::string& keyPath,
                  const std::string& valueName, std::string& valueText) {
    platform::RegKey key = 0;
    if (registry.OpenKey(root, keyPath, 0, kSysInfoKeyAccess, &key) != platform::kErrorSuccess) {
        valueText.clear();
        return false;
    }
    const OpenKey closer(registry, key);

    std::string buffer(kRegValueBufferSize, '\0');
    std::uint32_t size = kRegValueBufferSize;
    std::uint32_t type = 0;
    if (registry.QueryValue(key, valueName, &type, reinterpret_cast<unsigned char*>(buffer.data()),
                            &size) != platform::kErrorSuccess) {
        valueText.clear();
        return false;
    }

    if (size == 0) {
        throw std::runtime_error("registry value holds no bytes");
    }
    // A registry never writes more than it was offered; a backend that claims to is held to
    // the buffer.
    const std::size_t n = std::min<std::size_t>(size, buffer.size());
    const std::size_t kept = buffer[n - 1] == '\0' ? n - 1 : n;

    if (type == platform::kRegSz) {
        valueText = buffer.substr(0, kept);
    } else if (type == platform::kRegDword) {
        std::uint32_t bits = 0;
        for (int i = 3; i >= 0; --i) {
            bits = (bits << 8) | static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
        }
        valueText = std::to_string(static_cast<std::int32_t>(bits));
    }
    return true;
}

void ShowSystemInfo(const SysInfoServices& services) {
    bool started = false;
    try {
        std::string toolPath;
        const bool named = ReadRegValue(services.registry, platform::kHKeyLocalMachine,
                                        kToolPathKey, "PATH", toolPath);
        bool found = named;
        if (!named && ReadRegValue(services.registry, platform::kHKeyLocalMachine, kToolFolderKey,
                                   "MSINFO", toolPath)) {
            // A folder that already ends in a backslash keeps it: the text is used as it is.
            const std::string candidate = toolPath + kToolFileName;
            if (services.findFile(candidate)) {
                toolPath = candidate;
                found = true;
            }
        }
        started = found && services.startProgram(toolPath);
    } catch (...) {
        started = false;
    }
    if (!started) {
        services.showMessage(kSysInfoUnavailable);
    }
}

void ShowSystemInfo(const std::function<void(const std::string& text)>& showMessage) {
    ShowSystemInfo(SysInfoServices{platform::SystemRegistry(), platform::FindOrdinaryFile,
                                   platform::StartProgram, showMessage});
}
