// SPDX-License-Identifier: MIT
#include "ui/HistogramChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QValueAxis>

#include <algorithm>

namespace {

// Room between two level labels, in widths of a digit.
constexpr int kLabelGapDigits = 1;

}  // namespace

HistogramChart::HistogramChart(QWidget* parent)
    : StatsChart(parent, "StatHistogram",
                 QCoreApplication::translate("HistogramChart", "Histogram of stopped times")) {
    connect(chart(), &QChart::plotAreaChanged, this, &HistogramChart::TurnLabels);
}

void HistogramChart::TurnLabels(const QRectF& plotArea) {
    if (across_ == nullptr || across_->count() == 0) {
        return;
    }
    const QFontMetrics metrics(across_->labelsFont());
    int widest = 0;
    for (const QString& label : across_->categories()) {
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    const qreal room = plotArea.width() / across_->count();
    const int angle =
        widest + kLabelGapDigits * metrics.horizontalAdvance(QLatin1Char('0')) <= room ? 0 : -90;
    if (across_->labelsAngle() != angle) {
        across_->setLabelsAngle(angle);
    }
}

// The overflow bar's label ends in "+".
void HistogramChart::Show(const Histogram& histogram) {
    const HistogramBins& bins = histogram.bins;
    across_ = nullptr;
    //: The histogram's title: how many games stopped at each time.
    QChart* drawn = Fresh(QCoreApplication::translate("HistogramChart", "Stopped times"));
    drawn->legend()->hide();
    //: Games in which the player stopped the count (not fouls).
    auto* bars = new QBarSet(QCoreApplication::translate("HistogramChart", "Stops"));
    QStringList labels;
    qint64 tallest = 0;
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        *bars << static_cast<qreal>(histogram.counts[i]);
        tallest = std::max(tallest, histogram.counts[i]);
        const QString edge = TimeText(bins.first + static_cast<int>(i) * bins.width);
        labels << (static_cast<int>(i) == bins.count ? edge + QLatin1Char('+') : edge);
    }
    auto* series = new QBarSeries;
    series->setBarWidth(0.9);
    series->append(bars);
    drawn->addSeries(series);
    auto* across = new QBarCategoryAxis;
    across->append(labels);
    //: The histogram's axis of reaction times.
    StyleAxis(*across, QCoreApplication::translate("HistogramChart", "Time", "reaction time"));
    drawn->addAxis(across, Qt::AlignBottom);
    series->attachAxis(across);
    auto* counts = new QValueAxis;
    counts->setRange(0, static_cast<qreal>(std::max<qint64>(tallest, 1)));
    counts->setTickType(QValueAxis::TicksDynamic);
    counts->setTickAnchor(0);
    counts->setTickInterval(RoundStep(static_cast<double>(tallest) / 4));
    counts->setLabelFormat(QStringLiteral("%d"));
    //: The histogram's axis: how many games stopped in each bar.
    StyleAxis(*counts, QCoreApplication::translate("HistogramChart", "Stops"));
    drawn->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    across_ = across;
    TurnLabels(drawn->plotArea());

    setAccessibleDescription(
        bins.overflow
            //: What a screen reader says of the chart. %1, %2, %3 are times m:ss.hh.
            ? QCoreApplication::translate(
                  "HistogramChart", "%n bars from %1, each %2 wide, and one for %3 and slower.",
                  nullptr, bins.count)
                  .arg(TimeText(bins.first), TimeText(bins.width),
                       TimeText(bins.first + bins.count * bins.width))
            //: What a screen reader says of the chart. %1, %2 are times m:ss.hh.
            : QCoreApplication::translate("HistogramChart", "%n bars from %1, each %2 wide.",
                                          nullptr, bins.count)
                  .arg(TimeText(bins.first), TimeText(bins.width)));
}
