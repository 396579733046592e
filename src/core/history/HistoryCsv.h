// SPDX-License-Identifier: MIT
// The history as CSV: RFC 4180 (comma-separated, CR LF line ends, quoted where needed),
// UTF-8 without a byte-order mark, with a header row.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

#include "core/history/GameRecord.h"
#include "core/shared/Result.h"

class HistoryStore;

// Quoted, with its quotes doubled, when it holds a comma, a quote, CR or LF.
QByteArray CsvField(const QString& text);
// The fields joined by commas, ended by CR LF.
QByteArray CsvLine(const QStringList& fields);

// Header: finished_utc,outcome,ticks,time,input,timing,onset,place,reaction_us,finished_local.
// One line per game; finished_utc in ISO 8601 UTC with milliseconds, time as m:ss.hh, and a
// foul's ticks and time empty; reaction_us the measured reaction, empty where none was kept;
// finished_local the local time it finished, YYYY-MM-DD HH:MM:SS.
QByteArray GamesCsvHeader();
QByteArray GameCsvLine(const GameRecord& game);
// The header and one line per game in the order given.
QByteArray GamesCsv(const std::vector<GameRecord>& games);

// Writes GamesCsv(games) to `path` through WholeFileWriter: a file already there is replaced
// only once the new one has been written whole and synced; a link is replaced, not written
// through; something that is not a regular file (a FIFO, a device, a folder) is refused and
// left as it is.
Result<void> ExportGamesCsv(const QString& path, const std::vector<GameRecord>& games);

enum class ExportEnd { Written, Cancelled };

// The same for every game `store` holds, oldest first, one row at a time, so that memory stays
// the same whatever the history's size. `progress` hears how many games are written of how
// many, now and then; once `cancel` turns true the export stops and leaves no file behind.
Result<ExportEnd> ExportHistoryCsv(HistoryStore& store, const QString& path,
                                   const std::atomic<bool>& cancel,
                                   const std::function<void(qint64 done, qint64 total)>& progress);
