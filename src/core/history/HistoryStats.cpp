#include "core/history/HistoryStats.h"

#include <algorithm>
#include <cmath>

HistoryFigures ComputeFigures(const HistoryAggregates& a) {
    HistoryFigures figures;
    figures.games = a.games;
    figures.fouls = a.fouls;
    figures.stops = a.stops;
    figures.todayStops = a.todayStops;
    if (a.games > 0) {
        figures.foulShare = static_cast<double>(a.fouls) / static_cast<double>(a.games);
    }
    if (a.stops > 0) {
        const auto n = static_cast<long double>(a.stops);
        figures.best = a.best;
        figures.mean = static_cast<double>(a.tickSum / n);
        if (a.medianLow && a.medianHigh) {
            figures.median = a.stops % 2 == 1 ? *a.medianLow : (*a.medianLow + *a.medianHigh) / 2.0;
        }
        if (a.stops > 1) {
            // The sums are exact integers; long double keeps their difference exact enough
            // where n * sum of squares outgrows 64 bits.
            const long double sum = a.tickSum;
            const long double squares = static_cast<long double>(a.tickSquareSum) - sum * sum / n;
            figures.deviation = static_cast<double>(std::sqrt(std::max(0.0L, squares / (n - 1))));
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

HistogramBins ChooseHistogramBins(const HistoryAggregates& a) {
    if (a.stops == 0 || !a.best || !a.worst) {
        return {};
    }
    int high = *a.worst;
    if (a.lowerQuartile && a.upperQuartile) {
        const int spread = *a.upperQuartile - *a.lowerQuartile;
        // Rounded up: the fence keeps every time a rounding could have left outside it.
        high = std::min(high, *a.upperQuartile + (3 * spread + 1) / 2);
    }
    const int low = *a.best;
    const int width = RoundStep(static_cast<double>(high - low + 1) / kMaxHistogramBins);
    HistogramBins bins;
    bins.width = width;
    bins.first = static_cast<Ticks>(low - low % width);
    bins.count = (high - bins.first) / width + 1;
    bins.overflow = *a.worst >= bins.first + bins.count * width;
    return bins;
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
