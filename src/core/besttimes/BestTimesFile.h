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

class BestTimesFile final : public TimesFile {
public:
    // Receives each message for the player; the window shows it in a message box.
    using Tell = std::function<void(const QString& message)>;

    // `folder` is where HiTable.dat lives (DataFolder()), or why there is no such folder.
    BestTimesFile(BestTimesTable& table, Tell tell, Result<QString> folder = DataFolder());

    // Fills entries 1 to 10 from the file. No file: defaults, written at once. A file that
    // cannot be read as a table is renamed aside (HiTable.dat.damaged, .damaged.1, ...),
    // the defaults are written fresh and the player is told where the old file went. A file
    // that is there but may not be read is left alone: the defaults are played in memory and
    // saves are refused while it stays so.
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
    // change, by the next save; the player is told once until a save succeeds.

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
        QString reason;
    };

    Current ReadCurrent() const;
    // Makes the pending changes and `change` to the file as it is now, under the lock.
    Stored Commit(std::optional<Change> change);
    // Applies the pending changes; the place of the last one when it is an entry, else 0.
    int Apply(BestTimesTable& table) const;
    // Entries 1 to 10 into the table the windows show.
    void Show(const BestTimesTable& table);
    Result<void> WriteFile(const BestTimesTable& table) const;
    // Moves a damaged file aside and tells the player; false when it could not be moved.
    bool KeepDamagedAside(const QString& fault);
    void ReportSaveFailure(const QString& reason);

    BestTimesTable& table_;
    Tell tell_;
    QString folder_;
    QString noFolder_;  // why there is no folder, when there is none
    // The table as this program last read or wrote it, to build on when the file is gone.
    BestTimesTable known_;
    std::vector<Change> pending_;
    bool saveFailureTold_ = false;
    bool loading_ = false;
};
