// SPDX-License-Identifier: MIT
#include "core/history/HistoryCsv.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

QByteArray CsvField(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') ||
        bytes.contains('\n')) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}

QByteArray CsvLine(const QStringList& fields) {
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += CsvField(fields[i]);
    }
    line += "\r\n";
    return line;
}

QByteArray GamesCsv(const std::vector<GameRecord>& games) {
    QByteArray csv =
        CsvLine({"finished_utc", "outcome", "ticks", "time", "input", "timing", "onset", "place"});
    csv.reserve(csv.size() + static_cast<qsizetype>(games.size()) * 64);
    for (const GameRecord& game : games) {
        const QString finished =
            QDateTime::fromMSecsSinceEpoch(game.finishedUtcMs, Qt::UTC).toString(Qt::ISODateWithMs);
        QString ticks;
        QString time;
        if (game.ticks) {
            ticks = QString::number(*game.ticks);
            time = QString::fromStdString(FormatTime(*game.ticks));
        }
        csv +=
            CsvLine({finished, OutcomeName(game.outcome), ticks, time, InputName(game.input),
                     TimingName(game.timing), OnsetName(game.onset), QString::number(game.place)});
    }
    return csv;
}

Result<void> ExportGamesCsv(const QString& path, const std::vector<GameRecord>& games) {
    // QSaveFile would put a regular file in the place of a FIFO or a device node.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        return Failure{Failure::Step::CheckKind, path,
                       target.isDir() ? "a folder" : "not a regular file"};
    }
    const QByteArray bytes = GamesCsv(games);
    QSaveFile file(path);
    // Unbuffered: a write that fails (a full disk) fails here with the system's reason; a
    // buffered one would fail only inside commit(), which does not report it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return Failure{Failure::Step::Write, path, file.errorString().toStdString()};
    }
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return Failure{Failure::Step::Write, path, reason.toStdString()};
        }
        data += written;
        left -= written;
    }
    if (!file.commit()) {
        return Failure{Failure::Step::Replace, path, file.errorString().toStdString()};
    }
    return {};
}
