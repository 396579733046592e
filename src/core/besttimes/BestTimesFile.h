// The best-times file HiTable.dat: where it lives, reading it at start-up and replacing it
// after each change. The bytes themselves are BestTimesCodec's.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "core/besttimes/BestTimesTable.h"
#include "core/besttimes/TimesFile.h"
#include "core/shared/Result.h"

inline constexpr char kBestTimesFileName[] = "HiTable.dat";

// Where the file lives. The program folder is preferred; when it cannot take a new file
// (installed under /usr or Program Files) the per-user data folder is used instead.
struct BestTimesLocations {
    QString programFolder;
    QString dataFolder;

    // The running program's folder and QStandardPaths::AppDataLocation.
    static BestTimesLocations ForThisProgram();
};

// LoadTimes and SaveTimes for one table. Nothing stays open between calls.
class BestTimesFile final : public TimesFile {
public:
    // Receives each message for the player; the window shows it in a message box.
    using Tell = std::function<void(const QString& message)>;

    BestTimesFile(BestTimesTable& table, Tell tell,
                  BestTimesLocations where = BestTimesLocations::ForThisProgram());

    // Fills entries 1 to 10 from the file. No file: defaults, written at once. A file that
    // cannot be read as a table is renamed aside (HiTable.dat.damaged, .damaged.1, ...),
    // the defaults are written fresh and the player is told where the old file went.
    void LoadTimes() override;

    // Replaces the file atomically with entries 1 to 10. On failure the old file and the table
    // in memory stay as they were and the player is told, once until a save succeeds again.
    // Returns whether the file now holds the table.
    bool SaveTimes() override;

    // The file SaveTimes writes: in the program folder, or in the data folder when the
    // program folder cannot be written.
    QString SavePath() const;

private:
    bool ProgramFolderWritable() const;
    Result<void> WriteFile(const QString& path) const;
    void ReportSaveFailure(const QString& path, const QString& reason);

    BestTimesTable& table_;
    Tell tell_;
    BestTimesLocations where_;
    mutable std::optional<bool> programFolderWritable_;
    bool saveFailureTold_ = false;
    // A damaged file that could not be moved aside and sits where saves go: never overwritten.
    QString damagedInPlace_;
};
