// SPDX-License-Identifier: MIT
#include "ui/TrendChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

TrendChart::TrendChart(QWidget* parent)
    : StatsChart(parent, "StatTrend",
                 QCoreApplication::translate("TrendChart", "Trend of the latest stops")) {}

void TrendChart::Show(const std::vector<Ticks>& stops) {
    const int n = static_cast<int>(stops.size());
    //: The trend chart's title: the times of the last n games the player stopped.
    QChart* drawn = Fresh(QCoreApplication::translate("TrendChart", "Last %n stops", nullptr, n));
    drawn->legend()->setAlignment(Qt::AlignBottom);
    auto* times = new QLineSeries;
    //: The legend's name for the line of reaction times.
    times->setName(QCoreApplication::translate("TrendChart", "Time", "reaction time"));
    const auto averages = MovingAverage(stops, kMovingAverageWindow);
    // Until there are enough stops for one average, the legend names no line it cannot show.
    QLineSeries* average = nullptr;
    if (averages.back()) {
        average = new QLineSeries;
        //: The legend's name for the moving average over the last %n stops.
        average->setName(QCoreApplication::translate("TrendChart", "Average of %n", nullptr,
                                                     kMovingAverageWindow));
    }
    double low = stops.front();
    double high = stops.front();
    for (int i = 0; i < n; ++i) {
        times->append(i + 1, stops[i]);
        low = std::min<double>(low, stops[i]);
        high = std::max<double>(high, stops[i]);
        if (average != nullptr && averages[i]) {
            average->append(i + 1, *averages[i]);
        }
    }
    drawn->addSeries(times);
    if (average != nullptr) {
        drawn->addSeries(average);
        QPen averagePen(QColor(0xC0, 0x30, 0x20));
        averagePen.setWidth(2);
        average->setPen(averagePen);
    }
    auto* order = new QValueAxis;
    order->setRange(1, std::max(n, 2));
    order->setTickType(QValueAxis::TicksDynamic);
    order->setTickAnchor(0);
    order->setTickInterval(RoundStep(n / 5.0));
    order->setLabelFormat(QStringLiteral("%d"));
    //: The trend's axis: the stops counted 1, 2, 3 ... oldest first.
    StyleAxis(*order, QCoreApplication::translate("TrendChart", "Stop",
                                                  "axis: number of the stopped game"));
    drawn->addAxis(order, Qt::AlignBottom);
    // Times labelled m:ss.hh at round steps, which a value axis cannot print.
    const int step = RoundStep((high - low) / 4);
    const int bottom = static_cast<int>(std::floor(low / step)) * step;
    int top = static_cast<int>(std::ceil(high / step)) * step;
    if (top == bottom) {
        top += step;
    }
    auto* timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setStartValue(bottom);
    for (int value = bottom; value <= top; value += step) {
        timeAxis->append(TimeText(value), value);
    }
    timeAxis->setRange(bottom, top);
    StyleAxis(*timeAxis, QString());
    drawn->addAxis(timeAxis, Qt::AlignLeft);
    for (QLineSeries* line : {times, average}) {
        if (line != nullptr) {
            line->attachAxis(order);
            line->attachAxis(timeAxis);
        }
    }
    setAccessibleDescription(
        averages.back()
            //: What a screen reader says of the chart. %1, %2, %3 are times m:ss.hh; %4 is
            //: how many stops the average is taken over.
            ? QCoreApplication::translate(
                  "TrendChart",
                  "The last %n stops, oldest first, from %1 to %2; the average of the last %4 "
                  "is %3.",
                  nullptr, n)
                  .arg(TimeText(low), TimeText(high), TimeText(*averages.back()))
                  .arg(kMovingAverageWindow)
            //: What a screen reader says of the chart. %1, %2 are times m:ss.hh.
            : QCoreApplication::translate(
                  "TrendChart", "The last %n stops, oldest first, from %1 to %2.", nullptr, n)
                  .arg(TimeText(low), TimeText(high)));
}
