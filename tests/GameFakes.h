// SPDX-License-Identifier: MIT
// Stand-ins for what the game and the windows talk to.
#pragma once

#include <vector>

#include "core/besttimes/BestTimesTable.h"
#include "core/besttimes/TimesFile.h"
#include "core/game/RandomSource.h"

struct FakeRandom : RandomSource {
    float next = 0.5f;
    int reseeds = 0;
    void Reseed() override { ++reseeds; }
    float Next() override { return next; }
};

// A best-times file that keeps what each save wrote, in memory. The table in memory stands
// for the file as it is now.
struct MemoryTimesFile : TimesFile {
    BestTimesTable& table;
    int loads = 0;
    std::vector<BestTimesTable> saves;
    explicit MemoryTimesFile(BestTimesTable& t) : table(t) {}
    void LoadTimes() override {
        ++loads;
        table.ResetTimes();
    }
    void Refresh() override {}
    Stored StoreEntry(const std::string& name, Ticks time) override {
        const int place = table.FindPlace(time);
        if (place > 0) {
            table.MakeRoom(place);
            table.names[place] = name;
            table.times[place] = time;
        }
        saves.push_back(table);
        return {place, true};
    }
    bool ResetTimes() override {
        table.ResetTimes();
        saves.push_back(table);
        return true;
    }
};
