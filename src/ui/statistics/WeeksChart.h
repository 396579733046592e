// SPDX-License-Identifier: MIT
// Over the weeks: the median stopped time of each day that has stops, oldest first, with the
// days on which a new best was set marked.
#pragma once

#include <vector>

#include "core/history/HistoryStats.h"
#include "ui/statistics/StatsChart.h"

class WeeksChart : public StatsChart {
public:
    explicit WeeksChart(QWidget* parent);

    // `days` holds at least one day, in order.
    void Show(const std::vector<DayMedian>& days);
};
