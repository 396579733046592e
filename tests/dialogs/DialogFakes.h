// Tables for the dialog tests.
#pragma once

#include <vector>

#include "app/GameFakes.h"
#include "besttimes/ZaprMod.h"

// Times 100, 200, ... 1000 with names "P1" to "P10".
inline ZaprMod SteppedTable() {
    ZaprMod table;
    for (int i = 1; i <= kPlaces; ++i) {
        table.HiNames[i] = "P" + std::to_string(i);
        table.HiTimes[i] = static_cast<Ticks>(100 * i);
    }
    return table;
}
