// SPDX-License-Identifier: MIT
// The statistics of the game history: pure functions on what the store's aggregate queries
// return, so that no figure needs every game loaded.
#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <vector>

#include "core/besttimes/BestTimesTable.h"

// How many of the latest stops the trend shows, and the moving average's window over them.
inline constexpr int kTrendLength = 100;
inline constexpr int kMovingAverageWindow = 5;
// The "average of the last five".
inline constexpr int kRecentAverageCount = 5;
// The histogram spreads the usual times over at most this many bars, plus one for the slow.
inline constexpr int kMaxHistogramBins = 12;

// How many stops took one time.
struct TimeCount {
    Ticks ticks = 0;
    qint64 count = 0;

    bool operator==(const TimeCount&) const = default;
};

// What the store's aggregate queries return. The stopped times come grouped: a few hundred
// distinct times stand for any number of games, and every order statistic follows from them.
struct HistoryAggregates {
    qint64 fouls = 0;
    // Each stopped time once, fastest first, with its count.
    std::vector<TimeCount> stopTimes;
    qint64 todayStops = 0;
    qint64 todayTickSum = 0;
    // The latest kTrendLength stops, oldest first.
    std::vector<Ticks> lastStops;
    // Rows this version cannot show (values out of range, unknown words), in none of the above.
    qint64 leftOut = 0;

    bool operator==(const HistoryAggregates&) const = default;
};

// The stopped time at `position` (0 for the fastest) in order of time; none past the end.
std::optional<Ticks> StopAt(const std::vector<TimeCount>& stopTimes, qint64 position);

// Times in ticks. A figure that needs more games than there are is left empty.
struct HistoryFigures {
    qint64 games = 0;
    qint64 fouls = 0;
    qint64 stops = 0;
    // Fouls over games, 0 to 1.
    std::optional<double> foulShare;
    std::optional<Ticks> best;
    std::optional<double> mean;
    std::optional<double> median;
    // The sample standard deviation (n - 1 in the denominator): from two stops on.
    std::optional<double> deviation;
    // The mean of the last kRecentAverageCount stops, once there are that many.
    std::optional<double> recentAverage;
    std::optional<double> todayAverage;
    qint64 todayStops = 0;
    // Rows of the history left out of every figure: this version cannot show them.
    qint64 leftOut = 0;
};

HistoryFigures ComputeFigures(const HistoryAggregates& aggregates);

// Bar i counts stops in [first + i * width, first + (i + 1) * width); with `overflow`, one more
// bar counts every stop from first + count * width up.
struct HistogramBins {
    Ticks first = 0;
    int width = 1;
    int count = 0;
    bool overflow = false;

    bool operator==(const HistogramBins&) const = default;
};

// From the best time to Tukey's upper fence (upper quartile + 1.5 x the interquartile range,
// quartiles at positions (n - 1) / 4 and 3 (n - 1) / 4), or to the worst time when that is
// nearer, in bars of a round width (1, 2 or 5 x 10^k ticks); slower stops share the overflow
// bar, so a few distracted games do not flatten the rest.
HistogramBins ChooseHistogramBins(const std::vector<TimeCount>& stopTimes);

// Tukey's upper fence as the histogram takes it, rounded up; none without stops.
std::optional<Ticks> UpperFence(const std::vector<TimeCount>& stopTimes);
// The same for times in any order, for a chart that must not let one slow stop flatten the rest;
// none for fewer than kFewestForFence times, whose quartiles say little.
inline constexpr int kFewestForFence = 8;
std::optional<Ticks> UpperFence(std::vector<Ticks> times);

struct Histogram {
    HistogramBins bins;
    // bins.count entries, and one more with overflow.
    std::vector<qint64> counts;

    bool operator==(const Histogram&) const = default;
};

Histogram HistogramOf(const std::vector<TimeCount>& stopTimes);

// The trailing mean of `window` values ending at each index; empty before the first full window.
std::vector<std::optional<double>> MovingAverage(const std::vector<Ticks>& values, int window);

// 1, 2 or 5 x 10^k: the smallest at least `rough` (at least 1).
int RoundStep(double rough);

// Milliseconds since the epoch, from `from` included to `to` excluded.
struct TimeRange {
    qint64 fromUtcMs = 0;
    qint64 toUtcMs = 0;

    bool operator==(const TimeRange&) const = default;
};

// The calendar day that holds `moment`, in the time zone `moment` is given in (the local time
// for QDateTime::currentDateTime()), which may be 23 or 25 hours long.
TimeRange DayOf(const QDateTime& moment);

// One local day's stopped times, each once, fastest first, with its count.
struct DayTimes {
    QDate day;
    std::vector<TimeCount> times;

    bool operator==(const DayTimes&) const = default;
};

// What the chart over the weeks shows for one day that has stops.
struct DayMedian {
    QDate day;
    // In ticks.
    double median = 0;
    // A stop that day was faster than every stop on the days before it (the first day's best
    // is one).
    bool newBest = false;

    bool operator==(const DayMedian&) const = default;
};

// Days in order, each once; days with no stops are left out.
std::vector<DayMedian> DailyMedians(const std::vector<DayTimes>& days);

// A stretch of time over which `zone` keeps one offset from UTC, so that a query turns its
// moments into local days with one addition.
struct OffsetSpan {
    qint64 fromUtcMs = 0;
    qint64 toUtcMs = 0;
    int offsetSeconds = 0;

    bool operator==(const OffsetSpan&) const = default;
};

// The spans that cover [fromUtcMs, toUtcMs), split at each change of `zone`'s offset
// (daylight saving, a new rule), in order.
std::vector<OffsetSpan> OffsetSpans(const QTimeZone& zone, qint64 fromUtcMs, qint64 toUtcMs);
