// SPDX-License-Identifier: MIT
// Stand-ins for what the game and the windows talk to.
#pragma once

#include <optional>
#include <vector>

#include "core/besttimes/BestTimes.h"
#include "core/besttimes/BestTimesTable.h"
#include "core/game/RandomSource.h"

struct FakeRandom : RandomSource {
    float next = 0.5f;
    int reseeds = 0;
    void Reseed() override { ++reseeds; }
    float Next() override { return next; }
};

// Best times kept in memory, answering at once. The table stands for the file as it is now;
// every change is kept in `saves` as the file would have been written.
struct MemoryTimesFile : BestTimes {
    BestTimesTable& table;
    int loads = 0;
    std::vector<BestTimesTable> saves;
    std::optional<Draft> draft;
    explicit MemoryTimesFile(BestTimesTable& t) : table(t) {}
    const BestTimesTable& Table() const override { return table; }
    void Load() override {
        ++loads;
        table.ResetTimes();
        emit Changed();
    }
    void Refresh() override { emit Changed(); }
    void StoreEntry(const std::string& name, Ticks time, Done done = {}) override {
        const int place = ApplyChanges(table, {{TimesChange::Entry, name, time, {}}});
        saves.push_back(table);
        emit Changed();
        if (done) {
            done({place, true});
        }
    }
    void ResetTimes() override {
        table.ResetTimes();
        saves.push_back(table);
        emit Changed();
    }
    void SetDraft(std::optional<Draft> d) override { draft = std::move(d); }
};
