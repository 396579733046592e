// SPDX-License-Identifier: MIT
// Windows: the pieces go to a hidden name beside the target, held open while the writer lives;
// an open file cannot be removed by another process there, which tells a live writer's file
// from a killed writer's leftover.
#include "core/shared/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <io.h>
#include <windows.h>

#include "core/shared/FileSafety.h"

namespace {

constexpr qsizetype kBufferBytes = 64 * 1024;

// Only names of this writer's making; one that another copy still writes cannot be removed.
void RemoveDeadLeftovers(const QString& folder) {
    for (const QString& path : ExportLeftoverNames(folder)) {
        if (KindOf(path) == FileKind::Regular) {
            QFile::remove(path);
        }
    }
}

bool IsDiskFull(QFileDevice::FileError) {
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

}  // namespace

WholeFileWriter::WholeFileWriter(QString path) : path_(std::move(path)) {}

WholeFileWriter::~WholeFileWriter() {
    Discard();
}

Failure WholeFileWriter::SystemFailure(Failure::Step step, int) const {
    Failure failure{step, path_, file_ ? file_->errorString().toStdString() : std::string()};
    if (file_ && IsDiskFull(file_->error())) {
        failure.cause = Failure::Cause::DiskFull;
    }
    return failure;
}

void WholeFileWriter::Discard() {
    if (!file_) {
        return;
    }
    file_->close();
    QFile::remove(named_);
    named_.clear();
    file_.reset();
}

Result<void> WholeFileWriter::Open() {
    const FileKind kind = KindOf(path_);
    if (!RenamableOver(kind)) {
        return NotRegular(path_, kind);
    }
    folder_ = QFileInfo(path_).absolutePath();
    RemoveDeadLeftovers(folder_);
    for (;;) {
        named_ = FreshExportName(folder_, path_);
        file_ = std::make_unique<QFile>(named_);
        if (file_->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            break;
        }
        if (!QFileInfo::exists(named_)) {
            const Failure failure = SystemFailure(Failure::Step::Write, 0);
            file_.reset();
            named_.clear();
            return failure;
        }
    }
    buffer_.reserve(kBufferBytes + 1024);
    return {};
}

Result<void> WholeFileWriter::Write(const QByteArray& bytes) {
    buffer_ += bytes;
    return buffer_.size() >= kBufferBytes ? Flush() : Result<void>();
}

Result<void> WholeFileWriter::Flush() {
    if (!file_) {
        return Failure{Failure::Step::Write, path_, std::generic_category().message(EBADF)};
    }
    const bool written = file_->write(buffer_) == buffer_.size();
    buffer_.clear();
    if (!written) {
        return SystemFailure(Failure::Step::Write, 0);
    }
    return {};
}

Result<void> WholeFileWriter::Commit() {
    if (Result<void> flushed = Flush(); !flushed) {
        return flushed;
    }
    if (!file_->flush() ||
        !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file_->handle())))) {
        return SystemFailure(Failure::Step::Write, 0);
    }
    file_->close();
    // Replaces a link at that name rather than writing through it, in one step.
    if (!MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(named_).utf16()),
                     reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path_).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Failure failure{Failure::Step::Replace, path_,
                        qt_error_string(static_cast<int>(GetLastError())).toStdString()};
        QFile::remove(named_);
        named_.clear();
        file_.reset();
        return failure;
    }
    named_.clear();
    file_.reset();
    return {};
}
