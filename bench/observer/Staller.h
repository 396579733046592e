// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>

// Stops the game for 30 ms every 200-400 ms, as a slow paint or a busy GUI thread would.
class Staller {
public:
    explicit Staller(std::uint64_t seed) : random_(seed) {}
    ~Staller() { Stop(); }
    Staller(const Staller&) = delete;
    Staller& operator=(const Staller&) = delete;

    void Start(pid_t pid);
    void Stop();
    long Count() const { return count_; }

private:
    std::mt19937_64 random_;
    std::thread thread_;
    std::atomic<bool> stop_{true};
    std::atomic<long> count_{0};
};
