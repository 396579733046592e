// A best-times file that keeps what each save wrote, in memory.
#pragma once

#include <vector>

#include "besttimes/TimesFile.h"
#include "besttimes/ZaprMod.h"

struct MemoryTimesFile : TimesFile {
    ZaprMod& table;
    std::vector<ZaprMod> saves;
    explicit MemoryTimesFile(ZaprMod& t) : table(t) {}
    void LoadTimes() override { table.ResetTimes(); }
    void SaveTimes() override { saves.push_back(table); }
};

// Times 100, 200, ... 1000 with names "P1" to "P10".
inline ZaprMod SteppedTable() {
    ZaprMod table;
    for (int i = 1; i <= kPlaces; ++i) {
        table.HiNames[i] = "P" + std::to_string(i);
        table.HiTimes[i] = static_cast<Ticks>(100 * i);
    }
    return table;
}
