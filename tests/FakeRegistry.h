// SPDX-License-Identifier: MIT
// An in-memory registry that answers like advapi32 does, and records what was asked of it.
#pragma once

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Platform.h"

// Keeps keys and their values in maps and answers open, query and close calls from them with
// status codes, so code using platform::Registry can run without a real registry. A test first
// fills in keys, access limits or a query failure; the code under test then opens a key, queries
// through the handle it got and closes it. Open attempts are logged, and handles not yet closed
// stay in a set the test can inspect.
class FakeRegistry final : public platform::Registry {
public:
    struct Value {
        std::uint32_t type = platform::kRegSz;
        std::string bytes;
    };

    // Keys are stored below HKEY_LOCAL_MACHINE; a key path with no values still opens.
    void SetValue(const std::string& keyPath, const std::string& name, Value value) {
        keys_[keyPath][name] = std::move(value);
    }
    // Indexing the map creates the key with no values; a key already there keeps its values.
    void AddKey(const std::string& keyPath) { keys_[keyPath]; }
    // The system refuses this key unless the rights asked for lie within allowedAccess.
    void Restrict(const std::string& keyPath, std::uint32_t allowedAccess) {
        restricted_[keyPath] = allowedAccess;
    }
    void ThrowOnQuery() { throwOnQuery_ = true; }

    long OpenKey(platform::RegKey root, const std::string& subKey, std::uint32_t options,
                 std::uint32_t access, platform::RegKey* key) override {
        // Logged before the checks, so refused and failed opens are recorded too.
        opened.push_back({subKey, options, access});
        const auto restricted = restricted_.find(subKey);
        // Any requested bit outside the allowed mask refuses the open: allowed 0x1 with access 0x3
        // leaves 0x2. This comes before the lookup, so a restricted key is refused even if it was
        // never added.
        if (restricted != restricted_.end() && (access & ~restricted->second) != 0) {
            return 5;  // access denied
        }
        if (root != platform::kHKeyLocalMachine || keys_.count(subKey) == 0) {
            return platform::kErrorFileNotFound;
        }
        // Entries in handles_ are never removed, so numbers run 0x100, 0x101 and so on, and a
        // closed handle's number is not reused.
        const platform::RegKey handle = 0x100 + handles_.size();
        handles_[handle] = subKey;
        openHandles.insert(handle);
        *key = handle;
        return platform::kErrorSuccess;
    }

    long QueryValue(platform::RegKey key, const std::string& valueName, std::uint32_t* type,
                    unsigned char* data, std::uint32_t* size) override {
        if (throwOnQuery_) {
            throw std::runtime_error("registry failure");
        }
        if (openHandles.count(key) == 0) {
            return platform::kErrorInvalidHandle;
        }
        const auto& values = keys_[handles_[key]];
        const auto it = values.find(valueName);
        if (it == values.end()) {
            return platform::kErrorFileNotFound;
        }
        const std::string& bytes = it->second.bytes;
        *type = it->second.type;
        // A buffer of exactly the value's size is enough. With 3 bytes stored and room for 2, size
        // becomes 3 and data stays untouched.
        if (bytes.size() > *size) {
            *size = static_cast<std::uint32_t>(bytes.size());
            return platform::kErrorMoreData;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        *size = static_cast<std::uint32_t>(bytes.size());
        return platform::kErrorSuccess;
    }

    long CloseKey(platform::RegKey key) override {
        return openHandles.erase(key) == 1 ? platform::kErrorSuccess
                                           : platform::kErrorInvalidHandle;
    }

    struct Open {
        std::string subKey;
        std::uint32_t options;
        std::uint32_t access;
    };
    std::vector<Open> opened;
    std::set<platform::RegKey> openHandles;

private:
    std::map<std::string, std::map<std::string, Value>> keys_;
    std::map<std::string, std::uint32_t> restricted_;
    std::map<platform::RegKey, std::string> handles_;
    bool throwOnQuery_ = false;
};
