// SPDX-License-Identifier: MIT
#include "core/shared/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/shared/FileSafety.h"

namespace {

// Large enough that the system call costs nothing next to the rows, small enough to not count.
constexpr qsizetype kBufferBytes = 64 * 1024;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// What killed writers left in `folder`: only names of this writer's making, and only once no
// writer holds their lock (another copy of the game may be exporting into the same folder).
void RemoveDeadLeftovers(const QString& folder) {
    for (const QString& path : ExportLeftoverNames(folder)) {
        if (KindOf(path) != FileKind::Regular) {
            continue;
        }
        const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(Native(path).constData());
        }
        ::close(fd);
    }
}

}  // namespace

WholeFileWriter::WholeFileWriter(QString path) : path_(std::move(path)) {}

WholeFileWriter::~WholeFileWriter() {
    Discard();
}

Failure WholeFileWriter::SystemFailure(Failure::Step step, int error) const {
    Failure failure{step, path_, std::generic_category().message(error)};
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
        failure.cause = Failure::Cause::DiskFull;
    }
    return failure;
}

void WholeFileWriter::Discard() {
    if (fd_ < 0) {
        return;
    }
    if (!named_.isEmpty()) {
        ::unlink(Native(named_).constData());
        named_.clear();
    }
    ::close(fd_);
    fd_ = -1;
}

Result<void> WholeFileWriter::Open() {
    const FileKind kind = KindOf(path_);
    if (!RenamableOver(kind)) {
        return NotRegular(path_, kind);
    }
    folder_ = QFileInfo(path_).absolutePath();
    RemoveDeadLeftovers(folder_);
#ifdef O_TMPFILE
    fd_ = ::open(Native(folder_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        // Locked from the start, so that its name, once it has one, is never taken for a
        // leftover while this writer lives.
        ::flock(fd_, LOCK_EX);
    }
#endif
    while (fd_ < 0) {
        named_ = FreshExportName(folder_, path_);
        // O_EXCL never opens what is already there, be it a link or a FIFO.
        fd_ = ::open(Native(named_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            const int error = errno;
            named_.clear();
            if (error == EEXIST) {
                continue;
            }
            return SystemFailure(Failure::Step::Write, error);
        }
        ::flock(fd_, LOCK_EX);
        // Another writer's clean-up may have taken the name before the lock.
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || st.st_nlink == 0) {
            ::close(fd_);
            fd_ = -1;
            named_.clear();
        }
    }
    // A file the player made read-only stays so.
    struct stat old {};
    if (kind == FileKind::Regular && ::stat(Native(path_).constData(), &old) == 0) {
        ::fchmod(fd_, old.st_mode & 07777);
    }
    buffer_.reserve(kBufferBytes + 1024);
    return {};
}

Result<void> WholeFileWriter::Write(const QByteArray& bytes) {
    buffer_ += bytes;
    return buffer_.size() >= kBufferBytes ? Flush() : Result<void>();
}

Result<void> WholeFileWriter::Flush() {
    if (fd_ < 0) {
        return Failure{Failure::Step::Write, path_, std::generic_category().message(EBADF)};
    }
    const char* data = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // Zero bytes written and no error: writing again brings out the reason.
            const int error = written < 0 ? errno : ENOSPC;
            buffer_.clear();
            return SystemFailure(Failure::Step::Write, error);
        }
        data += written;
        left -= written;
    }
    buffer_.clear();
    return {};
}

Result<void> WholeFileWriter::Commit() {
    if (Result<void> flushed = Flush(); !flushed) {
        return flushed;
    }
    if (::fdatasync(fd_) != 0) {
        return SystemFailure(Failure::Step::Write, errno);
    }
    while (named_.isEmpty()) {
        const QString name = FreshExportName(folder_, path_);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Native(name).constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            named_ = name;
            break;
        }
        int error = errno;
        if (error == EEXIST) {
            continue;
        }
        // No /proc: the same by the descriptor itself, which needs a privilege.
        if (::linkat(fd_, "", AT_FDCWD, Native(name).constData(), AT_EMPTY_PATH) == 0) {
            named_ = name;
            break;
        }
        error = errno == EEXIST ? error : errno;
        return SystemFailure(Failure::Step::Replace, error);
    }
    // Renaming replaces a link at that name rather than writing through it.
    if (::rename(Native(named_).constData(), Native(path_).constData()) != 0) {
        return SystemFailure(Failure::Step::Replace, errno);
    }
    named_.clear();
    ::close(fd_);
    fd_ = -1;
    // The rename itself survives a power cut once the folder is synced.
    const int folder = ::open(Native(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}
