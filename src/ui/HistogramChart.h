// SPDX-License-Identifier: MIT
// The histogram of stopped times: bars labelled with the time each starts at, level where the
// labels fit side by side, upright where they do not.
#pragma once

#include <QStringList>

#include "core/history/HistoryStats.h"
#include "ui/StatsChart.h"

class QBarCategoryAxis;

class HistogramChart : public StatsChart {
public:
    explicit HistogramChart(QWidget* parent);

    void Show(const Histogram& histogram);

private:
    void TurnLabels(const QRectF& plotArea);

    QBarCategoryAxis* across_ = nullptr;
};
