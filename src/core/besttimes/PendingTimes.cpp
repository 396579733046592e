// SPDX-License-Identifier: MIT
#include "core/besttimes/PendingTimes.h"

#include <QList>

#include "core/shared/FileSafety.h"

namespace {

// Far more times than a file left locked for years would gather.
constexpr qint64 kMaxPendingBytes = qint64(1) << 20;

}  // namespace

// The encoding turns a space in the name into %20, so the one plain space is the separator. An
// empty name leaves that space at the line's end, where the reader trims it.
QByteArray PendingTimeLine(const PendingTime& entry) {
    return QByteArray::number(entry.time) + ' ' +
           QByteArray::fromStdString(entry.name).toPercentEncoding() + '\n';
}

std::optional<PendingTime> PendingTimeFromLine(const QByteArray& line) {
    // Splitting an empty line still gives one empty field, so fields[0] exists.
    const QList<QByteArray> fields = line.trimmed().split(' ');
    // An empty name leaves the line with its time alone.
    if (fields.size() > 2 || fields[0].isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const int time = fields[0].toInt(&ok);
    // Checked as an int before the cast to 16 bits, where 40000 would turn into -25536.
    if (!ok || time < 0 || time > kMaxTicks) {
        return std::nullopt;
    }
    const QByteArray name = fields.size() == 2 ? fields[1] : QByteArray();
    return PendingTime{QByteArray::fromPercentEncoding(name).toStdString(),
                       static_cast<Ticks>(time)};
}

Result<void> KeepPendingTimes(const QString& path, const std::vector<PendingTime>& entries) {
    QByteArray lines;
    for (const PendingTime& entry : entries) {
        lines += PendingTimeLine(entry);
    }
    return AppendLines(path, std::move(lines));
}

Result<std::vector<PendingTime>> ReadPendingTimes(const QString& path) {
    const Result<QList<QByteArray>> lines = ReadLines(path, kMaxPendingBytes);
    if (!lines) {
        return lines.Error();
    }
    std::vector<PendingTime> entries;
    for (const QByteArray& line : *lines) {
        // A line that does not parse costs only itself: the others are kept, in the file's order
        // and with any duplicates.
        if (auto entry = PendingTimeFromLine(line)) {
            entries.push_back(*entry);
        }
    }
    return entries;
}
