// SPDX-License-Identifier: MIT
#include "core/history/HistoryStats.h"

#include <algorithm>
#include <cmath>

std::optional<Ticks> StopAt(const std::vector<TimeCount>& stopTimes, qint64 position) {
    for (const TimeCount& time : stopTimes) {
        if (position < time.count) {
            return time.ticks;
        }
        position -= time.count;
    }
    return std::nullopt;
}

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
        const Ticks low = *StopAt(a.stopTimes, (n - 1) / 2);
        const Ticks high = *StopAt(a.stopTimes, n / 2);
        figures.median = (low + high) / 2.0;
        if (n > 1) {
            // The sums are exact integers; long double keeps their difference exact enough
            // where sum * sum outgrows 64 bits.
            const auto count = static_cast<long double>(n);
            const auto sum = static_cast<long double>(tickSum);
            const long double squares = static_cast<long double>(tickSquareSum) - sum * sum / count;
            figures.deviation =
                static_cast<double>(std::sqrt(std::max(0.0L, squares / (count - 1))));
        }
    }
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
    const int last = bins.count + (bins.overflow ? 1 : 0) - 1;
    histogram.counts.assign(last + 1, 0);
    for (const TimeCount& time : stopTimes) {
        histogram.counts[std::min(last, (time.ticks - bins.first) / bins.width)] += time.count;
    }
    return histogram;
}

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
    end.setDate(moment.date().addDays(1));
    end.setTime(QTime(0, 0));
    return {start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch()};
}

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
