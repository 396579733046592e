// SPDX-License-Identifier: MIT
#include "ui/TrendChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

TrendChart::TrendChart(QWidget* parent)
    : StatsChart(parent, "StatTrend", QStringLiteral("Trend of the latest stops")) {}

void TrendChart::Show(const std::vector<Ticks>& stops) {
    const int n = static_cast<int>(stops.size());
    QChart* drawn = Fresh(QStringLiteral("Last %1 stops").arg(n));
    drawn->legend()->setAlignment(Qt::AlignBottom);
    auto* times = new QLineSeries;
    times->setName(QStringLiteral("Time"));
    const auto averages = MovingAverage(stops, kMovingAverageWindow);
    // Until there are enough stops for one average, the legend names no line it cannot show.
    QLineSeries* average = nullptr;
    if (averages.back()) {
        average = new QLineSeries;
        average->setName(QStringLiteral("Average of %1").arg(kMovingAverageWindow));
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
    StyleAxis(*order, QStringLiteral("Stop"));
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
    QString trend = QStringLiteral("The last %1 stops, oldest first, from %2 to %3")
                        .arg(n)
                        .arg(TimeText(low), TimeText(high));
    if (averages.back()) {
        trend += QStringLiteral("; the average of the last %1 is %2")
                     .arg(kMovingAverageWindow)
                     .arg(TimeText(*averages.back()));
    }
    setAccessibleDescription(trend + QLatin1Char('.'));
}
