// SPDX-License-Identifier: MIT
#include "ui/statistics/TrendChart.h"

#include <QCoreApplication>

#include <algorithm>

TrendChart::TrendChart(QWidget* parent)
    : StatsChart(parent, "StatTrend",
                 QCoreApplication::translate("TrendChart", "Trend of the latest stops")) {}

void TrendChart::Show(const std::vector<Ticks>& stops) {
    const int n = static_cast<int>(stops.size());
    Picture picture;
    //: The trend chart's title: the times of the last n games the player stopped.
    picture.title = QCoreApplication::translate("TrendChart", "Last %n stops", nullptr, n);
    //: The trend's axis: the stops counted 1, 2, 3 ... oldest first.
    picture.xTitle =
        QCoreApplication::translate("TrendChart", "Stop", "axis: number of the stopped game");
    picture.legend = true;
    //: The legend's name for the line of reaction times.
    Line times{QCoreApplication::translate("TrendChart", "Time", "reaction time"),
               kBarColour,
               1.5,
               {},
               n < 2};
    const auto averages = MovingAverage(stops, kMovingAverageWindow);
    // Until there are enough stops for one average, the legend names no line it cannot show.
    //: The legend's name for the moving average over the last %n stops.
    Line average{
        QCoreApplication::translate("TrendChart", "Average of %n", nullptr, kMovingAverageWindow),
        kAverageColour,
        2.5,
        {},
        false};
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
        //: A note under the chart's title; %1 is a time m:ss.hh, the top of the time axis.
        picture.note = above == 1
                           ? QCoreApplication::translate(
                                 "TrendChart", "1 stop slower than %1 is drawn at the top edge")
                                 .arg(slow)
                           : QCoreApplication::translate(
                                 "TrendChart", "%n stops slower than %1 are drawn at the top edge",
                                 nullptr, above)
                                 .arg(slow);
    }

    //: What a screen reader says of the trend chart. %1 and %2 are times m:ss.hh.
    QString trend = QCoreApplication::translate(
                        "TrendChart", "The last %n stops, oldest first, from %1 to %2", nullptr, n)
                        .arg(TimeText(low), TimeText(high));
    if (averages.back()) {
        //: Goes on the screen reader's description of the trend (%1); %2 is a time m:ss.hh.
        trend = QCoreApplication::translate("TrendChart", "%1; the average of the last %n is %2",
                                            nullptr, kMovingAverageWindow)
                    .arg(trend, TimeText(*averages.back()));
    }
    if (!picture.note.isEmpty()) {
        //: A chart's description for screen readers, then the note under its title.
        trend = QCoreApplication::translate("StatsChart", "%1; %2").arg(trend, picture.note);
    }
    //: The end of a chart's description for screen readers.
    const QString said = QCoreApplication::translate("StatsChart", "%1.").arg(trend);
    Draw(std::move(picture), said);
}
