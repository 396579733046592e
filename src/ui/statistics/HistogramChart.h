// SPDX-License-Identifier: MIT
// The histogram of stopped times: bars labelled with the time each starts at, as many labels as
// fit side by side, the last bar gathering the slow stops when there are any.
#pragma once

#include "core/history/HistoryStats.h"
#include "ui/statistics/StatsChart.h"

class HistogramChart : public StatsChart {
public:
    explicit HistogramChart(QWidget* parent);

    void Show(const Histogram& histogram);
};
