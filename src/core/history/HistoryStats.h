// SPDX-License-Identifier: MIT
// The statistics of the game history: pure functions on what the store's walk through the games
// gathers (see GamesTally), so that no figure needs every game held.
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
// The averages of 5 and of 12: the best and the worst of the last games left out, the rest
// averaged.
inline constexpr int kShortAverageCount = 5;
inline constexpr int kLongAverageCount = 12;
// How many stops a figure needs: the 10th and 90th percentiles, the slowest 1 %, and the
// figures of one input or one part of the day.
inline constexpr int kFewestForPercentiles = 10;
inline constexpr int kFewestForSlowest = 100;
inline constexpr int kFewestInGroup = 5;
// The inputs, and the parts of the day (night 0-6 h, morning, afternoon, evening 18-24 h).
inline constexpr int kInputCount = 3;
inline constexpr int kDayPartCount = 4;

// What a time figure is counted in: milliseconds, where every stop it counts has its
// measured reaction; else hundredths, the ticks the game showed. Never both in one figure.
enum class TimeUnit { Milliseconds, Hundredths };

// The histogram spreads the usual times over at most this many bars, plus one for the slow.
inline constexpr int kMaxHistogramBins = 12;

// How many stops took one time.
struct TimeCount {
    Ticks ticks = 0;
    qint64 count = 0;

    bool operator==(const TimeCount&) const = default;
};

// One local day's stopped times, each once, fastest first, with its count.
struct DayTimes {
    QDate day;
    std::vector<TimeCount> times;

    bool operator==(const DayTimes&) const = default;
};

// One set of stops (all of them, one input's, one part of the day's) as the store reads it, in
// one unit: microseconds where every stop of the set was measured, else ticks.
struct SpreadAggregates {
    TimeUnit unit = TimeUnit::Hundredths;
    qint64 stops = 0;
    // In microseconds or ticks; each only once there are enough stops for it.
    std::optional<double> best;
    std::optional<double> p10;
    std::optional<double> median;
    std::optional<double> p90;
    // The mean of the slowest 1 %.
    std::optional<double> slowest;
    double sum = 0;
    double squareSum = 0;

    bool operator==(const SpreadAggregates&) const = default;
};

// The position (0 the fastest) of the p-th percentile among n stops, by nearest rank.
qint64 PercentilePosition(qint64 n, int percent);
// How many stops the slowest 1 % is: none below kFewestForSlowest.
qint64 SlowestCount(qint64 n);

// The best average of 5 (12) ever, as the sum of the ticks it kept, and when its last game
// finished.
struct BestAverageAggregate {
    int keptSum = 0;
    qint64 finishedUtcMs = 0;

    bool operator==(const BestAverageAggregate&) const = default;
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
    // The latest kLongAverageCount games, oldest first: a stop's ticks, or none for a foul.
    std::vector<std::optional<Ticks>> lastGames;
    std::optional<BestAverageAggregate> bestShort;
    std::optional<BestAverageAggregate> bestLong;
    // Every stop, and the stops of each input (PressInput order) and each part of the day.
    SpreadAggregates all;
    std::vector<SpreadAggregates> inputs;
    std::vector<SpreadAggregates> parts;
    // Each local day that has stops, oldest first.
    std::vector<DayTimes> days;
    // Rows this version cannot show (values out of range, unknown words), in none of the above.
    qint64 leftOut = 0;

    bool operator==(const HistoryAggregates&) const = default;
};

// The sum of the ticks the average of the last `count` games of `window` (oldest first; none
// for a foul) keeps: the best and the worst left out, a foul being the worst. None for fewer
// games, and for two fouls or more, which make the average a foul.
std::optional<int> KeptSum(const std::vector<std::optional<Ticks>>& window, int count);

// An average of 5 or 12 as the player sees it: ticks, or a foul.
struct AverageFigure {
    bool foul = false;
    double ticks = 0;
    // When the last game of the best average finished; 0 for a current one.
    qint64 setUtcMs = 0;

    bool operator==(const AverageFigure&) const = default;
};

// The average of the last `count` games of `window`; none for fewer games.
std::optional<AverageFigure> AverageOfLast(const std::vector<std::optional<Ticks>>& window,
                                           int count);

// A set of stops' figures, in `unit`: milliseconds or ticks. Empty where there are too few.
struct SpreadFigures {
    TimeUnit unit = TimeUnit::Hundredths;
    qint64 stops = 0;
    std::optional<double> best;
    std::optional<double> mean;
    std::optional<double> deviation;
    std::optional<double> p10;
    std::optional<double> median;
    std::optional<double> p90;
    std::optional<double> slowest;
};

SpreadFigures SpreadOf(const SpreadAggregates& aggregates);

// The stopped time at `position` (0 for the fastest) in order of time; none past the end.
std::optional<Ticks> StopAt(const std::vector<TimeCount>& stopTimes, qint64 position);

// Times in ticks, but for mean, median and deviation, which are in `unit`. A figure that needs
// more games than there are is left empty.
struct HistoryFigures {
    TimeUnit unit = TimeUnit::Hundredths;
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
    // Every stop's spread (its unit is `unit`), each input's and each part of the day's; a
    // group with fewer than kFewestInGroup stops has only its count.
    SpreadFigures spread;
    std::vector<SpreadFigures> inputs;
    std::vector<SpreadFigures> parts;
    std::optional<AverageFigure> currentShort;
    std::optional<AverageFigure> currentLong;
    std::optional<AverageFigure> bestShort;
    std::optional<AverageFigure> bestLong;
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
