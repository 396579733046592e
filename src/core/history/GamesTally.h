// SPDX-License-Identifier: MIT
// Every figure of the history from one walk through its games in order of finish: the store
// hands each game over as it reads it, and only what the figures need is kept (counts, a few
// windows, and each stop's time for the order statistics).
#pragma once

#include <QTimeZone>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "core/game/Press.h"
#include "core/history/HistoryStats.h"

// One game as the walk reads it.
struct TalliedGame {
    qint64 finishedUtcMs = 0;
    // None for a foul.
    std::optional<Ticks> ticks;
    std::optional<qint64> reactionUs;
    PressInput input = PressInput::Mouse;
    // The local time's offset from UTC it was recorded with: its part of the day.
    int utcOffsetS = 0;
};

class GamesTally {
public:
    // `today` counts today's stops; `zone` gives each stop its local day for the days' figures.
    GamesTally(TimeRange today, const QTimeZone& zone);

    // Games in order of finish, oldest first.
    void Add(const TalliedGame& game);
    // A row this version cannot show.
    void LeftOut() { ++leftOut_; }

    HistoryAggregates Finish();

private:
    // One set of stops: every stop, one input's, one part of the day's.
    struct Times {
        std::vector<Ticks> ticks;
        std::vector<qint64> micros;
    };
    void Keep(Times& times, const TalliedGame& game);
    static SpreadAggregates SpreadOf(Times& times, bool group);
    qint64 LocalDay(qint64 utcMs);

    TimeRange today_;
    QTimeZone zone_;
    // The zone's offset over [spanFrom_, spanTo_).
    qint64 spanFrom_ = 1;
    qint64 spanTo_ = 0;
    int spanOffsetS_ = 0;

    HistoryAggregates a_;
    std::vector<qint64> tickCounts_;
    std::deque<Ticks> lastStops_;
    std::vector<std::optional<Ticks>> window_;
    Times all_;
    std::array<Times, kInputCount> inputs_;
    std::array<Times, kDayPartCount> parts_;
    std::map<qint64, std::vector<Ticks>> days_;
    qint64 leftOut_ = 0;
};

// The part of the day (0 night, 0-6 h; 1 morning; 2 afternoon; 3 evening, 18-24 h) of a
// moment in the local time of the given offset.
int DayPartAt(qint64 utcMs, int utcOffsetS);
