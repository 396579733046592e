// SPDX-License-Identifier: MIT
// Tables for the dialog tests.
#pragma once

#include <vector>

#include "GameFakes.h"
#include "core/besttimes/BestTimesTable.h"

// Times 100, 200, ... 1000 with names "P1" to "P10".
inline BestTimesTable SteppedTable() {
    BestTimesTable table;
    for (int i = 1; i <= kPlaces; ++i) {
        table.names[i] = "P" + std::to_string(i);
        table.times[i] = static_cast<Ticks>(100 * i);
    }
    return table;
}
