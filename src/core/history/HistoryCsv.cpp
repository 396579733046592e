// SPDX-License-Identifier: MIT
#include "core/history/HistoryCsv.h"

#include <QDateTime>

#include <iterator>

#include "core/history/HistoryStore.h"
#include "core/shared/WholeFileWriter.h"

namespace {

// Games between two progress reports and two looks at the cancel flag.
constexpr qint64 kProgressEvery = 4096;

// One column of the file: its header and its field for a game, in the file's order.
struct CsvColumn {
    const char* header;
    QString (*field)(const GameRecord& game);
};

// Table order is column order: GamesCsvHeader() and GameCsvLine() both walk it, so a column added,
// moved or removed here changes the header and every row together.
const CsvColumn kColumns[] = {
    {"finished_utc",
     [](const GameRecord& game) {
         return QDateTime::fromMSecsSinceEpoch(game.finishedUtcMs, Qt::UTC)
             .toString(Qt::ISODateWithMs);
     }},
    {"outcome", [](const GameRecord& game) { return OutcomeName(game.outcome); }},
    {"ticks",
     [](const GameRecord& game) { return game.ticks ? QString::number(*game.ticks) : QString(); }},
    {"time",
     [](const GameRecord& game) {
         return game.ticks ? QString::fromStdString(FormatTime(*game.ticks)) : QString();
     }},
    {"input", [](const GameRecord& game) { return InputName(game.input); }},
    {"timing", [](const GameRecord& game) { return TimingName(game.timing); }},
    {"onset", [](const GameRecord& game) { return OnsetName(game.onset); }},
    {"place", [](const GameRecord& game) { return QString::number(game.place); }},
    {"reaction_us",
     [](const GameRecord& game) {
         return game.reactionUs ? QString::number(*game.reactionUs) : QString();
     }},
    // The wall-clock time it finished at, as recorded, in a form spreadsheets read as a date and
    // time.
    {"finished_local",
     [](const GameRecord& game) {
         // The recorded offset is added to the UTC moment and the sum printed as UTC, so the
         // machine's own zone plays no part. A game finished at 23:30 UTC with an offset of 3600
         // shows 00:30:00 of the next day.
         return QDateTime::fromMSecsSinceEpoch(game.finishedUtcMs, Qt::UTC)
             .addSecs(game.utcOffsetS)
             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
     }},
};

}  // namespace

QByteArray CsvField(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') ||
        bytes.contains('\n')) {
        // Inner quotes are doubled before the outer pair goes on; the other way round would double
        // the outer pair too. The field a"b becomes "a""b".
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

QByteArray GamesCsvHeader() {
    QStringList headers;
    for (const CsvColumn& column : kColumns) {
        headers << QLatin1String(column.header);
    }
    return CsvLine(headers);
}

QByteArray GameCsvLine(const GameRecord& game) {
    QStringList fields;
    fields.reserve(std::size(kColumns));
    for (const CsvColumn& column : kColumns) {
        fields << column.field(game);
    }
    return CsvLine(fields);
}

QByteArray GamesCsv(const std::vector<GameRecord>& games) {
    QByteArray csv = GamesCsvHeader();
    // 64 bytes a row is only a guess to save reallocations; longer rows still fit, as the array
    // grows.
    csv.reserve(csv.size() + static_cast<qsizetype>(games.size()) * 64);
    for (const GameRecord& game : games) {
        csv += GameCsvLine(game);
    }
    return csv;
}

Result<void> ExportGamesCsv(const QString& path, const std::vector<GameRecord>& games) {
    WholeFileWriter file(path);
    if (Result<void> opened = file.Open(); !opened) {
        return opened;
    }
    if (Result<void> written = file.Write(GamesCsv(games)); !written) {
        return written;
    }
    return file.Commit();
}

// Rows go to the writer as the store hands them over. Only Commit() puts the file at `path`, so
// each earlier return leaves what was there.
Result<ExportEnd> ExportHistoryCsv(HistoryStore& store, const QString& path,
                                   const std::atomic<bool>& cancel,
                                   const std::function<void(qint64 done, qint64 total)>& progress) {
    WholeFileWriter file(path);
    if (Result<void> opened = file.Open(); !opened) {
        return opened.Error();
    }
    Result<void> written = file.Write(GamesCsvHeader());
    qint64 total = 0;
    qint64 done = 0;
    bool cancelled = false;
    const Result<void> read = store.ForEachGame(
        [&](const GameRecord& game) {
            // After a failed write nothing more is written, which keeps the first error for the
            // check after the walk.
            if (written) {
                written = file.Write(GameCsvLine(game));
            }
            if (++done % kProgressEvery == 0) {
                cancelled = cancel.load();
                if (progress) {
                    progress(done, total);
                }
            }
            // False asks the store to end the walk, after a failed write or a cancel seen at the
            // last look.
            return written && !cancelled;
        },
        [&](qint64 count) {
            total = count;
            if (progress) {
                progress(0, total);
            }
        });
    // The unfinished file goes with `file`: nothing of it was ever at the name.
    if (cancelled || cancel.load()) {
        // Tested before the errors, so a walk cut short by the user is not told as a failure. The
        // second load catches a cancel raised since the last look, which a history under 4096
        // games never reaches.
        return ExportEnd::Cancelled;
    }
    if (!read) {
        return read.Error();
    }
    // A walk ended by a failed write need not count as a failed read, so the write has its own
    // check.
    if (!written) {
        return written.Error();
    }
    if (Result<void> committed = file.Commit(); !committed) {
        return committed.Error();
    }
    // The last report follows the commit and fills the gap after the last multiple of 4096: 5000
    // games report 0, 4096, then 5000.
    if (progress) {
        progress(done, total);
    }
    return ExportEnd::Written;
}
