// SPDX-License-Identifier: MIT
#include "core/besttimes/BestTimesFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/shared/FileSafety.h"
#include "core/shared/SharedRoutines.h"

namespace {

// Keeps a table in memory in step with its file by replaying changes onto what the file holds now.
// StoreEntry, ResetTimes, SaveTimes and Retry go through Commit, which locks the file, reads it,
// applies the times of the pending file and then the changes in pending_, and writes the result.
// After a failure the changes stay in pending_, or KeepBeside moves them to the pending file, and
// Show still displays them as made. Reports are gathered meanwhile and handed out by Deliver once
// Commit has let its locks go.
constexpr int kLines = 2 * kPlaces;
// More than 20 lines of the longest allowed length is never needed to decide.
constexpr qint64 kMaxHead = kLines * static_cast<qint64>(kMaxLineLength + 2);
// The pending file's lock is held only while it is read, or added to, and the table saved.
constexpr int kPendingLockWaitMs = 1000;

// The table is the file that the system's directory search finds, which skips files marked
// hidden or system. That search speaks the system's 8-bit code page: a path outside it cannot
// be asked about, and counts by its kind alone.
bool FoundBySearch(const QString& path) {
    const QByteArray local = path.toLocal8Bit();
    if (QString::fromLocal8Bit(local) != path) {
        return true;
    }
    return FileExists(local.toStdString());
}

BestTimesTable Defaults() {
    BestTimesTable table;
    table.ResetTimes();
    return table;
}

// Lets times from the pending file take the same way through ApplyChanges as changes made in this
// run.
std::vector<TimesChange> AsChanges(const std::vector<PendingTime>& waiting) {
    std::vector<TimesChange> changes;
    changes.reserve(waiting.size());
    for (const PendingTime& entry : waiting) {
        changes.push_back({TimesChange::Entry, entry.name, entry.time, {}});
    }
    return changes;
}

}  // namespace

int ApplyChanges(BestTimesTable& table, const std::vector<TimesChange>& changes) {
    int place = 0;
    for (const TimesChange& change : changes) {
        // Cleared for each change, so the result speaks of the last one only: an entry that takes
        // place 3 followed by a reset gives 0.
        place = 0;
        switch (change.kind) {
            case TimesChange::Entry:
                place = table.FindPlace(change.time);
                if (place > 0) {
                    table.MakeRoom(place);
                    table.names[place] = change.name;
                    table.times[place] = change.time;
                }
                break;
            case TimesChange::Reset:
                table.ResetTimes();
                break;
            case TimesChange::Replace:
                for (int i = 1; i <= kPlaces; ++i) {
                    table.names[i] = change.table.names[i];
                    table.times[i] = change.table.times[i];
                }
                break;
        }
    }
    return place;
}

BestTimesFile::BestTimesFile(BestTimesTable& table, Report report, Result<QString> folder)
    : table_(table), report_(std::move(report)), known_(Defaults()) {
    if (folder) {
        folder_ = *folder;
    } else {
        // Kept for LoadTimes and Commit, which report it as the reason that nothing can be saved.
        noFolder_ = folder.Error();
    }
}

QString BestTimesFile::Path() const {
    return folder_.isEmpty() ? QString()
                             : QDir(folder_).filePath(QLatin1String(kBestTimesFileName));
}

QString BestTimesFile::PendingPath() const {
    return folder_.isEmpty() ? QString() : Path() + QLatin1String(kPendingTimesSuffix);
}

BestTimesFile::Current BestTimesFile::ReadCurrent() const {
    const QString path = Path();
    bool missing = false;
    const Result<QByteArray> head = ReadHead(path, kMaxHead, &missing);
    if (missing) {
        return {State::Missing, {}, {}};
    }
    if (!head) {
        // A file that may not be read is the player's business, not damage.
        return {
            head.Error().step == Failure::Step::CheckKind ? State::NotRegular : State::Unreadable,
            {},
            head.Error()};
    }
    // Not the table, yet the player's: left as it stands, never replaced by a save.
    if (!FoundBySearch(path)) {
        return {State::NotRegular, {}, NotRegular(path, FileKind::Hidden)};
    }
    auto decoded =
        DecodeTable(std::string_view(head->constData(), static_cast<std::size_t>(head->size())));
    if (!decoded) {
        Failure damage = decoded.Error();
        damage.file = path;
        return {State::Damaged, {}, damage};
    }
    return {State::Table, *decoded, {}};
}

// Reads without the lock, which is enough for display; Commit reads again under the lock before it
// saves. An unreadable pending file counts as empty here, but stays on the disk.
std::vector<PendingTime> BestTimesFile::Waiting() const {
    if (folder_.isEmpty() || KindOf(PendingPath()) == FileKind::Missing) {
        return {};
    }
    Result<std::vector<PendingTime>> waiting = ReadPendingTimes(PendingPath());
    return waiting ? *waiting : std::vector<PendingTime>{};
}

void BestTimesFile::LoadTimes() {
    // The table is filled before anything can fail or return early.
    Show(Defaults(), {});
    Reports reports;
    if (folder_.isEmpty()) {
        reports.push_back({BestTimesReport::Kind::Failed, {}, noFolder_, {}, {}, true, {}});
        Deliver(reports);
        return;
    }
    // Under the lock: the temporary copy of another copy's save in progress is not a leftover.
    // Without the lock they wait for the next start. Taking the lock writes to the disk, so
    // not for nothing: most starts find no temporary file at all.
    if (QFileInfo(folder_).isDir() && HasLeftovers(Path())) {
        FileLock lock(Path());
        if (lock.Take()) {
            RemoveLeftovers(Path());
        }
    }
    const Current current = ReadCurrent();
    switch (current.state) {
        case State::Table:
            current.table.StoreIn(known_);
            if (KindOf(PendingPath()) == FileKind::Missing) {
                Show(known_, {});
                return;
            }
            // Times an earlier run could not save are saved now.
            Commit(std::nullopt, true, reports);
            break;
        case State::Unreadable:
            reports.push_back(
                {BestTimesReport::Kind::Failed, Path(), current.failure, {}, {}, true, {}});
            Show(known_, Waiting());
            break;
        // NotRegular comes here too: Commit reads the state again and turns it into a failure,
        // while a file finished by another copy in the meantime is taken as it is.
        case State::Missing:
        case State::NotRegular:
        case State::Damaged:
            // Under the lock: another copy may be making the file at this moment.
            Commit(std::nullopt, true, reports);
            break;
    }
    Deliver(reports);
}

void BestTimesFile::Refresh() {
    if (folder_.isEmpty()) {
        return;
    }
    const Current current = ReadCurrent();
    // In any other state known_ stays as it was, so a file that is gone or unreadable for a moment
    // does not empty the table shown.
    if (current.state == State::Table) {
        current.table.StoreIn(known_);
    }
    Show(known_, Waiting());
}

StoredEntry BestTimesFile::StoreEntry(const std::string& name, Ticks time) {
    Reports reports;
    const StoredEntry stored =
        Commit(TimesChange{TimesChange::Entry, name, time, {}}, false, reports);
    // May wait for the player and refresh the table, so the place returned is the one worked out
    // during Commit.
    Deliver(reports);
    return stored;
}

bool BestTimesFile::ResetTimes() {
    Reports reports;
    const bool saved = Commit(TimesChange{TimesChange::Reset, {}, 0, {}}, false, reports).saved;
    Deliver(reports);
    return saved;
}

bool BestTimesFile::Retry() {
    if (!HasUnsaved()) {
        return true;
    }
    Reports reports;
    Commit(std::nullopt, false, reports);
    Deliver(reports);
    // Asked afresh, as a successful Commit is not enough: when the pending file could not be
    // locked or read, the table is saved but kept_ still holds times.
    return !HasUnsaved();
}

bool BestTimesFile::SaveTimes() {
    Reports reports;
    const bool saved =
        Commit(TimesChange{TimesChange::Replace, {}, 0, table_}, false, reports).saved;
    Deliver(reports);
    return saved;
}

// The change is queued in pending_ first and leaves it only once it is written to the table or,
// through KeepBeside, to the pending file. So each early return through failed keeps it for a
// later save. The main lock is taken before the pending file's lock; keep that order.
StoredEntry BestTimesFile::Commit(std::optional<TimesChange> change, bool atStart,
                                  Reports& reports) {
    if (change) {
        // What a reset or a whole table replaces need not be made first.
        if (change->kind != TimesChange::Entry) {
            pending_.clear();
        }
        pending_.push_back(std::move(*change));
    }
    // What a missing or damaged file is rebuilt from: the table as last read or written, or the
    // defaults if there was none.
    BestTimesTable base = known_;
    const auto failed = [&](const Failure& failure) {
        lastFailure_ = failure;
        // The place is worked out while the change is still last in pending_. KeepBeside may then
        // move it to the pending file, so the table is shown again from there.
        const int place = Show(base, Waiting());
        reports.push_back(
            {BestTimesReport::Kind::Failed, Path(), failure, {}, {}, atStart, KeepBeside()});
        Show(base, Waiting());
        return StoredEntry{place, false};
    };
    if (folder_.isEmpty()) {
        return failed(noFolder_);
    }
    // The folder comes before the lock, since the lock is taken for a path inside it.
    if (const Result<void> made = MakeFolder(folder_); !made) {
        return failed(made.Error());
    }
    FileLock lock(Path());
    if (const Result<void> locked = lock.Take(); !locked) {
        return failed(locked.Error());
    }

    const Current current = ReadCurrent();
    switch (current.state) {
        case State::Table:
            current.table.StoreIn(base);
            known_ = base;
            break;
        case State::Missing:
            break;
        case State::NotRegular:
        case State::Unreadable:
            return failed(current.failure);
        case State::Damaged: {
            // The damaged file must be out of the way before anything is written, or its contents
            // would be lost; if it cannot be moved, nothing is saved.
            const Result<QString> aside = KeepAside(Path());
            if (!aside) {
                // The call to failed adds a Failed report after this one, so the receiver gets
                // both.
                reports.push_back({BestTimesReport::Kind::NotKeptAside,
                                   Path(),
                                   aside.Error(),
                                   current.failure,
                                   {},
                                   atStart,
                                   {}});
                return failed(aside.Error());
            }
            reports.push_back({BestTimesReport::Kind::KeptAside,
                               Path(),
                               {},
                               current.failure,
                               *aside,
                               atStart,
                               {}});
            break;
        }
    }

    // The waiting times are taken under their own lock as well, so that none is added
    // between reading them and removing the file they were in.
    std::optional<FileLock> pendingLock;
    std::vector<PendingTime> waiting;
    if (KindOf(PendingPath()) == FileKind::Missing) {
        // Another copy has saved them.
        kept_.clear();
    } else {
        pendingLock.emplace(PendingPath());
        // The empty Failure only leads to the else branch when the lock is not had within a
        // second; it is never reported.
        Result<std::vector<PendingTime>> read = pendingLock->Take(kPendingLockWaitMs)
                                                    ? ReadPendingTimes(PendingPath())
                                                    : Result<std::vector<PendingTime>>(Failure{});
        if (read) {
            waiting = *read;
        } else {
            // Left for a later save.
            pendingLock.reset();
        }
    }

    BestTimesTable next = base;
    // Waiting times go first and the newest change last, so the place returned is that of the
    // newest change. A reset in pending_ therefore also wipes the waiting times.
    std::vector<TimesChange> changes = AsChanges(waiting);
    changes.insert(changes.end(), pending_.begin(), pending_.end());
    const int place = ApplyChanges(next, changes);
    const Result<void> written = WriteWhole(Path(), QByteArray::fromStdString(EncodeTable(next)));
    if (!written) {
        // Let go first, because KeepBeside, called by failed, takes this same lock.
        pendingLock.reset();
        return failed(written.Error());
    }
    // Removed only after the table is written; the other way round, an end between the two steps
    // would lose the times.
    if (pendingLock) {
        QFile::remove(PendingPath());
        kept_.clear();
    }
    known_ = next;
    // Must come before Show, which applies pending_ on top of its base and would enter the same
    // times twice.
    pending_.clear();
    reports.push_back({BestTimesReport::Kind::Saved, Path(), {}, {}, {}, atStart, {}});
    Show(next, pendingLock ? std::vector<PendingTime>{} : Waiting());
    return {place, true};
}

QString BestTimesFile::KeepBeside() {
    // With nothing to move, the path is still given if earlier times of this copy were put there.
    if (folder_.isEmpty() || pending_.empty()) {
        return kept_.empty() ? QString() : PendingPath();
    }
    // A reset or a whole table waiting in memory would be made after times put in the file.
    std::vector<PendingTime> entries;
    for (const TimesChange& change : pending_) {
        if (change.kind != TimesChange::Entry) {
            return {};
        }
        entries.push_back({change.name, change.time});
    }
    FileLock lock(PendingPath());
    if (!lock.Take(kPendingLockWaitMs) || !KeepPendingTimes(PendingPath(), entries)) {
        return {};
    }
    // Reached only when the times are in the file, so a failure above leaves pending_ whole.
    kept_.insert(kept_.end(), entries.begin(), entries.end());
    pending_.clear();
    return PendingPath();
}

BestTimesFile::Unsaved BestTimesFile::UnsavedTimes() const {
    Unsaved unsaved;
    for (const TimesChange& change : pending_) {
        if (change.kind == TimesChange::Entry) {
            unsaved.inMemory.push_back({change.name, change.time});
        }
    }
    const std::vector<PendingTime> waiting = Waiting();
    for (const PendingTime& entry : kept_) {
        // A time no longer in the pending file was taken out by a save, perhaps another copy's,
        // and is not unsaved any more. Entries are matched by value.
        if (std::find(waiting.begin(), waiting.end(), entry) != waiting.end()) {
            unsaved.keptBeside.push_back(entry);
        }
    }
    unsaved.failure = lastFailure_;
    return unsaved;
}

void BestTimesFile::Deliver(const Reports& reports) {
    if (!report_) {
        return;
    }
    bool mayHaveWaited = false;
    for (const BestTimesReport& report : reports) {
        report_(report);
        // A lone Saved report needs no refresh, as Commit has just shown the saved table.
        mayHaveWaited = mayHaveWaited || report.kind != BestTimesReport::Kind::Saved;
    }
    // Another copy may have saved while the player read the message.
    if (mayHaveWaited) {
        Refresh();
    }
}

// Works on a copy and then fills entries 1 to 10 of table_; entry 0 is left alone. Since pending_
// is applied last, the result is the place of its last entry, or of the last waiting time when
// pending_ is empty.
int BestTimesFile::Show(const BestTimesTable& base, const std::vector<PendingTime>& waiting) {
    BestTimesTable shown = base;
    std::vector<TimesChange> changes = AsChanges(waiting);
    changes.insert(changes.end(), pending_.begin(), pending_.end());
    const int place = ApplyChanges(shown, changes);
    for (int i = 1; i <= kPlaces; ++i) {
        table_.names[i] = shown.names[i];
        table_.times[i] = shown.times[i];
    }
    return place;
}
