// SPDX-License-Identifier: MIT
#include "core/history/GamesTally.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr qint64 kDaySeconds = 24 * 3600;
// The Julian day number of 1970-01-01, which turns LocalDay's count into what QDate takes.
constexpr qint64 kUnixEpochJulianDay = 2440588;

// C++ division rounds toward zero, which would put the last second before 1970 in day 0. Here -1
// over 86400 has a remainder and differing signs, so 0 becomes -1. b must not be 0.
qint64 FloorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Sorts its own copy, so equal times lie side by side: 30, 25, 30 becomes 25 once and 30 twice.
std::vector<TimeCount> Grouped(std::vector<Ticks> ticks) {
    std::sort(ticks.begin(), ticks.end());
    std::vector<TimeCount> grouped;
    for (const Ticks time : ticks) {
        if (!grouped.empty() && grouped.back().ticks == time) {
            ++grouped.back().count;
        } else {
            grouped.push_back({time, 1});
        }
    }
    return grouped;
}

}  // namespace

// Takes the start of the local day from the local time, which leaves 0 to 86399 s and so a part
// from 0 to 3, before 1970 too. Moment 0 with an offset of -3600 s is 82800 s into day -1: part 3.
// Add() relies on this range for its index.
int DayPartAt(qint64 utcMs, int utcOffsetS) {
    const qint64 local = FloorDiv(utcMs, 1000) + utcOffsetS;
    return static_cast<int>((local - FloorDiv(local, kDaySeconds) * kDaySeconds) / (6 * 3600));
}

// One counter for each tick from 0 to kMaxTicks, so counting a stop needs no search.
GamesTally::GamesTally(TimeRange today, const QTimeZone& zone)
    : today_(today), zone_(zone), tickCounts_(kMaxTicks + 1, 0) {}

qint64 GamesTally::LocalDay(qint64 utcMs) {
    // The zone's offset changes a few times a year: asked again only past the span it holds.
    if (utcMs < spanFrom_ || utcMs >= spanTo_) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc());
        // An invalid zone counts as UTC.
        spanOffsetS_ = zone_.isValid() ? zone_.offsetFromUtc(at) : 0;
        // The span starts at this game, not at the last transition, so an earlier game asks the
        // zone again.
        spanFrom_ = utcMs;
        const QTimeZone::OffsetData next =
            zone_.isValid() ? zone_.nextTransition(at) : QTimeZone::OffsetData{};
        // With no later transition the offset holds for every later moment.
        spanTo_ = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch()
                                       : std::numeric_limits<qint64>::max();
    }
    return FloorDiv(FloorDiv(utcMs, 1000) + spanOffsetS_, kDaySeconds);
}

// The game must have ticks; Add() turns fouls away first. Since micros grows only for measured
// games, comparing the two sizes later shows whether all were measured.
void GamesTally::Keep(Times& times, const TalliedGame& game) {
    times.ticks.push_back(*game.ticks);
    if (game.reactionUs) {
        times.micros.push_back(*game.reactionUs);
    }
}

// The order of the calls is taken as the order of play: the window, the last stops and the first
// game to reach a best average all depend on it.
void GamesTally::Add(const TalliedGame& game) {
    window_.push_back(game.ticks);
    if (window_.size() > static_cast<std::size_t>(kLongAverageCount)) {
        window_.erase(window_.begin());
    }
    // The best average is the first to reach its value.
    for (const auto& [count, best] : {std::pair(kShortAverageCount, &a_.bestShort),
                                      std::pair(kLongAverageCount, &a_.bestLong)}) {
        // The window already holds this game, so an average is dated by the game that completed
        // it.
        if (const std::optional<int> kept = KeptSum(window_, count);
            kept && (!*best || *kept < (*best)->keptSum)) {
            *best = BestAverageAggregate{*kept, game.finishedUtcMs};
        }
    }
    // A foul has had its effect on the window by now, but enters none of the time statistics
    // below.
    if (!game.ticks) {
        ++a_.fouls;
        return;
    }
    ++tickCounts_[static_cast<std::size_t>(std::clamp<int>(*game.ticks, 0, kMaxTicks))];
    // The end is exclusive, so a game exactly at midnight belongs to one day only.
    if (game.finishedUtcMs >= today_.fromUtcMs && game.finishedUtcMs < today_.toUtcMs) {
        ++a_.todayStops;
        a_.todayTickSum += *game.ticks;
    }
    lastStops_.push_back(*game.ticks);
    if (lastStops_.size() > static_cast<std::size_t>(kTrendLength)) {
        lastStops_.pop_front();
    }
    Keep(all_, game);
    // The input's enum value is its slot, and so also its position in the result.
    Keep(inputs_[static_cast<std::size_t>(game.input)], game);
    Keep(parts_[static_cast<std::size_t>(DayPartAt(game.finishedUtcMs, game.utcOffsetS))], game);
    days_[LocalDay(game.finishedUtcMs)].push_back(*game.ticks);
}

SpreadAggregates GamesTally::SpreadOf(Times& times, bool group) {
    SpreadAggregates spread;
    const auto n = static_cast<qint64>(times.ticks.size());
    spread.stops = n;
    // Too small a group still reports its number of stops, but no best or median.
    if (n == 0 || (group && n < kFewestInGroup)) {
        return spread;
    }
    // Milliseconds only where every stop of the set was measured.
    const bool measured = static_cast<qint64>(times.micros.size()) == n;
    spread.unit = measured ? TimeUnit::Milliseconds : TimeUnit::Hundredths;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n));
    if (measured) {
        values.assign(times.micros.begin(), times.micros.end());
    } else {
        values.assign(times.ticks.begin(), times.ticks.end());
    }
    const auto at = [&values](qint64 position) {
        return values[static_cast<std::size_t>(position)];
    };
    if (group) {
        // A group needs its best and its middle only: no whole sort.
        const auto middle = values.begin() + (n - 1) / 2;
        std::nth_element(values.begin(), middle, values.end());
        spread.best = *std::min_element(values.begin(), middle + 1);
        // After nth_element nothing before the middle is greater and nothing after it is smaller,
        // so the upper middle is the least of the rest. 40, 10, 30, 20 has middle 20 and high 30:
        // median 25. An odd count uses the middle twice, which also keeps a single value from
        // searching an empty range.
        const double high = n % 2 == 1 ? *middle : *std::min_element(middle + 1, values.end());
        spread.median = (*middle + high) / 2.0;
        return spread;
    }
    std::sort(values.begin(), values.end());
    spread.best = values.front();
    // Five values take position 2 twice; four take positions 1 and 2.
    spread.median = (at((n - 1) / 2) + at(n / 2)) / 2.0;
    if (n >= kFewestForPercentiles) {
        spread.p10 = at(PercentilePosition(n, 10));
        spread.p90 = at(PercentilePosition(n, 90));
    }
    for (const double value : values) {
        spread.sum += value;
        spread.squareSum += value * value;
    }
    // The values are sorted, so the slowest are the last ones; a count of 0 would divide by zero.
    if (const qint64 slowest = SlowestCount(n); slowest > 0) {
        spread.slowest = std::accumulate(values.end() - slowest, values.end(), 0.0) /
                         static_cast<double>(slowest);
    }
    return spread;
}

// Builds the result from copies and leaves the tally as it was, so more games can be added and
// Finish() called again.
HistoryAggregates GamesTally::Finish() {
    HistoryAggregates a = a_;
    // Walking the counters upward gives the stop times in rising order without a sort.
    for (std::size_t ticks = 0; ticks < tickCounts_.size(); ++ticks) {
        if (tickCounts_[ticks] > 0) {
            a.stopTimes.push_back({static_cast<Ticks>(ticks), tickCounts_[ticks]});
        }
    }
    a.lastStops.assign(lastStops_.begin(), lastStops_.end());
    a.lastGames = window_;
    a.all = SpreadOf(all_, false);
    for (Times& input : inputs_) {
        // Groups without stops are added too, so that positions keep their meaning.
        a.inputs.push_back(SpreadOf(input, true));
    }
    for (Times& part : parts_) {
        a.parts.push_back(SpreadOf(part, true));
    }
    for (auto& [day, ticks] : days_) {
        a.days.push_back({QDate::fromJulianDay(kUnixEpochJulianDay + day), Grouped(ticks)});
    }
    a.leftOut = leftOut_;
    return a;
}
