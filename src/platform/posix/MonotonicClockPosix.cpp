// SPDX-License-Identifier: MIT
#include <time.h>

#include "platform/MonotonicClock.h"

namespace platform {

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    // CLOCK_MONOTONIC cannot fail where it exists, and POSIX requires it.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace platform
