// SPDX-License-Identifier: MIT
// The tables the saver child writes one after another: table k differs from table k - 1 in
// every entry and in the file's length, so any mix of two of them cannot pass for either.
#pragma once

#include <cstdint>
#include <string>

#include "core/besttimes/BestTimesTable.h"

inline BestTimesTable SequenceTable(std::int64_t k) {
    BestTimesTable table;
    for (int i = 1; i <= kPlaces; ++i) {
        table.names[i] =
            "t" + std::to_string(k) + std::string(static_cast<std::size_t>((k + i) % 9), 'x');
        table.times[i] = static_cast<Ticks>((k * 37 + i) % 32768);
    }
    return table;
}
