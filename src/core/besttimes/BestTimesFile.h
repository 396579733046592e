// SPDX-License-Identifier: MIT
// The best-times file HiTable.dat: reading it at start-up and making each change to it under
// a lock, against what it holds at that moment. The bytes themselves are BestTimesCodec's.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesTable.h"
#include "core/besttimes/TimesFile.h"
#include "core/shared/DataFolder.h"
#include "core/shared/Result.h"

inline constexpr char kBestTimesFileName[] = "HiTable.dat";

// What happened to the file that the player may need to know of.
struct BestTimesReport {
    enum class Kind {
        Saved,         // a change reached the file
        Failed,        // `failure`: the file could not be kept, read at start, or saved to
        KeptAside,     // a damaged file (`damage`) was renamed to `aside`
        NotKeptAside,  // a damaged file (`damage`) stays where it is: `failure` says why
    };
    Kind kind = Kind::Saved;
    QString path;  // HiTable.dat; empty when there is no folder for it
    Failure failure;
    Failure damage;
    QString aside;
    // Found while loading at start-up: the table in memory is the default one.
    bool atStart = false;
};

class BestTimesFile final : public TimesFile {
public:
    // Receives each report once the lock is let go, so that it may wait for the player.
    using Report = std::function<void(const BestTimesReport& report)>;

    // `folder` is where HiTable.dat lives (DataFolder()), or why there is no such folder.
    BestTimesFile(BestTimesTable& table, Report report, Result<QString> folder = DataFolder());

    // Fills entries 1 to 10 from the file. No file: defaults, written at once. A file that
    // cannot be read as a table is renamed aside (HiTable.dat.damaged, .damaged.1, ...) and
    // the defaults are written fresh. A file that is there but may not be read, or is not a
    // regular file, is left alone: the defaults are played in memory and saves are refused
    // while it stays so.
    void LoadTimes() override;
    void Refresh() override;
    Stored StoreEntry(const std::string& name, Ticks time) override;
    bool ResetTimes() override;

    // Replaces the file with entries 1 to 10 as the table in memory holds them, whatever the
    // file holds now; for a program that owns the file outright (a tool, a test).
    bool SaveTimes();

    // Where the file is, or empty when there is no folder for it.
    QString Path() const;

    // A change that could not be saved stays in memory and is made again, before the next
    // change, by the next save.

private:
    struct Change {
        enum Kind { Entry, Reset, Replace } kind;
        std::string name;
        Ticks time = 0;
        BestTimesTable table;
    };
    enum class State { Table, Missing, NotRegular, Unreadable, Damaged };
    struct Current {
        State state;
        DecodedTable table;
        Failure failure;
    };
    using Reports = std::vector<BestTimesReport>;

    Current ReadCurrent() const;
    // Makes the pending changes and `change` to the file as it is now, under the lock.
    Stored Commit(std::optional<Change> change, bool atStart, Reports& reports);
    // Hands the reports on, with no lock held, and then shows the file as it is after them.
    void Deliver(const Reports& reports);
    // Applies the pending changes; the place of the last one when it is an entry, else 0.
    int Apply(BestTimesTable& table) const;
    // Entries 1 to 10 into the table the windows show.
    void Show(const BestTimesTable& table);

    BestTimesTable& table_;
    Report report_;
    QString folder_;
    Failure noFolder_;  // why there is no folder, when there is none
    // The table as this program last read or wrote it, to build on when the file is gone.
    BestTimesTable known_;
    std::vector<Change> pending_;
};
