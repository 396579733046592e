// SPDX-License-Identifier: MIT
#include "ui/HistogramChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include <algorithm>

namespace {

// Room between two level labels, in widths of a digit.
constexpr int kLabelGapDigits = 1;

}  // namespace

HistogramChart::HistogramChart(QWidget* parent)
    : StatsChart(parent, "StatHistogram", QStringLiteral("Histogram of stopped times")) {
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
    QChart* drawn = Fresh(QStringLiteral("Stopped times"));
    drawn->legend()->hide();
    auto* bars = new QBarSet(QStringLiteral("Stops"));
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
    StyleAxis(*across, QStringLiteral("Time"));
    drawn->addAxis(across, Qt::AlignBottom);
    series->attachAxis(across);
    auto* counts = new QValueAxis;
    counts->setRange(0, static_cast<qreal>(std::max<qint64>(tallest, 1)));
    counts->setTickType(QValueAxis::TicksDynamic);
    counts->setTickAnchor(0);
    counts->setTickInterval(RoundStep(static_cast<double>(tallest) / 4));
    counts->setLabelFormat(QStringLiteral("%d"));
    StyleAxis(*counts, QStringLiteral("Stops"));
    drawn->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    across_ = across;
    TurnLabels(drawn->plotArea());

    QString description = QStringLiteral("%1 bars from %2, each %3 wide")
                              .arg(bins.count)
                              .arg(TimeText(bins.first), TimeText(bins.width));
    if (bins.overflow) {
        description += QStringLiteral(", and one for %1 and slower")
                           .arg(TimeText(bins.first + bins.count * bins.width));
    }
    setAccessibleDescription(description + QLatin1Char('.'));
}
