// SPDX-License-Identifier: MIT
#include "core/besttimes/BestTimesTable.h"

#include <cstdio>
#include <cstdlib>

// Ranks a time in the table, opens a place for it and writes times as text. A nonzero place from
// FindPlace goes to MakeRoom, then the caller fills it.
int BestTimesTable::FindPlace(Ticks t) const {
    int place = 0;
    for (int i = kPlaces; i >= 1; --i) {
        if (t < times[i]) {
            place = i;
        }
    }
    return place;
}

void BestTimesTable::MakeRoom(int p) {
    // From the bottom up, so each entry is copied before it is overwritten; the old tenth drops
    // out. p must be at least 1.
    for (int i = kPlaces; i >= p; --i) {
        names[i] = names[i - 1];
        times[i] = times[i - 1];
    }
}

void BestTimesTable::ResetTimes() {
    for (int i = 1; i <= kPlaces; ++i) {
        times[i] = kDefaultTime;
        names[i] = kDefaultName;
    }
}

std::string FormatTime(int ticks) {
    // Widened so that INT_MIN has a magnitude.
    const long long value = ticks;
    const long long magnitude = value < 0 ? -value : value;
    char text[16];
    std::snprintf(text, sizeof text, "%s%lld:%02lld.%02lld", value < 0 ? "-" : "", magnitude / 6000,
                  magnitude / 100 % 60, magnitude % 100);
    return text;
}
