// SPDX-License-Identifier: MIT
// Where the random wait before green comes from; tests pass their own.
#pragma once

#include <random>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Reseed() = 0;
    virtual float Next() = 0;  // 0 <= r < 1
};

// Re-seeded from the system clock, as each game asks.
class ClockSeededRandom final : public RandomSource {
public:
    void Reseed() override;
    float Next() override;

private:
    std::mt19937 engine_;
};
