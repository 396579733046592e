// SPDX-License-Identifier: MIT
// Arbitrary registry values, of any type and length, through ReadRegValue's buffer rule.
// The fake answers as RegQueryValueExA does (size in and out, ERROR_MORE_DATA when the value
// does not fit) or, when asked, as a backend that claims more bytes than it was offered.
//
// Input: byte 0 flags (1 the key opens, 2 the value exists, 4 the backend overstates the
// size, by byte 5 + 1), bytes 1-4 the type, little-endian, the rest the value's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FuzzCheck.h"
#include "core/sysinfo/SysInfo.h"

namespace {

constexpr platform::RegKey kHandle = 0x4711;

class ScriptedRegistry final : public platform::Registry {
public:
    bool keyOpens = false;
    bool valueExists = false;
    bool overstates = false;
    std::uint32_t overstatedBy = 0;
    std::uint32_t type = 0;
    std::string value;
    int openKeys = 0;

    long OpenKey(platform::RegKey, const std::string&, std::uint32_t, std::uint32_t,
                 platform::RegKey* key) override {
        if (!keyOpens) {
            return platform::kErrorFileNotFound;
        }
        ++openKeys;
        *key = kHandle;
        return platform::kErrorSuccess;
    }

    long QueryValue(platform::RegKey key, const std::string&, std::uint32_t* outType,
                    unsigned char* data, std::uint32_t* size) override {
        FUZZ_CHECK(key == kHandle && openKeys == 1);
        if (!valueExists) {
            return platform::kErrorFileNotFound;
        }
        *outType = type;
        const auto length = static_cast<std::uint32_t>(value.size());
        if (overstates) {
            std::memcpy(data, value.data(), std::min(length, *size));
            *size = length + overstatedBy;
            return platform::kErrorSuccess;
        }
        if (length > *size) {
            *size = length;
            return platform::kErrorMoreData;
        }
        std::memcpy(data, value.data(), length);
        *size = length;
        return platform::kErrorSuccess;
    }

    long CloseKey(platform::RegKey key) override {
        FUZZ_CHECK(key == kHandle && openKeys == 1);
        --openKeys;
        return platform::kErrorSuccess;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    ScriptedRegistry registry;
    registry.keyOpens = (data[0] & 1) != 0;
    registry.valueExists = (data[0] & 2) != 0;
    registry.overstates = (data[0] & 4) != 0;
    registry.type = static_cast<std::uint32_t>(data[1]) | static_cast<std::uint32_t>(data[2]) << 8 |
                    static_cast<std::uint32_t>(data[3]) << 16 |
                    static_cast<std::uint32_t>(data[4]) << 24;
    registry.value.assign(reinterpret_cast<const char*>(data) + 5, size - 5);
    registry.overstatedBy = 1 + (size > 5 ? data[5] : 0);

    const std::string untouched = "as passed";
    std::string text = untouched;
    bool found = false;
    bool threw = false;
    try {
        found = ReadRegValue(registry, platform::kHKeyLocalMachine, "SOFTWARE\\Key", "Value", text);
    } catch (const std::runtime_error&) {
        threw = true;
    }
    FUZZ_CHECK(registry.openKeys == 0);

    const std::string& value = registry.value;
    const bool fits = registry.overstates || value.size() <= kRegValueBufferSize;
    if (!registry.keyOpens || !registry.valueExists || !fits) {
        FUZZ_CHECK(!threw && !found && text.empty());
        return 0;
    }
    if (!registry.overstates && value.empty()) {
        FUZZ_CHECK(threw && text == untouched);
        return 0;
    }
    FUZZ_CHECK(!threw && found);

    // What a 1024-byte buffer holds afterwards, and how much of it counts.
    std::string buffer(kRegValueBufferSize, '\0');
    std::memcpy(buffer.data(), value.data(), std::min<std::size_t>(value.size(), buffer.size()));
    std::size_t counted = registry.overstates ? value.size() + registry.overstatedBy : value.size();
    counted = std::min<std::size_t>(counted, buffer.size());
    if (registry.type == platform::kRegSz) {
        std::string expected = buffer.substr(0, counted);
        if (!expected.empty() && expected.back() == '\0') {
            expected.pop_back();
        }
        FUZZ_CHECK(text == expected);
    } else if (registry.type == platform::kRegDword) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, buffer.data(), sizeof bits);
        FUZZ_CHECK(text == std::to_string(static_cast<std::int32_t>(bits)));
    } else {
        FUZZ_CHECK(text == untouched);
    }
    return 0;
}
