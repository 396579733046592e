// SPDX-License-Identifier: MIT
#include "ui/TrendChart.h"

#include <algorithm>

TrendChart::TrendChart(QWidget* parent)
    : StatsChart(parent, "StatTrend", QStringLiteral("Trend of the latest stops")) {}

void TrendChart::Show(const std::vector<Ticks>& stops) {
    const int n = static_cast<int>(stops.size());
    Picture picture;
    picture.title = QStringLiteral("Last %1 stops").arg(n);
    picture.xTitle = QStringLiteral("Stop");
    picture.legend = true;
    Line times{QStringLiteral("Time"), kBarColour, 1.5, {}, n < 2};
    const auto averages = MovingAverage(stops, kMovingAverageWindow);
    // Until there are enough stops for one average, the legend names no line it cannot show.
    Line average{
        QStringLiteral("Average of %1").arg(kMovingAverageWindow), kAverageColour, 2.5, {}, false};
    const auto [fastest, slowest] = std::minmax_element(stops.begin(), stops.end());
    const double low = *fastest;
    const double high = *slowest;
    for (int i = 0; i < n; ++i) {
        times.points.emplace_back(i + 1, stops[i]);
        if (averages[i]) {
            average.points.emplace_back(i + 1, *averages[i]);
        }
    }
    picture.lines.push_back(std::move(times));
    if (!average.points.empty()) {
        picture.lines.push_back(std::move(average));
    }
    picture.xLow = 1;
    picture.xHigh = std::max(n, 2);
    const int step = RoundStep(n / 5.0);
    for (int value = step; value <= n; value += step) {
        picture.xTicks.push_back({static_cast<double>(value), QString::number(value)});
    }
    if (picture.xTicks.empty()) {
        picture.xTicks.push_back({1.0, QStringLiteral("1")});
    }
    // One slow stop must not squeeze every other into a flat line at the bottom.
    const Ticks fence = UpperFence(stops).value_or(*slowest);
    int above = 0;
    if (fence < high) {
        TimeAxis(picture, low, fence);
        above = static_cast<int>(
            std::count_if(stops.begin(), stops.end(), [&](Ticks t) { return t > picture.yHigh; }));
    } else {
        TimeAxis(picture, low, high);
    }
    if (above > 0) {
        const QString slow = TimeText(picture.yHigh);
        picture.note =
            above == 1 ? QStringLiteral("1 stop slower than %1 is drawn at the top edge").arg(slow)
                       : QStringLiteral("%1 stops slower than %2 are drawn at the top edge")
                             .arg(above)
                             .arg(slow);
    }

    QString trend = QStringLiteral("The last %1 stops, oldest first, from %2 to %3")
                        .arg(n)
                        .arg(TimeText(low), TimeText(high));
    if (averages.back()) {
        trend += QStringLiteral("; the average of the last %1 is %2")
                     .arg(kMovingAverageWindow)
                     .arg(TimeText(*averages.back()));
    }
    if (above > 0) {
        trend += QStringLiteral("; ") + picture.note;
    }
    Draw(std::move(picture), trend + QLatin1Char('.'));
}
