// SPDX-License-Identifier: MIT
// The game's repeating timer. Its firings are the game's time, so it must never drop one:
// Qt's timers silently skip intervals when the event loop is late (a repaint, a busy
// machine), so firings are counted from a monotonic clock and any that are due are
// delivered together when the loop gets to them.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

// How many firings are due, counted from the moment the timer was (re)started.
class TickSchedule {
public:
    void Restart(std::int64_t nowNs, int intervalMs);
    // Firings that have fallen due since the last call.
    std::int64_t TakeDue(std::int64_t nowNs);
    // When the next firing falls due.
    std::int64_t NextDueNs() const;

private:
    std::int64_t startNs_ = 0;
    std::int64_t intervalNs_ = 0;
    std::int64_t delivered_ = 0;
};

class GameTimer : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::int64_t()>;  // monotonic nanoseconds

    // Without a clock, the system's monotonic clock (platform::MonotonicNanoseconds).
    explicit GameTimer(QObject* parent = nullptr, Clock clock = {});

    // Both restart the count of intervals from now, as setting a timer does.
    void SetInterval(int milliseconds);
    void SetEnabled(bool enabled);
    int Interval() const { return intervalMs_; }

    // Delivers the firings that are due now; call before judging input, so a click is
    // measured against every interval that has already elapsed.
    void CatchUp();

signals:
    void Fired();

private:
    void Restart();
    void Arm();

    Clock clock_;
    QTimer wake_;
    TickSchedule schedule_;
    int intervalMs_ = 0;
    bool enabled_ = false;
    std::uint64_t generation_ = 0;
};
