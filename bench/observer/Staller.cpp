// SPDX-License-Identifier: MIT
#include "Staller.h"

#include <signal.h>

#include <algorithm>

#include "Clock.h"

// Stalls a process from a background thread; an earlier thread is joined first, so random_ has one
// user at a time.
void Staller::Start(pid_t pid) {
    Stop();
    stop_ = false;
    thread_ = std::thread([this, pid] {
        std::uniform_int_distribution<int> gap(200, 400);
        while (!stop_) {
            const Ns wake = Now() + gap(random_) * kMs;
            while (!stop_ && Now() < wake) {
                // Short naps let Stop join within milliseconds instead of a whole gap.
                SleepFor(std::min<Ns>(5 * kMs, wake - Now()));
            }
            if (stop_) {
                break;
            }
            // stop_ is not checked before SIGCONT, so Stop never leaves the process frozen.
            kill(pid, SIGSTOP);
            SleepFor(30 * kMs);
            kill(pid, SIGCONT);
            ++count_;
        }
    });
}

void Staller::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}
