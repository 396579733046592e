// SPDX-License-Identifier: MIT
#include "core/game/RandomSource.h"

#include <chrono>

void ClockSeededRandom::Reseed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    engine_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

float ClockSeededRandom::Next() {
    // 24 random bits make every float in [0, 1) on a 2^-24 grid; never 1.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}
