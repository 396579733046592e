// SPDX-License-Identifier: MIT
#include "core/besttimes/PendingTimes.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <system_error>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include "core/shared/FileSafety.h"

namespace {

// Far more times than a file left locked for years would gather.
constexpr qint64 kMaxPendingBytes = qint64(1) << 20;

}  // namespace

QByteArray PendingTimeLine(const PendingTime& entry) {
    return QByteArray::number(entry.time) + ' ' +
           QByteArray::fromStdString(entry.name).toPercentEncoding() + '\n';
}

std::optional<PendingTime> PendingTimeFromLine(const QByteArray& line) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    // An empty name leaves the line with its time alone.
    if (fields.size() > 2 || fields[0].isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const int time = fields[0].toInt(&ok);
    if (!ok || time < 0 || time > kMaxTicks) {
        return std::nullopt;
    }
    const QByteArray name = fields.size() == 2 ? fields[1] : QByteArray();
    return PendingTime{QByteArray::fromPercentEncoding(name).toStdString(),
                       static_cast<Ticks>(time)};
}

Result<void> KeepPendingTimes(const QString& path, const std::vector<PendingTime>& entries) {
    QByteArray bytes;
    for (const PendingTime& entry : entries) {
        bytes += PendingTimeLine(entry);
    }
    const FileKind kind = KindOf(path);
    if (kind != FileKind::Missing && kind != FileKind::Regular) {
        return Failure{Failure::Step::CheckKind, path, KindName(path)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        return Failure{Failure::Step::Write, path, file.errorString().toStdString()};
    }
    // A line cut short by a crash must not swallow the first time added after it.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n") {
        bytes.prepend('\n');
    }
    const qint64 before = file.size();
    if (file.write(bytes) != bytes.size()) {
        const Failure failure{Failure::Step::Write, path, file.errorString().toStdString()};
        // The times stay with the caller: none of them may be added twice by a part written.
        file.resize(before);
        return failure;
    }
#ifndef Q_OS_WIN
    if (fsync(file.handle()) != 0) {
        return Failure{Failure::Step::Write, path, std::generic_category().message(errno)};
    }
#endif
    return {};
}

Result<std::vector<PendingTime>> ReadPendingTimes(const QString& path) {
    bool missing = false;
    const Result<QByteArray> bytes = ReadHead(path, kMaxPendingBytes, &missing);
    if (!bytes) {
        if (missing) {
            return std::vector<PendingTime>{};
        }
        return bytes.Error();
    }
    std::vector<PendingTime> entries;
    for (const QByteArray& line : bytes->split('\n')) {
        if (auto entry = PendingTimeFromLine(line)) {
            entries.push_back(*entry);
        }
    }
    return entries;
}
