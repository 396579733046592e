// SPDX-License-Identifier: MIT
#include "core/history/HistoryStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Turns counted stop times and ready-made sums into the figures of the history: averages, medians,
// deviations, histogram bins, daily medians and outlier fences. Lists of TimeCount must run from
// the fastest time to the slowest, since StopAt() finds the stop at a zero-based position by using
// up the counts in turn, and front() and back() are taken as the extremes. ComputeFigures() draws
// on SpreadOf() and AverageOfLast(), and HistogramOf() on the bins chosen just before it. No state
// is kept between calls.
std::optional<Ticks> StopAt(const std::vector<TimeCount>& stopTimes, qint64 position) {
    for (const TimeCount& time : stopTimes) {
        if (position < time.count) {
            return time.ticks;
        }
        position -= time.count;
    }
    return std::nullopt;
}

// Works everything out in ticks first, then replaces some of it where the spread of all stops is
// in milliseconds. With no stops the figures that need one keep their defaults.
HistoryFigures ComputeFigures(const HistoryAggregates& a) {
    HistoryFigures figures;
    qint64 tickSum = 0;
    qint64 tickSquareSum = 0;
    for (const TimeCount& time : a.stopTimes) {
        figures.stops += time.count;
        tickSum += time.ticks * time.count;
        tickSquareSum += static_cast<qint64>(time.ticks) * time.ticks * time.count;
    }
    figures.fouls = a.fouls;
    figures.games = figures.stops + a.fouls;
    figures.todayStops = a.todayStops;
    figures.leftOut = a.leftOut;
    if (figures.games > 0) {
        figures.foulShare = static_cast<double>(a.fouls) / static_cast<double>(figures.games);
    }
    const qint64 n = figures.stops;
    if (n > 0) {
        figures.best = a.stopTimes.front().ticks;
        figures.mean = static_cast<double>(tickSum) / static_cast<double>(n);
        // The two middle positions coincide for an odd count: 5 stops give 2 and 2, 6 stops give 2
        // and 3. Both lie below n, so StopAt() has a value to dereference.
        const Ticks low = *StopAt(a.stopTimes, (n - 1) / 2);
        const Ticks high = *StopAt(a.stopTimes, n / 2);
        figures.median = (low + high) / 2.0;
        if (n > 1) {
            // The sums are exact integers; long double keeps their difference exact enough
            // where sum * sum outgrows 64 bits.
            const auto count = static_cast<long double>(n);
            const auto sum = static_cast<long double>(tickSum);
            // The sum of squared distances from the mean, without a second walk. Times 10, 12 and
            // 14 give 440 - 36 * 36 / 3 = 8; divided by n - 1 = 2 that is 4, a deviation of 2.
            // Rounding could push it just below zero, hence the max() before the root.
            const long double squares = static_cast<long double>(tickSquareSum) - sum * sum / count;
            figures.deviation =
                static_cast<double>(std::sqrt(std::max(0.0L, squares / (count - 1))));
        }
    }
    figures.spread = SpreadOf(a.all);
    figures.unit = figures.spread.unit;
    // Mean, median and deviation change unit together here, while `best` stays in ticks; the best
    // in milliseconds is in `spread`.
    if (figures.unit == TimeUnit::Milliseconds) {
        figures.mean = figures.spread.mean;
        figures.median = figures.spread.median;
        figures.deviation = figures.spread.deviation;
    }
    for (const SpreadAggregates& input : a.inputs) {
        figures.inputs.push_back(SpreadOf(input));
    }
    for (const SpreadAggregates& part : a.parts) {
        figures.parts.push_back(SpreadOf(part));
    }
    figures.currentShort = AverageOfLast(a.lastGames, kShortAverageCount);
    figures.currentLong = AverageOfLast(a.lastGames, kLongAverageCount);
    // The sum was kept without its fastest and slowest game, so it is divided by count - 2.
    const auto best = [](const std::optional<BestAverageAggregate>& kept, int count) {
        return kept ? std::optional<AverageFigure>(
                          {false, static_cast<double>(kept->keptSum) / (count - 2),
                           kept->finishedUtcMs})
                    : std::nullopt;
    };
    figures.bestShort = best(a.bestShort, kShortAverageCount);
    figures.bestLong = best(a.bestLong, kLongAverageCount);
    if (static_cast<int>(a.lastStops.size()) >= kRecentAverageCount) {
        long sum = 0;
        for (auto it = a.lastStops.end() - kRecentAverageCount; it != a.lastStops.end(); ++it) {
            sum += *it;
        }
        figures.recentAverage = static_cast<double>(sum) / kRecentAverageCount;
    }
    if (a.todayStops > 0) {
        figures.todayAverage =
            static_cast<double>(a.todayTickSum) / static_cast<double>(a.todayStops);
    }
    return figures;
}

// The smallest of 1, 2, 5, 10, 20, 50 and so on that is not below `rough`: 0.4 gives 1, 3.2 gives
// 5 and 12 gives 20.
int RoundStep(double rough) {
    int magnitude = 1;
    while (true) {
        for (const int factor : {1, 2, 5}) {
            if (factor * magnitude >= rough) {
                return factor * magnitude;
            }
        }
        magnitude *= 10;
    }
}

// The bins reach from the fastest time to the upper fence or the slowest time, whichever is lower,
// so a few very slow stops cannot stretch them.
HistogramBins ChooseHistogramBins(const std::vector<TimeCount>& stopTimes) {
    qint64 n = 0;
    for (const TimeCount& time : stopTimes) {
        n += time.count;
    }
    if (n == 0) {
        return {};
    }
    const int low = stopTimes.front().ticks;
    const int worst = stopTimes.back().ticks;
    const int lowerQuartile = *StopAt(stopTimes, (n - 1) / 4);
    const int upperQuartile = *StopAt(stopTimes, 3 * (n - 1) / 4);
    // Rounded up: the fence keeps every time a rounding could have left outside it.
    const int high = std::min(worst, upperQuartile + (3 * (upperQuartile - lowerQuartile) + 1) / 2);
    const int width = RoundStep(static_cast<double>(high - low + 1) / kMaxHistogramBins);
    HistogramBins bins;
    bins.width = width;
    // The first bin starts at a multiple of the width. With low 23, high 47 and width 5 it starts
    // at 20, and (47 - 20) / 5 + 1 = 6 bins cover 20 to 49; a worst time of 50 sets the overflow.
    bins.first = static_cast<Ticks>(low - low % width);
    bins.count = (high - bins.first) / width + 1;
    bins.overflow = worst >= bins.first + bins.count * width;
    return bins;
}

Histogram HistogramOf(const std::vector<TimeCount>& stopTimes) {
    Histogram histogram;
    histogram.bins = ChooseHistogramBins(stopTimes);
    const HistogramBins& bins = histogram.bins;
    if (bins.count == 0) {
        return histogram;
    }
    // With an overflow, one more slot follows the regular bins, and min() below sends every time
    // past them into it.
    const int last = bins.count + (bins.overflow ? 1 : 0) - 1;
    histogram.counts.assign(last + 1, 0);
    for (const TimeCount& time : stopTimes) {
        histogram.counts[std::min(last, (time.ticks - bins.first) / bins.width)] += time.count;
    }
    return histogram;
}

// Keeps a running sum, adding the new value and dropping the one that leaves the window. Entries
// before the first full window stay empty: 10, 20, 30, 40 with a window of 3 give none, none, 20,
// 30. `window` must be above zero.
std::vector<std::optional<double>> MovingAverage(const std::vector<Ticks>& values, int window) {
    std::vector<std::optional<double>> averages(values.size());
    long sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (i >= static_cast<std::size_t>(window)) {
            sum -= values[i - window];
        }
        if (i + 1 >= static_cast<std::size_t>(window)) {
            averages[i] = static_cast<double>(sum) / window;
        }
    }
    return averages;
}

TimeRange DayOf(const QDateTime& moment) {
    QDateTime start = moment;
    start.setTime(QTime(0, 0));
    QDateTime end = moment;
    // The end is the next date's midnight, not 24 hours on, since a day on which the clocks change
    // is shorter or longer.
    end.setDate(moment.date().addDays(1));
    end.setTime(QTime(0, 0));
    return {start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch()};
}

// Adding 99 before the division rounds the rank up, and the 1 taken off makes it a position for
// StopAt(). For 15 stops and 10 percent, 249 / 100 = 2 gives position 1.
qint64 PercentilePosition(qint64 n, int percent) {
    // The smallest rank r with r >= n * percent / 100, counted from 1.
    return std::max<qint64>(0, (n * percent + 99) / 100 - 1);
}

qint64 SlowestCount(qint64 n) {
    return n >= kFewestForSlowest ? n / 100 : 0;
}

// Sums the last `count` games without the fastest and the slowest. 20, 22, 25, 30 and 40 give 137
// - 20 - 40 = 77; with a foul in place of the 40 it is 97 - 20 = 77 as well. Too few games and two
// or more fouls both give none.
std::optional<int> KeptSum(const std::vector<std::optional<Ticks>>& window, int count) {
    if (static_cast<int>(window.size()) < count) {
        return std::nullopt;
    }
    int fouls = 0;
    int sum = 0;
    int fastest = std::numeric_limits<int>::max();
    int slowest = 0;
    for (auto it = window.end() - count; it != window.end(); ++it) {
        if (!*it) {
            ++fouls;
            continue;
        }
        sum += **it;
        fastest = std::min<int>(fastest, **it);
        slowest = std::max<int>(slowest, **it);
    }
    if (fouls >= 2) {
        return std::nullopt;
    }
    // One foul is the worst time, the one left out at the slow end.
    return fouls == 1 ? sum - fastest : sum - fastest - slowest;
}

std::optional<AverageFigure> AverageOfLast(const std::vector<std::optional<Ticks>>& window,
                                           int count) {
    // Checked here as well, because KeptSum() answers none for a short window and for too many
    // fouls alike: the first has no average yet, the second has one spoilt by fouls.
    if (static_cast<int>(window.size()) < count) {
        return std::nullopt;
    }
    const std::optional<int> kept = KeptSum(window, count);
    if (!kept) {
        return AverageFigure{true, 0, 0};
    }
    return AverageFigure{false, static_cast<double>(*kept) / (count - 2), 0};
}

SpreadFigures SpreadOf(const SpreadAggregates& a) {
    SpreadFigures figures;
    figures.unit = a.unit;
    figures.stops = a.stops;
    // Microseconds are shown as milliseconds.
    const double scale = a.unit == TimeUnit::Milliseconds ? 1e-3 : 1.0;
    const auto scaled = [scale](const std::optional<double>& value) {
        return value ? std::optional<double>(*value * scale) : std::nullopt;
    };
    figures.best = scaled(a.best);
    figures.p10 = scaled(a.p10);
    figures.median = scaled(a.median);
    figures.p90 = scaled(a.p90);
    figures.slowest = scaled(a.slowest);
    if (a.stops > 0) {
        const auto n = static_cast<double>(a.stops);
        figures.mean = a.sum / n * scale;
        if (a.stops > 1) {
            const double squares = a.squareSum - a.sum * a.sum / n;
            // Scaled after the root, as a deviation changes with the unit just as the times do.
            figures.deviation = std::sqrt(std::max(0.0, squares / (n - 1))) * scale;
        }
    }
    return figures;
}

// Days must come oldest first, since `best` carries the fastest time of the days before. Fastest
// times of 20, 20 and 18 mark the first and third day as a new best; a tie does not count. Days
// without stops get no entry.
std::vector<DayMedian> DailyMedians(const std::vector<DayTimes>& days) {
    std::vector<DayMedian> medians;
    std::optional<Ticks> best;
    for (const DayTimes& day : days) {
        qint64 n = 0;
        for (const TimeCount& time : day.times) {
            n += time.count;
        }
        if (n == 0) {
            continue;
        }
        const Ticks fastest = day.times.front().ticks;
        DayMedian median;
        median.day = day.day;
        median.median = (*StopAt(day.times, (n - 1) / 2) + *StopAt(day.times, n / 2)) / 2.0;
        median.newBest = !best || fastest < *best;
        if (median.newBest) {
            best = fastest;
        }
        medians.push_back(median);
    }
    return medians;
}

// The spans join without gaps and cover [fromUtcMs, toUtcMs); an empty or reversed range gives
// none. The open span reaches to the end until a change of offset cuts it short.
std::vector<OffsetSpan> OffsetSpans(const QTimeZone& zone, qint64 fromUtcMs, qint64 toUtcMs) {
    std::vector<OffsetSpan> spans;
    if (fromUtcMs >= toUtcMs) {
        return spans;
    }
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromUtcMs, QTimeZone::utc());
    OffsetSpan span{fromUtcMs, toUtcMs, zone.offsetFromUtc(from)};
    // Transitions are asked for just after `from`, since the one at `from` is already counted.
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(toUtcMs - 1, QTimeZone::utc());
    for (const QTimeZone::OffsetData& change : zone.transitions(from.addMSecs(1), to)) {
        // A transition may leave the offset as it was, and then the span runs on.
        if (change.offsetFromUtc == span.offsetSeconds) {
            continue;
        }
        span.toUtcMs = change.atUtc.toMSecsSinceEpoch();
        spans.push_back(span);
        span = {span.toUtcMs, toUtcMs, change.offsetFromUtc};
    }
    spans.push_back(span);
    return spans;
}

// The upper quartile plus one and a half times the distance between the quartiles, rounded up and
// held to kMaxTicks. Quartiles of 20 and 25 give 25 + (15 + 1) / 2 = 33.
std::optional<Ticks> UpperFence(const std::vector<TimeCount>& stopTimes) {
    qint64 n = 0;
    for (const TimeCount& time : stopTimes) {
        n += time.count;
    }
    if (n == 0) {
        return std::nullopt;
    }
    const int lowerQuartile = *StopAt(stopTimes, (n - 1) / 4);
    const int upperQuartile = *StopAt(stopTimes, 3 * (n - 1) / 4);
    return static_cast<Ticks>(
        std::min<int>(kMaxTicks, upperQuartile + (3 * (upperQuartile - lowerQuartile) + 1) / 2));
}

// Takes its own copy, since it sorts the times. Sorting puts equal times side by side for the
// grouping: 21, 20, 21 become one 20 and two 21s.
std::optional<Ticks> UpperFence(std::vector<Ticks> times) {
    if (static_cast<int>(times.size()) < kFewestForFence) {
        return std::nullopt;
    }
    std::sort(times.begin(), times.end());
    std::vector<TimeCount> grouped;
    for (const Ticks time : times) {
        if (!grouped.empty() && grouped.back().ticks == time) {
            ++grouped.back().count;
        } else {
            grouped.push_back({time, 1});
        }
    }
    return UpperFence(grouped);
}
