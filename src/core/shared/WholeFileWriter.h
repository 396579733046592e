// SPDX-License-Identifier: MIT
// A file written piece by piece that appears at its name only once whole, so that a writer
// killed halfway leaves nothing a player sees. On Linux the pieces go to an unnamed file
// (O_TMPFILE) in the target's folder, given a name only when complete; where the file system
// has no unnamed files, and on Windows, to a hidden name beside the target (kExportInfix), locked
// (on Windows: held open) while its writer lives, which the next writer into that folder removes
// once its writer is gone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/shared/Result.h"

// ".<name>" + this + six letters: the names this writer makes, and the only ones it removes.
inline constexpr char kExportInfix[] = ".zaprion-export-";

// A name of that form beside `path` in `folder`, not yet taken as far as chance goes.
QString FreshExportName(const QString& folder, const QString& path);
// The names of that form in `folder`, and no others: what killed writers may have left.
QStringList ExportLeftoverNames(const QString& folder);

class WholeFileWriter {
public:
    // Refuses, leaving it as it is, a folder, FIFO, device or socket at `path`; a link there is
    // replaced, not written through, and a regular file's permissions are kept.
    explicit WholeFileWriter(QString path);
    // Discards what was written unless committed.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    Result<void> Open();
    // Buffered: a failure may show only at a later Write or at Commit.
    Result<void> Write(const QByteArray& bytes);
    // Writes the rest, syncs the file and puts it in place of the old one in one step.
    Result<void> Commit();

private:
    Result<void> Flush();
    Failure SystemFailure(Failure::Step step, int error) const;
    void Discard();

    QString path_;
    QString folder_;
    // The hidden name the file has, or is given at the end on Linux; empty while unnamed.
    QString named_;
    int fd_ = -1;
    // Windows: the file under its hidden name.
    std::unique_ptr<class QFile> file_;
    QByteArray buffer_;
};
