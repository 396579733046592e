// SPDX-License-Identifier: MIT
#include "core/history/HistoryCsv.h"

#include <QDateTime>

#include "core/shared/FileSafety.h"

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
    QByteArray csv = CsvLine({"finished_utc", "outcome", "ticks", "time", "input", "timing",
                              "onset", "place", "reaction_us", "finished_local"});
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
        // The wall-clock time the game finished at, as it was recorded: a spreadsheet reads
        // it as a date and time.
        const QString local = QDateTime::fromMSecsSinceEpoch(game.finishedUtcMs, Qt::UTC)
                                  .addSecs(game.utcOffsetS)
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        csv += CsvLine({finished, OutcomeName(game.outcome), ticks, time, InputName(game.input),
                        TimingName(game.timing), OnsetName(game.onset), QString::number(game.place),
                        game.reactionUs ? QString::number(*game.reactionUs) : QString(), local});
    }
    return csv;
}

Result<void> ExportGamesCsv(const QString& path, const std::vector<GameRecord>& games) {
    return WriteWhole(path, GamesCsv(games));
}
