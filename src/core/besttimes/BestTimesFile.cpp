// SPDX-License-Identifier: MIT
#include "core/besttimes/BestTimesFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/shared/SharedRoutines.h"

namespace {

constexpr int kLines = 2 * kPlaces;
// More than 20 lines of the longest allowed length is never needed to decide.
constexpr qint64 kMaxHead = kLines * static_cast<qint64>(kMaxLineLength + 2);
// HiTable.dat.damaged, then .damaged.1 up to this.
constexpr int kMaxAsideNumber = 99;
// A save takes milliseconds; a lock this old from a copy that still runs is a hung copy.
constexpr int kStaleLockMs = 10000;
constexpr int kTemporaryLetters = 6;
constexpr int kLockStepMs = 5;
constexpr int kEmptyLockMs = 500;

// The platform takes paths as the system's own file-name bytes (the ANSI code page on Windows,
// UTF-8 on Linux), which is what QFile::encodeName gives.
std::string ToPlatform(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

std::filesystem::path ToFsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Something of that name is there, be it a file, a folder or a dangling link.
bool Occupied(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

BestTimesTable Defaults() {
    BestTimesTable table;
    table.ResetTimes();
    return table;
}

// Only what a save of ours names and leaves behind when killed; a player's own copies
// (HiTable.dat.backup, .new, ...) are never touched.
void RemoveLeftovers(const QString& folder) {
    static const QRegularExpression leftover(
        QStringLiteral("^") + QRegularExpression::escape(QLatin1String(kTemporaryPrefix)) +
        QStringLiteral("[A-Za-z0-9]{%1}$").arg(kTemporaryLetters));
    const QDir dir(folder);
    const QStringList names = dir.entryList({QLatin1String(kTemporaryPrefix) + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QFileInfo info(dir.filePath(name));
        if (leftover.match(name).hasMatch() && info.isFile() && !info.isSymLink()) {
            QFile::remove(info.filePath());
        }
    }
}

// Renames the file to the first free HiTable.dat.damaged[.n] beside it; never replaces one.
Result<QString> MoveAside(const QString& path) {
    for (int n = 0; n <= kMaxAsideNumber; ++n) {
        QString aside = path + QStringLiteral(".damaged");
        if (n > 0) {
            aside += QLatin1Char('.') + QString::number(n);
        }
        if (Occupied(aside)) {
            continue;
        }
        QFile file(path);
        if (file.rename(aside)) {
            return aside;
        }
        return Failure{file.errorString().toStdString()};
    }
    return Failure{"every name for a kept copy is already taken"};
}

QString LockFailure(const QLockFile& lock, const QString& lockPath) {
    if (lock.error() == QLockFile::LockFailedError) {
        return QStringLiteral(
                   "another copy of Zaprion kept the best times locked for more than %1 "
                   "seconds (%2)")
            .arg(kLockWaitMs / 1000)
            .arg(Shown(lockPath));
    }
    // QLockFile keeps the system's reason to itself; making the same file brings it out.
    QFile probe(lockPath);
    QString reason;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        reason = probe.errorString();
    } else {
        if (probe.write("0\n", 2) != 2) {
            reason = probe.errorString();
        }
        probe.close();
        probe.remove();
    }
    if (reason.isEmpty()) {
        return QStringLiteral("the lock file %1 could not be made").arg(Shown(lockPath));
    }
    return QStringLiteral("the lock file %1 cannot be made: %2").arg(Shown(lockPath), reason);
}

// QLockFile's own wait doubles its sleep up to seconds, so a copy that saves often could
// keep another out for the whole wait; short steps take the lock as soon as it is free.
// A copy killed between making the lock file and writing its number into it leaves it empty,
// which QLockFile holds as live until it is old; a live copy fills it at once.
bool TakeLock(QLockFile& lock, const QString& lockPath) {
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || waited.hasExpired(kLockWaitMs)) {
            return false;
        }
        const QFileInfo info(lockPath);
        if (info.size() == 0 &&
            info.lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockMs) {
            lock.removeStaleLockFile();
            continue;
        }
        QThread::msleep(kLockStepMs);
    }
    return true;
}

bool SyncToDisk(QFile& file) {
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return fsync(file.handle()) == 0;
#endif
}

}  // namespace

BestTimesFile::BestTimesFile(BestTimesTable& table, Tell tell, Result<QString> folder)
    : table_(table), tell_(std::move(tell)), known_(Defaults()) {
    if (folder) {
        folder_ = *folder;
    } else {
        noFolder_ = QString::fromStdString(folder.reason());
    }
}

QString BestTimesFile::Path() const {
    return folder_.isEmpty() ? QString()
                             : QDir(folder_).filePath(QLatin1String(kBestTimesFileName));
}

BestTimesFile::Current BestTimesFile::ReadCurrent() const {
    const QString path = Path();
    // Folders, dangling links, hidden files and FIFOs do not count as a file to read.
    if (!FileExists(ToPlatform(path))) {
        return {State::Missing, {}, {}};
    }
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        return {State::Damaged, {}, QStringLiteral("it is not an ordinary file")};
    }
    // A file that may not be read is the player's business, not damage.
    if (!file.open(QIODevice::ReadOnly)) {
        return {State::Unreadable, {}, file.errorString()};
    }
    const QByteArray head = file.read(kMaxHead);
    if (file.error() != QFileDevice::NoError) {
        return {State::Unreadable, {}, file.errorString()};
    }
    auto decoded =
        DecodeTable(std::string_view(head.data(), static_cast<std::size_t>(head.size())));
    if (!decoded) {
        return {State::Damaged, {}, QString::fromStdString(decoded.reason())};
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
        const QString lockPath = Path() + QLatin1String(kLockSuffix);
        QLockFile lock(lockPath);
        lock.setStaleLockTime(kStaleLockMs);
        if (QFileInfo(folder_).isDir() && TakeLock(lock, lockPath)) {
            RemoveLeftovers(folder_);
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
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder_), error);
    if (error) {
        return failed(QStringLiteral("the folder %1 cannot be made: %2")
                          .arg(Shown(folder_), QString::fromStdString(error.message())));
    }
    const QString lockPath = Path() + QLatin1String(kLockSuffix);
    QLockFile lock(lockPath);
    lock.setStaleLockTime(kStaleLockMs);
    if (!TakeLock(lock, lockPath)) {
        return failed(LockFailure(lock, lockPath));
    }

    const Current current = ReadCurrent();
    switch (current.state) {
        case State::Table:
            current.table.StoreIn(base);
            known_ = base;
            break;
        case State::Missing:
            break;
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
        return failed(QString::fromStdString(written.reason()));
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
    const Result<QString> aside = MoveAside(path);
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
                       .arg(QString::fromStdString(aside.reason()));
        // That is the save failure, told already.
        saveFailureTold_ = true;
    }
    if (tell_) {
        tell_(message);
    }
    return static_cast<bool>(aside);
}

Result<void> BestTimesFile::WriteFile(const BestTimesTable& table) const {
    const std::string bytes = EncodeTable(table);
    const QString path = Path();
    QFile file;
    for (;;) {
        QString name = QLatin1String(kTemporaryPrefix);
        for (int i = 0; i < kTemporaryLetters; ++i) {
            static constexpr char kLetters[] =
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        }
        const QString temporary = QDir(folder_).filePath(name);
        if (Occupied(temporary)) {
            continue;
        }
        file.setFileName(temporary);
        // Unbuffered: a write that meets a full disk shows at once, and writing the rest
        // again brings out the system's reason.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            return Failure{file.errorString().toStdString()};
        }
        break;
    }
    const auto abandon = [&file](const QString& reason) {
        file.close();
        file.remove();
        return Failure{reason.toStdString()};
    };
    const char* data = bytes.data();
    auto left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            return abandon(file.errorString());
        }
        data += written;
        left -= written;
    }
    if (!SyncToDisk(file)) {
        return abandon(QString::fromStdString(std::generic_category().message(errno)));
    }
    // A file the player made read-only for others stays so.
    const QFileInfo old(path);
    if (old.isFile() && !old.isSymLink()) {
        file.setPermissions(old.permissions());
    }
    file.close();
    // Renaming replaces a link at that name rather than writing through it.
    std::error_code error;
    std::filesystem::rename(ToFsPath(file.fileName()), ToFsPath(path), error);
    if (error) {
        file.remove();
        return Failure{error.message()};
    }
    return {};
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
