// SPDX-License-Identifier: MIT
#include "core/shared/FileSafety.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int kTemporaryLetters = 6;
constexpr int kLockStepMs = 5;
// A copy killed between making the lock file and writing its number into it leaves it empty,
// which QLockFile holds as live until it is old; a live copy fills it at once.
constexpr int kEmptyLockMs = 500;

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

std::filesystem::path ToFsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

#ifndef Q_OS_WIN
FileKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Directory;
    }
    if (S_ISLNK(mode)) {
        return FileKind::SymLink;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::Fifo;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return S_ISCHR(mode) || S_ISBLK(mode) ? FileKind::Device : FileKind::Other;
}
#endif

// Syncing the folder makes the rename itself survive a power cut. Where the system cannot
// sync a folder (Windows), the rename is as durable as it gets.
void SyncFolder(const QString& folder) {
#ifndef Q_OS_WIN
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

bool SyncToDisk(QFile& file) {
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QString TemporaryPrefix(const QString& path) {
    return QLatin1Char('.') + QFileInfo(path).fileName() + QLatin1String(kTemporaryInfix);
}

}  // namespace

FileKind KindOf(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.isSymLink()) {
        return FileKind::SymLink;
    }
    if (!info.exists()) {
        return FileKind::Missing;
    }
    return info.isDir() ? FileKind::Directory : info.isFile() ? FileKind::Regular : FileKind::Other;
#else
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return FileKind::Missing;
    }
    return KindOfMode(st.st_mode);
#endif
}

Failure NotRegular(const QString& path, FileKind found) {
    Failure failure{Failure::Step::CheckKind, path, {}};
    failure.found = found;
    return failure;
}

bool RenamableOver(FileKind kind) {
    return kind == FileKind::Missing || kind == FileKind::Regular || kind == FileKind::SymLink;
}

FileLock::FileLock(const QString& path)
    : lockPath_(path + QLatin1String(kLockSuffix)), lock_(lockPath_) {
    lock_.setStaleLockTime(kStaleLockMs);
}

// QLockFile's own wait doubles its sleep up to seconds, so a copy that saves often could keep
// another out for the whole wait; short steps take the lock as soon as it is free.
Result<void> FileLock::Take(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // QLockFile reads a lock file it finds; a FIFO there would block it for good.
        const FileKind kind = KindOf(lockPath_);
        if (kind != FileKind::Missing && kind != FileKind::Regular) {
            return NotRegular(lockPath_, kind);
        }
        if (lock_.tryLock(0)) {
            return {};
        }
        if (lock_.error() != QLockFile::LockFailedError) {
            return Why();
        }
        if (deadline.hasExpired()) {
            return Failure{Failure::Step::WaitForLock, lockPath_, {}};
        }
        const QFileInfo info(lockPath_);
        if (info.size() == 0 &&
            info.lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockMs) {
            lock_.removeStaleLockFile();
            continue;
        }
        QThread::msleep(kLockStepMs);
    }
}

Failure FileLock::Why() const {
    // QLockFile keeps the system's reason to itself; making the same file brings it out.
    QFile probe(lockPath_);
    std::string reason;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        reason = probe.errorString().toStdString();
    } else {
        if (probe.write("0\n", 2) != 2) {
            reason = probe.errorString().toStdString();
        }
        probe.close();
        probe.remove();
    }
    return Failure{Failure::Step::Lock, lockPath_, reason};
}

Result<QByteArray> ReadHead(const QString& path, qint64 maxBytes, bool* missing) {
    if (missing != nullptr) {
        *missing = false;
    }
    QFile file;
#ifdef Q_OS_WIN
    if (!QFileInfo::exists(path)) {
        if (missing != nullptr) {
            *missing = true;
        }
        return Failure{Failure::Step::Read, path, SystemReason(ENOENT)};
    }
    if (!QFileInfo(path).isFile()) {
        return NotRegular(path, QFileInfo(path).isDir() ? FileKind::Directory : FileKind::Other);
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure{Failure::Step::Read, path, file.errorString().toStdString()};
    }
#else
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (missing != nullptr) {
            // A folder on the way that is a file: the file is not there either.
            *missing = error == ENOENT || error == ENOTDIR;
        }
        return Failure{Failure::Step::Read, path, SystemReason(error)};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotRegular(path, KindOfMode(st.st_mode));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure{Failure::Step::Read, path, file.errorString().toStdString()};
    }
#endif
    QByteArray head = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError) {
        return Failure{Failure::Step::Read, path, file.errorString().toStdString()};
    }
    return head;
}

Result<QList<QByteArray>> ReadLines(const QString& path, qint64 maxBytes) {
    bool missing = false;
    const Result<QByteArray> bytes = ReadHead(path, maxBytes, &missing);
    if (!bytes) {
        if (missing) {
            return QList<QByteArray>{};
        }
        return bytes.Error();
    }
    return bytes->split('\n');
}

Result<void> AppendLines(const QString& path, QByteArray lines) {
    const FileKind kind = KindOf(path);
    if (kind != FileKind::Missing && kind != FileKind::Regular) {
        return NotRegular(path, kind);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        return Failure{Failure::Step::Write, path, file.errorString().toStdString()};
    }
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n") {
        lines.prepend('\n');
    }
    const qint64 before = file.size();
    if (file.write(lines) != lines.size()) {
        const Failure failure{Failure::Step::Write, path, file.errorString().toStdString()};
        file.resize(before);
        return failure;
    }
    if (!SyncToDisk(file)) {
        return Failure{Failure::Step::Write, path, std::generic_category().message(errno)};
    }
    return {};
}

// Not QSaveFile: it writes through a link at the name into the file it points to, and
// refuses a target the player made read-only, which this replaces keeping its permissions.
Result<void> WriteWhole(const QString& path, const QByteArray& bytes) {
    const FileKind kind = KindOf(path);
    if (!RenamableOver(kind)) {
        return NotRegular(path, kind);
    }
    const QString folder = QFileInfo(path).absolutePath();
    QFile file;
    for (;;) {
        QString name = TemporaryPrefix(path);
        for (int i = 0; i < kTemporaryLetters; ++i) {
            static constexpr char kLetters[] =
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        }
        const QString temporary = QDir(folder).filePath(name);
        if (KindOf(temporary) != FileKind::Missing) {
            continue;
        }
        file.setFileName(temporary);
        // NewOnly never opens what is already there, be it a link or a FIFO. Unbuffered: a
        // write that meets a full disk shows at once, and writing the rest again brings out
        // the system's reason.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (file.error() != QFileDevice::OpenError || KindOf(temporary) == FileKind::Missing) {
                return Failure{Failure::Step::Write, path, file.errorString().toStdString()};
            }
            continue;  // another writer took the name in between
        }
        break;
    }
    const auto abandon = [&file, &path](Failure::Step step, std::string reason) {
        file.close();
        file.remove();
        return Failure{step, path, std::move(reason)};
    };
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            return abandon(Failure::Step::Write, file.errorString().toStdString());
        }
        data += written;
        left -= written;
    }
    if (!SyncToDisk(file)) {
        return abandon(Failure::Step::Write, SystemReason(errno));
    }
    // A file the player made read-only stays so. The *User bits are what this process may do,
    // and setting them would give the owner write access whenever root saves.
    if (kind == FileKind::Regular) {
        file.setPermissions(QFileInfo(path).permissions() &
                            ~QFileDevice::Permissions(QFileDevice::ReadUser |
                                                      QFileDevice::WriteUser |
                                                      QFileDevice::ExeUser));
    }
    file.close();
    // Renaming replaces a link at that name rather than writing through it.
    std::error_code error;
    std::filesystem::rename(ToFsPath(file.fileName()), ToFsPath(path), error);
    if (error) {
        file.remove();
        return Failure{Failure::Step::Replace, path, error.message()};
    }
    SyncFolder(folder);
    return {};
}

Result<void> MakeFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder), error);
    if (error) {
        return Failure{Failure::Step::CreateFolder, folder, error.message()};
    }
    return {};
}

namespace {

// Only what a write of ours names and leaves behind when killed; a player's own copies
// (HiTable.dat.backup, .new, ...) never count. The folder is listed whole: Qt's name filters
// are regular expressions.
QStringList Leftovers(const QString& path) {
    const QString prefix = TemporaryPrefix(path);
    const QDir dir(QFileInfo(path).absolutePath());
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString leftoverPath = dir.filePath(name);
        if (name.size() == prefix.size() + kTemporaryLetters && name.startsWith(prefix) &&
            EndsInRandomLetters(name, kTemporaryLetters) &&
            KindOf(leftoverPath) == FileKind::Regular) {
            paths << leftoverPath;
        }
    }
    return paths;
}

}  // namespace

bool EndsInRandomLetters(QStringView name, int letters) {
    if (name.size() < letters) {
        return false;
    }
    const QStringView tail = name.right(letters);
    return std::all_of(tail.begin(), tail.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    });
}

bool HasLeftovers(const QString& path) {
    return !Leftovers(path).isEmpty();
}

void RemoveLeftovers(const QString& path) {
    for (const QString& leftover : Leftovers(path)) {
        QFile::remove(leftover);
    }
}

Result<QString> KeepAside(const QString& path) {
    for (int n = 0; n <= kMaxAsideNumber; ++n) {
        QString aside = path + QStringLiteral(".damaged");
        if (n > 0) {
            aside += QLatin1Char('.') + QString::number(n);
        }
        if (KindOf(aside) != FileKind::Missing) {
            continue;
        }
        QFile file(path);
        if (file.rename(aside)) {
            return aside;
        }
        return Failure{Failure::Step::KeepAside, path, file.errorString().toStdString()};
    }
    Failure taken{Failure::Step::KeepAside, path, {}};
    taken.cause = Failure::Cause::AllNamesTaken;
    return taken;
}

Result<void> RetryUntil(int waitMs, const std::function<Result<void>()>& attempt,
                        const std::function<bool(const Failure&)>& worthRetrying, int stepMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        Result<void> result = attempt();
        if (result || !worthRetrying(result.Error()) || deadline.hasExpired()) {
            return result;
        }
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(stepMs, deadline.remainingTime())));
    }
}
