// SPDX-License-Identifier: MIT
// The trend of the latest stops, oldest first, with their moving average once there are
// enough stops for one. A few stops far slower than the rest are drawn on the top edge, so
// that they do not flatten the others.
#pragma once

#include <vector>

#include "core/history/HistoryStats.h"
#include "ui/statistics/StatsChart.h"

class TrendChart : public StatsChart {
public:
    explicit TrendChart(QWidget* parent);

    // `stops` holds at least one time.
    void Show(const std::vector<Ticks>& stops);
};
