// SPDX-License-Identifier: MIT
// The best-times file HiTable.dat: reading it at start-up and making each change to it under
// a lock, against what it holds at that moment. The bytes themselves are BestTimesCodec's.
// Called from one thread at a time; BestTimesService runs it off the windows' thread.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesTable.h"
#include "core/besttimes/PendingTimes.h"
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
    // Failed: where the new times that could not be saved wait for the next save, of this
    // copy or another, or the next start; empty when they are kept only in memory.
    QString keptIn;
};

// What a change gave.
struct StoredEntry {
    int place = 0;  // 1 to 10, or 0 when the time takes no place in the table it went into
    bool saved = false;
};

// A change to the table, as the file applies it to what it holds.
struct TimesChange {
    enum Kind { Entry, Reset, Replace } kind = Entry;
    std::string name;
    Ticks time = 0;
    BestTimesTable table;  // Replace: entries 1 to 10
};
// Applies the changes in order; the place the last one took when it is an entry, else 0. The
// one place where a new time's place is worked out.
int ApplyChanges(BestTimesTable& table, const std::vector<TimesChange>& changes);

class BestTimesFile final {
public:
    // Receives each report once the lock is let go, so that it may wait for the player.
    using Report = std::function<void(const BestTimesReport& report)>;

    // `folder` is where HiTable.dat lives (DataFolder()), or why there is no such folder.
    BestTimesFile(BestTimesTable& table, Report report, Result<QString> folder = DataFolder());

    // Fills entries 1 to 10 from the file. No file: defaults, written at once. A file that
    // cannot be read as a table is renamed aside (HiTable.dat.damaged, .damaged.1, ...) and
    // the defaults are written fresh. A file that is there but may not be read, or is not a
    // regular file, is left alone: the defaults are played in memory and saves are refused
    // while it stays so. Times left waiting in HiTable.dat.pending are saved.
    void LoadTimes();
    // Brings the table in memory up to date with the file, which another copy may have changed.
    void Refresh();
    // Places the entry against the table as the file holds it now and saves. The table in
    // memory then shows the table as saved, or, when the save failed, the entry kept there.
    StoredEntry StoreEntry(const std::string& name, Ticks time);
    // Every entry back to its default, in the file and in memory. False when not saved.
    bool ResetTimes();
    // Saves what an earlier change could not; true when nothing is left unsaved.
    bool Retry();

    // Replaces the file with entries 1 to 10 as the table in memory holds them, whatever the
    // file holds now; for a program that owns the file outright (a tool, a test).
    bool SaveTimes();

    // Where the file is, or empty when there is no folder for it.
    QString Path() const;
    // Where new times wait that could not be saved (HiTable.dat.pending).
    QString PendingPath() const;

    // New times of this copy that have not reached HiTable.dat.
    struct Unsaved {
        std::vector<PendingTime> inMemory;    // lost when the program ends
        std::vector<PendingTime> keptBeside;  // in PendingPath(), for the next save or start
        Failure failure;                      // why the last save failed
    };
    Unsaved UnsavedTimes() const;
    bool HasUnsaved() const { return !pending_.empty() || !kept_.empty(); }

private:
    enum class State { Table, Missing, NotRegular, Unreadable, Damaged };
    struct Current {
        State state;
        DecodedTable table;
        Failure failure;
    };
    using Reports = std::vector<BestTimesReport>;

    Current ReadCurrent() const;
    // Times waiting in the pending file, of any copy; none when it cannot be read.
    std::vector<PendingTime> Waiting() const;
    // Makes the waiting times, the pending changes and `change` to the file as it is now,
    // under the lock.
    StoredEntry Commit(std::optional<TimesChange> change, bool atStart, Reports& reports);
    // Moves the new times that could not be saved into the pending file, when nothing else
    // waits before them in memory. Gives the file's path, or empty when they stay in memory.
    QString KeepBeside();
    // Hands the reports on, with no lock held, and then shows the file as it is after them.
    void Deliver(const Reports& reports);
    // Entries 1 to 10 into the table the windows show: `base` with what waits applied.
    int Show(const BestTimesTable& base, const std::vector<PendingTime>& waiting);

    BestTimesTable& table_;
    Report report_;
    QString folder_;
    Failure noFolder_;  // why there is no folder, when there is none
    // The table as this program last read or wrote it, to build on when the file is gone.
    BestTimesTable known_;
    // Changes not yet saved, kept in memory, made again before the next change by the next
    // save.
    std::vector<TimesChange> pending_;
    // This copy's times put in the pending file and not yet seen saved.
    std::vector<PendingTime> kept_;
    Failure lastFailure_;
};
