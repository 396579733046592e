// SPDX-License-Identifier: MIT
// One way to keep a file of the player's: a lock with a bounded wait, a whole-file write that
// replaces the old file atomically and durably, a damaged file kept aside under a free name,
// and retrying until a deadline. Nothing here blocks without bound or writes through a link.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QLockFile>
#include <QString>

#include <functional>

#include "core/shared/Result.h"

// How long a change waits for another copy of the game to finish its own.
inline constexpr int kLockWaitMs = 2000;
// A change takes milliseconds; a lock this old from a copy that still runs is a hung copy.
inline constexpr int kStaleLockMs = 10000;
// X.damaged, then X.damaged.1 up to this.
inline constexpr int kMaxAsideNumber = 99;
// Beside the file; QLockFile's, so a lock left by a killed copy is taken over.
inline constexpr char kLockSuffix[] = ".lock";
// A write makes ".<name>" + this + six letters beside the file, then renames it over the file.
inline constexpr char kTemporaryInfix[] = ".zaprion-tmp-";

// What `path` stands for (see FileKind).
FileKind KindOf(const QString& path);
// The failure of finding `found` where a regular file should be.
Failure NotRegular(const QString& path, FileKind found);
// Whether a whole new file may be renamed into the place of what stands at a name: nothing, a
// regular file, or a link, which the rename replaces without following it.
bool RenamableOver(FileKind kind);

// An exclusive lock on `path` + kLockSuffix, held until destroyed.
class FileLock {
public:
    explicit FileLock(const QString& path);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits up to `waitMs` for another holder to let go. Fails at once when the lock file
    // cannot be made or is not a regular file (it would never be ours, and a FIFO there
    // would block whoever opens it).
    Result<void> Take(int waitMs = kLockWaitMs);
    QString LockPath() const { return lockPath_; }

private:
    Failure Why() const;

    QString lockPath_;
    QLockFile lock_;
};

// The first `maxBytes` of a regular file (a link is followed to it). Opened without blocking,
// so a FIFO or a device at the name is refused, never waited on. Missing: Step::Read with
// `missing` set true.
Result<QByteArray> ReadHead(const QString& path, qint64 maxBytes, bool* missing = nullptr);

// The lines of the first `maxBytes` of a file, read as ReadHead does; none when it is missing.
Result<QList<QByteArray>> ReadLines(const QString& path, qint64 maxBytes);

// Adds `lines` (each ending in '\n') to the end of a regular file, made when missing, and
// syncs it. A last line cut short by a crash is ended first, so that it cannot swallow the
// first line added; a write that fails part way is taken back, so that no line is there twice
// once the caller tries again. Anything but a regular file at `path` is refused.
Result<void> AppendLines(const QString& path, QByteArray lines);

// Replaces `path` with `bytes` as one step: the bytes go to a temporary file beside it, which
// is synced and renamed over the old one, and the folder is synced. A link at `path` is
// replaced, not written through; a regular file's permissions are kept. Refuses, leaving it
// as it is, a folder, FIFO, device or socket at `path`.
Result<void> WriteWhole(const QString& path, const QByteArray& bytes);

// Makes `folder` and any missing parents.
Result<void> MakeFolder(const QString& folder);

// Whether `name` ends in exactly `letters` ASCII letters and digits, the random tail of the
// names the writers give their temporary files. A plain check, not a regular expression: the
// writers run on worker threads, and under mingw a thread that matched a regular expression
// (Qt's per-thread PCRE2 stack) can crash as it ends, which hangs the program at its exit.
bool EndsInRandomLetters(QStringView name, int letters);

// Whether there are temporary files of `path` that a killed WriteWhole may have left, or that
// another process's write has in progress.
bool HasLeftovers(const QString& path);

// Removes the temporary files a killed WriteWhole of `path` left; nothing else. Call it only
// while holding the file's lock, or another process's write in progress is taken for one.
void RemoveLeftovers(const QString& path);

// Renames `path` to the first free `path`.damaged[.n]; never replaces anything. Gives the new
// name.
Result<QString> KeepAside(const QString& path);

// Calls `attempt` until it succeeds, `worthRetrying` says no to its failure, or `waitMs` have
// passed; between attempts sleeps `stepMs`. Gives the last attempt's result.
Result<void> RetryUntil(int waitMs, const std::function<Result<void>()>& attempt,
                        const std::function<bool(const Failure&)>& worthRetrying, int stepMs = 5);
