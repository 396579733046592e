// SPDX-License-Identifier: MIT
// Games that could not be written to the history when the program ended, kept beside it in
// history.sqlite.pending, plain text, one game a line, until the next start adds them:
//   <finished_utc ms> <outcome> <ticks, or - for a foul> <input> <timing> <place> <onset>
//   <reaction us, or - when not measured> <UTC offset s>
// in the words the database uses. Lines of the earlier form end after the onset: their games
// have no measured reaction and count in this zone's local time.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "core/history/GameRecord.h"
#include "core/shared/Result.h"

inline constexpr char kPendingSuffix[] = ".pending";

QByteArray PendingLine(const GameRecord& game);
// Nothing for a line this version cannot read (cut short by a crash, or a later version's).
std::optional<GameRecord> GameFromPendingLine(const QByteArray& line);

// Adds the games to the end of the file, making it when missing, and flushes it to the disk.
Result<void> KeepPending(const QString& path, const std::vector<GameRecord>& games);
// Every game the file holds that this version can read; none when there is no file.
Result<std::vector<GameRecord>> ReadPending(const QString& path);
