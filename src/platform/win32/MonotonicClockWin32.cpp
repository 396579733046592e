// SPDX-License-Identifier: MIT
#include <windows.h>

#include "platform/MonotonicClock.h"

namespace platform {

std::int64_t MonotonicNanoseconds() {
    // Fixed at boot, and never fails on Windows XP and later.
    static const std::int64_t frequency = [] {
        LARGE_INTEGER perSecond{};
        QueryPerformanceFrequency(&perSecond);
        return std::int64_t{perSecond.QuadPart};
    }();
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // Whole seconds apart from the rest, so that the product cannot overflow after long uptimes.
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    const std::int64_t seconds = counter.QuadPart / frequency;
    const std::int64_t rest = counter.QuadPart % frequency;
    return seconds * kNsPerSecond + rest * kNsPerSecond / frequency;
}

}  // namespace platform
