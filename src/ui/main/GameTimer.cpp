// SPDX-License-Identifier: MIT
#include "ui/main/GameTimer.h"

#include <algorithm>

#include "platform/MonotonicClock.h"

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;
}

void TickSchedule::Restart(std::int64_t nowNs, int intervalMs) {
    startNs_ = nowNs;
    intervalNs_ = static_cast<std::int64_t>(intervalMs) * kNsPerMs;
    delivered_ = 0;
}

std::int64_t TickSchedule::TakeDue(std::int64_t nowNs) {
    if (intervalNs_ <= 0 || nowNs < startNs_) {
        return 0;
    }
    const std::int64_t elapsed = (nowNs - startNs_) / intervalNs_;
    const std::int64_t due = elapsed - delivered_;
    delivered_ = std::max(delivered_, elapsed);
    return std::max<std::int64_t>(due, 0);
}

std::int64_t TickSchedule::NextDueNs() const {
    return startNs_ + (delivered_ + 1) * intervalNs_;
}

GameTimer::GameTimer(QObject* parent, Clock clock)
    : QObject(parent), clock_(clock ? std::move(clock) : Clock(platform::MonotonicNanoseconds)) {
    wake_.setSingleShot(true);
    // Windows' default 15.6 ms resolution would not matter to the count, but the display
    // would stutter; a precise timer asks for 1 ms resolution there.
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &GameTimer::CatchUp);
}

void GameTimer::SetInterval(int milliseconds) {
    intervalMs_ = std::max(milliseconds, 0);
    Restart();
}

void GameTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void GameTimer::Restart() {
    ++generation_;
    wake_.stop();
    if (enabled_ && intervalMs_ > 0) {
        schedule_.Restart(clock_(), intervalMs_);
        Arm();
    }
}

void GameTimer::Arm() {
    const std::int64_t waitNs = schedule_.NextDueNs() - clock_();
    // Round up: waking early would only find nothing due and cost another wake-up.
    const std::int64_t waitMs = std::max<std::int64_t>((waitNs + kNsPerMs - 1) / kNsPerMs, 0);
    wake_.start(static_cast<int>(waitMs));
}

void GameTimer::CatchUp() {
    if (!enabled_ || intervalMs_ <= 0) {
        return;
    }
    const std::uint64_t generation = generation_;
    for (std::int64_t due = schedule_.TakeDue(clock_()); due > 0; --due) {
        emit Fired();
        // A handler that set the interval or switched the timer restarted the count.
        if (generation != generation_) {
            return;
        }
    }
    Arm();
}
