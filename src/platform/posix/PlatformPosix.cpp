// SPDX-License-Identifier: MIT
// Linux backend of the platform layer.
#include <errno.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Platform.h"

extern char** environ;

namespace platform {
namespace {

// Windows-1252 is Latin-1 except for 0x80 to 0x9F. Its five unassigned bytes there (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows maps them, so
// that every byte has a character.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char16_t CharacterOf(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighHalf[byte - 0x80] : byte;
}

// The byte of a character, or '?' where Windows-1252 has none.
char ByteOf(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    for (std::size_t i = 0; i < std::size(kHighHalf); ++i) {
        if (kHighHalf[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Children are never waited for by the caller; one small thread collects each exit status so
// that no finished program stays behind as a zombie.
void ReapWhenDone(pid_t pid) {
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is collected when this process ends.
    }
}

// Spawns without a shell: argv goes to the program as it is.
bool Spawn(const std::string& file, char* const argv[], bool searchPath) {
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        return false;
    }
    // The child starts with the default signal dispositions and mask, whatever ours are, and
    // in a session of its own so that it outlives our terminal.
    sigset_t defaults;
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    sigset_t noMask;
    sigemptyset(&noMask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &noMask);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // glibc reports a failed exec (missing, not executable, not a program) as the result.
    const int rc = searchPath ? posix_spawnp(&pid, file.c_str(), nullptr, &attr, argv, environ)
                              : posix_spawn(&pid, file.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        return false;
    }
    ReapWhenDone(pid);
    return true;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The desktop's own system information tool, looked up on PATH in a fixed order; relative
// and empty PATH entries are skipped so that nothing is picked up from the current folder.
std::string FindSystemInfoTool() {
    static const char* const kTools[] = {"kinfocenter", "hardinfo"};
    const char* pathVar = std::getenv("PATH");
    const std::string searchPath = pathVar != nullptr ? pathVar : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        std::string folder = searchPath.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') {
            folders.push_back(std::move(folder));
        }
        start = end + 1;
    }
    for (const char* tool : kTools) {
        for (const std::string& folder : folders) {
            std::string candidate = folder + '/' + tool;
            if (IsExecutableFile(candidate)) {
                return candidate;
            }
        }
    }
    return {};
}

// Linux has no registry. This stand-in holds one key, the one that names the system
// information tool, and only while such a tool is installed; every other key does not open.
class LinuxRegistry final : public Registry {
public:
    long OpenKey(RegKey root, const std::string& subKey, std::uint32_t /*options*/,
                 std::uint32_t /*access*/, RegKey* key) override {
        if (root != kHKeyLocalMachine ||
            !EqualsIgnoringCase(subKey, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO")) {
            return kErrorFileNotFound;
        }
        std::string tool = FindSystemInfoTool();
        if (tool.empty()) {
            return kErrorFileNotFound;
        }
        std::lock_guard lock(mutex_);
        nextHandle_ += 4;
        open_[nextHandle_] = std::move(tool);
        *key = nextHandle_;
        return kErrorSuccess;
    }

    long QueryValue(RegKey key, const std::string& valueName, std::uint32_t* type,
                    unsigned char* data, std::uint32_t* size) override {
        std::lock_guard lock(mutex_);
        const auto it = open_.find(key);
        if (it == open_.end()) {
            return kErrorInvalidHandle;
        }
        if (!EqualsIgnoringCase(valueName, "PATH")) {
            return kErrorFileNotFound;
        }
        const std::uint32_t needed = static_cast<std::uint32_t>(it->second.size() + 1);
        if (type != nullptr) {
            *type = kRegSz;
        }
        if (size == nullptr) {
            return data == nullptr ? kErrorSuccess : kErrorInvalidParameter;
        }
        if (data == nullptr) {
            *size = needed;
            return kErrorSuccess;
        }
        if (*size < needed) {
            *size = needed;
            return kErrorMoreData;
        }
        std::memcpy(data, it->second.c_str(), needed);
        *size = needed;
        return kErrorSuccess;
    }

    long CloseKey(RegKey key) override {
        std::lock_guard lock(mutex_);
        return open_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
    }

private:
    static constexpr long kErrorInvalidParameter = 87;
    std::mutex mutex_;
    std::map<RegKey, std::string> open_;
    RegKey nextHandle_ = 0x1000;
};

}  // namespace

Registry& SystemRegistry() {
    static LinuxRegistry registry;
    return registry;
}

bool FindOrdinaryFile(const std::string& path) {
    // Only the last name counts for hidden, as on Windows: a file inside ~/.local is visible.
    if (path.find('\0') != std::string::npos) {
        return false;  // the system would see only the part before the null
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.front() == '.') {
        return false;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool StartProgram(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    std::string arg0 = path;
    char* const argv[] = {arg0.data(), nullptr};
    return Spawn(path, argv, false);
}

bool ShellOpen(const std::string& document) {
    std::string program = "xdg-open";
    std::string arg1 = document;
    char* const argv[] = {program.data(), arg1.data(), nullptr};
    return Spawn(program, argv, true);
}

std::string ToCodePage(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (IsHighSurrogate(text[pos]) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1])) {
            // A character outside the basic plane: one character, one '?'.
            out.push_back('?');
            ++pos;
        } else {
            out.push_back(ByteOf(text[pos]));
        }
    }
    return out;
}

std::u16string FromCodePage(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        out.push_back(CharacterOf(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string ProgramFolder() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return ".";  // no /proc: the current folder is the best guess left
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string exe(buffer.data(), static_cast<std::size_t>(n));
            const std::size_t slash = exe.find_last_of('/');
            return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string AccountHomeFolder() {
    std::vector<char> buffer(1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return found != nullptr && found->pw_dir != nullptr ? std::string(found->pw_dir)
                                                            : std::string();
    }
}

}  // namespace platform
