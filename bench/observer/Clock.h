// SPDX-License-Identifier: MIT
// The player's one clock: CLOCK_MONOTONIC in nanoseconds, which the X server stamps input on.
#pragma once

#include <time.h>

#include <cerrno>
#include <cstdint>

using Ns = std::int64_t;
inline constexpr Ns kMs = 1'000'000;
inline constexpr Ns kTick = 10 * kMs;

inline Ns Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Ns>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

inline void SleepUntil(Ns when) {
    timespec ts{static_cast<time_t>(when / 1'000'000'000), static_cast<long>(when % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

inline void SleepFor(Ns ns) {
    SleepUntil(Now() + ns);
}
