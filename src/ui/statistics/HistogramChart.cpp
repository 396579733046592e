// SPDX-License-Identifier: MIT
#include "ui/statistics/HistogramChart.h"

#include <QCoreApplication>

#include <algorithm>

HistogramChart::HistogramChart(QWidget* parent)
    : StatsChart(parent, "StatHistogram",
                 QCoreApplication::translate("HistogramChart", "Histogram of stopped times")) {}

// The overflow bar's label ends in "+".
void HistogramChart::Show(const Histogram& histogram) {
    const HistogramBins& bins = histogram.bins;
    Picture picture;
    //: The histogram's title: how many games stopped at each time.
    picture.title = QCoreApplication::translate("HistogramChart", "Stopped times");
    //: The histogram's axis of reaction times.
    picture.xTitle = QCoreApplication::translate("HistogramChart", "Time", "reaction time");
    //: Games in which the player stopped the count (not fouls).
    picture.yTitle = QCoreApplication::translate("HistogramChart", "Stops");
    qint64 tallest = 0;
    const auto count = static_cast<int>(histogram.counts.size());
    for (int i = 0; i < count; ++i) {
        picture.bars.push_back(static_cast<double>(histogram.counts[i]));
        tallest = std::max(tallest, histogram.counts[i]);
        const QString edge = TimeText(bins.first + i * bins.width);
        picture.xTicks.push_back({static_cast<double>(i), i == bins.count ? edge + '+' : edge});
    }
    picture.lastBarApart = bins.overflow;
    picture.xLow = -0.5;
    picture.xHigh = count - 0.5;
    const int step = RoundStep(static_cast<double>(tallest) / 4);
    // The tallest bar rounded up to a whole step: integer division on purpose.
    const qint64 top = (std::max<qint64>(tallest, 1) + step - 1) / step * step;
    picture.yHigh = static_cast<double>(top);
    for (int value = 0; value <= picture.yHigh; value += step) {
        picture.yTicks.push_back({static_cast<double>(value), QString::number(value)});
    }

    //: What a screen reader says of the histogram. %1 and %2 are times m:ss.hh.
    QString description =
        QCoreApplication::translate("HistogramChart", "%n bars from %1, each %2 wide", nullptr,
                                    bins.count)
            .arg(TimeText(bins.first), TimeText(bins.width));
    if (bins.overflow) {
        //: Goes on the screen reader's description of the histogram (%1); %2 is a time m:ss.hh.
        description = QCoreApplication::translate("HistogramChart", "%1, and one for %2 and slower")
                          .arg(description, TimeText(bins.first + bins.count * bins.width));
    }
    // The counts themselves, which no one can read off bars they cannot see.
    QStringList counts;
    for (int i = 0; i < count; ++i) {
        //: A time m:ss.hh and how many stops the histogram counts from it.
        counts << QCoreApplication::translate("HistogramChart", "%1: %2")
                      .arg(picture.xTicks[i].text, QString::number(histogram.counts[i]));
    }
    //: Ends the screen reader's description of the histogram (%1); %2 lists "time: count"
    //: pairs.
    description = QCoreApplication::translate("HistogramChart", "%1. Stops from each time: %2.")
                      .arg(description, counts.join(QStringLiteral(", ")));
    Draw(std::move(picture), description);
}
