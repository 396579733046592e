// SPDX-License-Identifier: MIT
#include "core/besttimes/BestTimesFile.h"

#include <QDir>
#include <QFileInfo>

#include "core/shared/FileSafety.h"

namespace {

constexpr int kLines = 2 * kPlaces;
// More than 20 lines of the longest allowed length is never needed to decide.
constexpr qint64 kMaxHead = kLines * static_cast<qint64>(kMaxLineLength + 2);

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

BestTimesTable Defaults() {
    BestTimesTable table;
    table.ResetTimes();
    return table;
}

QString LockFailure(const Failure& failure) {
    if (failure.step == Failure::Step::WaitForLock) {
        return QStringLiteral(
                   "another copy of Zaprion kept the best times locked for more than %1 "
                   "seconds (%2)")
            .arg(kLockWaitMs / 1000)
            .arg(Shown(failure.file));
    }
    if (failure.reason.empty()) {
        return QStringLiteral("the lock file %1 could not be made").arg(Shown(failure.file));
    }
    return QStringLiteral("the lock file %1 cannot be made: %2")
        .arg(Shown(failure.file), QString::fromStdString(failure.reason));
}

}  // namespace

BestTimesFile::BestTimesFile(BestTimesTable& table, Tell tell, Result<QString> folder)
    : table_(table), tell_(std::move(tell)), known_(Defaults()) {
    if (folder) {
        folder_ = *folder;
    } else {
        noFolder_ = QString::fromStdString(folder.Reason());
    }
}

QString BestTimesFile::Path() const {
    return folder_.isEmpty() ? QString()
                             : QDir(folder_).filePath(QLatin1String(kBestTimesFileName));
}

BestTimesFile::Current BestTimesFile::ReadCurrent() const {
    const QString path = Path();
    bool missing = false;
    const Result<QByteArray> head = ReadHead(path, kMaxHead, &missing);
    if (missing) {
        return {State::Missing, {}, {}};
    }
    if (!head && head.Error().step == Failure::Step::CheckKind) {
        return {State::NotRegular, {}, QString::fromStdString(head.Reason())};
    }
    // A file that may not be read is the player's business, not damage.
    if (!head) {
        return {State::Unreadable, {}, QString::fromStdString(head.Reason())};
    }
    auto decoded =
        DecodeTable(std::string_view(head->constData(), static_cast<std::size_t>(head->size())));
    if (!decoded) {
        return {State::Damaged, {}, QString::fromStdString(decoded.Reason())};
    }
    return {State::Table, *decoded, {}};
}

void BestTimesFile::LoadTimes() {
    Show(Defaults());
    if (folder_.isEmpty()) {
        saveFailureTold_ = true;
        if (tell_) {
            tell_(QStringLiteral("The best times cannot be kept: %1.\n\n"
                                 "Zaprion plays on with the default table, and new best times "
                                 "are kept only while it is running.")
                      .arg(noFolder_));
        }
        return;
    }
    {
        // Under the lock: the temporary copy of another copy's save in progress is not a
        // leftover. Without the lock they wait for the next start.
        FileLock lock(Path());
        if (QFileInfo(folder_).isDir() && lock.Take()) {
            RemoveLeftovers(Path());
        }
    }
    const Current current = ReadCurrent();
    switch (current.state) {
        case State::Table:
            current.table.StoreIn(known_);
            Show(known_);
            return;
        case State::Unreadable:
            saveFailureTold_ = true;
            if (tell_) {
                tell_(QStringLiteral("The best times cannot be read from\n%1\n(%2).\n\n"
                                     "Zaprion plays on with the default table and leaves the file "
                                     "as it is. New best times cannot be saved while it cannot "
                                     "be read.")
                          .arg(Shown(Path()), current.reason));
            }
            return;
        case State::Missing:
        case State::NotRegular:
        case State::Damaged:
            // Under the lock: another copy may be making the file at this moment.
            loading_ = true;
            Commit(std::nullopt);
            loading_ = false;
            return;
    }
}

void BestTimesFile::Refresh() {
    if (folder_.isEmpty()) {
        return;
    }
    const Current current = ReadCurrent();
    if (current.state == State::Table) {
        current.table.StoreIn(known_);
    }
    BestTimesTable shown = known_;
    Apply(shown);
    Show(shown);
}

TimesFile::Stored BestTimesFile::StoreEntry(const std::string& name, Ticks time) {
    return Commit(Change{Change::Entry, name, time, {}});
}

bool BestTimesFile::ResetTimes() {
    return Commit(Change{Change::Reset, {}, 0, {}}).saved;
}

bool BestTimesFile::SaveTimes() {
    return Commit(Change{Change::Replace, {}, 0, table_}).saved;
}

TimesFile::Stored BestTimesFile::Commit(std::optional<Change> change) {
    if (change) {
        pending_.push_back(std::move(*change));
    }
    BestTimesTable base = known_;
    const auto failed = [this, &base](const QString& reason) {
        ReportSaveFailure(reason);
        BestTimesTable shown = base;
        const int place = Apply(shown);
        Show(shown);
        return Stored{place, false};
    };
    if (folder_.isEmpty()) {
        return failed(noFolder_);
    }
    if (const Result<void> made = MakeFolder(folder_); !made) {
        return failed(QStringLiteral("the folder %1 cannot be made: %2")
                          .arg(Shown(folder_), QString::fromStdString(made.Reason())));
    }
    FileLock lock(Path());
    if (const Result<void> locked = lock.Take(); !locked) {
        return failed(LockFailure(locked.Error()));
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
            return failed(QStringLiteral("%1 is not a regular file (it is %2)")
                              .arg(Shown(Path()), current.reason));
        case State::Unreadable:
            return failed(QStringLiteral("the best-times file cannot be read (%1), and saving "
                                         "would overwrite it")
                              .arg(current.reason));
        case State::Damaged:
            if (!KeepDamagedAside(current.reason)) {
                return failed(
                    QStringLiteral("the unreadable best-times file is still there, "
                                   "and saving would overwrite it"));
            }
            break;
    }

    BestTimesTable next = base;
    const int place = Apply(next);
    const Result<void> written = WriteFile(next);
    if (!written) {
        return failed(QString::fromStdString(written.Reason()));
    }
    known_ = next;
    pending_.clear();
    saveFailureTold_ = false;
    Show(next);
    return {place, true};
}

int BestTimesFile::Apply(BestTimesTable& table) const {
    int place = 0;
    for (const Change& change : pending_) {
        place = 0;
        switch (change.kind) {
            case Change::Entry:
                place = table.FindPlace(change.time);
                if (place > 0) {
                    table.MakeRoom(place);
                    table.names[place] = change.name;
                    table.times[place] = change.time;
                }
                break;
            case Change::Reset:
                table.ResetTimes();
                break;
            case Change::Replace:
                for (int i = 1; i <= kPlaces; ++i) {
                    table.names[i] = change.table.names[i];
                    table.times[i] = change.table.times[i];
                }
                break;
        }
    }
    return place;
}

void BestTimesFile::Show(const BestTimesTable& table) {
    for (int i = 1; i <= kPlaces; ++i) {
        table_.names[i] = table.names[i];
        table_.times[i] = table.times[i];
    }
}

bool BestTimesFile::KeepDamagedAside(const QString& fault) {
    const QString path = Path();
    const Result<QString> aside = KeepAside(path);
    if (!aside && saveFailureTold_) {
        return false;
    }
    QString message = QStringLiteral("The best times could not be read from\n%1\n(%2).\n\n")
                          .arg(Shown(path), fault);
    message += loading_ ? QStringLiteral("The table of best times has been reset.")
                        : QStringLiteral(
                              "The change is saved to the table as Zaprion last "
                              "read it.");
    if (aside) {
        message += QStringLiteral(" The old file has been kept as\n%1").arg(Shown(*aside));
    } else {
        message += QStringLiteral(
                       " The old file could not be moved aside (%1), so it has been "
                       "left where it is. New best times cannot be saved until it is moved or "
                       "deleted.")
                       .arg(QString::fromStdString(aside.Reason()));
        // That is the save failure, told already.
        saveFailureTold_ = true;
    }
    if (tell_) {
        tell_(message);
    }
    return static_cast<bool>(aside);
}

Result<void> BestTimesFile::WriteFile(const BestTimesTable& table) const {
    return WriteWhole(Path(), QByteArray::fromStdString(EncodeTable(table)));
}

void BestTimesFile::ReportSaveFailure(const QString& reason) {
    if (saveFailureTold_) {
        return;
    }
    saveFailureTold_ = true;
    if (tell_) {
        tell_(QStringLiteral("The best times could not be saved to\n%1\n\nReason: %2\n\n"
                             "They are kept while Zaprion is running, and Zaprion will try "
                             "again when they next change.")
                  .arg(Shown(Path()), reason));
    }
}
