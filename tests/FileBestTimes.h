// SPDX-License-Identifier: MIT
// The real best-times file made on the caller's thread, answering at once: for tests that
// look at the file after every step of a game.
#pragma once

#include "core/besttimes/BestTimes.h"
#include "core/besttimes/BestTimesFile.h"

struct FileBestTimes : BestTimes {
    BestTimesTable& table;
    BestTimesFile file;
    FileBestTimes(BestTimesTable& t, BestTimesFile::Report report, Result<QString> folder)
        : table(t), file(t, std::move(report), std::move(folder)) {}
    const BestTimesTable& Table() const override { return table; }
    void Load() override {
        file.LoadTimes();
        emit Changed();
    }
    void Refresh() override {
        file.Refresh();
        emit Changed();
    }
    void StoreEntry(const std::string& name, Ticks time, Done done = {}) override {
        const StoredEntry stored = file.StoreEntry(name, time);
        emit Changed();
        if (done) {
            done(stored);
        }
    }
    void ResetTimes() override {
        file.ResetTimes();
        emit Changed();
    }
    void SetDraft(std::optional<Draft>) override {}
    QString Path() const { return file.Path(); }
};
