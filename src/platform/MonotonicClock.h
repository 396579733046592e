// SPDX-License-Identifier: MIT
// The program's one clock for the moments it compares: the green light's onset, the press, the
// game timer's intervals.
#pragma once

#include <cstdint>

namespace platform {

// The system's monotonic clock itself, not the time since start-up, since the window system's
// stamps of frames and input events are on it: CLOCK_MONOTONIC on Linux, the performance
// counter on Windows.
std::int64_t MonotonicNanoseconds();

}  // namespace platform
