// SPDX-License-Identifier: MIT
#include "core/history/HistoryReader.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include "core/history/GamesTally.h"
#include "core/history/HistorySchema.h"
#include "core/history/HistorySql.h"

namespace {

// A NULL has to be caught first, because toInt() turns it into 0 and a foul would then read as a
// stop of 0 ticks.
std::optional<Ticks> OptionalTicks(const QVariant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return static_cast<Ticks>(value.toInt());
}

// The row's columns in GameColumns order; nothing for words this version does not know.
std::optional<StoredGame> GameFrom(const QSqlQuery& query) {
    const auto outcome = OutcomeFromName(query.value(2).toString());
    const auto input = InputFromName(query.value(4).toString());
    const auto timing = TimingFromName(query.value(5).toString());
    const auto onset = OnsetFromName(query.value(7).toString());
    // All four words must be known before any is dereferenced below; one unknown word drops the
    // whole row, and both callers pass over it.
    if (!outcome || !input || !timing || !onset) {
        return std::nullopt;
    }
    StoredGame stored;
    stored.id = query.value(0).toLongLong();
    stored.game.finishedUtcMs = query.value(1).toLongLong();
    stored.game.outcome = *outcome;
    stored.game.ticks = OptionalTicks(query.value(3));
    stored.game.input = *input;
    stored.game.timing = *timing;
    stored.game.place = query.value(6).toInt();
    stored.game.onset = *onset;
    // Tested for NULL because toLongLong() would give 0, which could not be told from a measured
    // reaction of 0 microseconds.
    if (!query.value(8).isNull()) {
        stored.game.reactionUs = query.value(8).toLongLong();
    }
    stored.game.utcOffsetS = query.value(9).toInt();
    return stored;
}

}  // namespace

// The version stays fixed for the reader's life, and every query takes its row filter and
// version-dependent columns from it.
HistoryReader::HistoryReader(const QSqlDatabase& db, const QString& path, int version)
    : db_(db), path_(path), version_(version) {}

Failure HistoryReader::Failed(const QSqlError& error) const {
    return SqlFailure(Failure::Step::Read, path_, error, db_);
}

// For SQLite's direct calls, whose errors arrive as plain text and not as a QSqlError.
Failure HistoryReader::Failed(const QString& reason) const {
    return SqlFailure(Failure::Step::Read, path_, reason);
}

// Feeds the tally row by row, so a failure midway leaves it partly filled; callers must then drop
// it and not call Finish().
Result<void> HistoryReader::Walk(GamesTally& tally) {
    // One snapshot of the file, whatever another copy of the game appends meanwhile.
    SqlTransaction transaction(db_, "BEGIN");
    if (!transaction.Begun()) {
        return Failed(transaction.Error());
    }
    // Plain numbers in each column, so that a row costs no words to compare; the order of
    // finish comes from its index, and ties from the ids it holds.
    const QString sql =
        QStringLiteral(
            "SELECT %1, finished_utc, outcome = '%2', ticks, %3, CASE input WHEN '%4' THEN 0 "
            "WHEN '%5' THEN 1 ELSE 2 END, %6 FROM games ORDER BY finished_utc, id")
            .arg(ReadableRows(version_), OutcomeName(GameOutcome::Stop), ReactionColumn(version_),
                 InputName(PressInput::Mouse), InputName(PressInput::Space),
                 OffsetColumn(version_));
    // Both ways of reading below end here, so they must pass the columns in the same order. A
    // foul's NULL ticks arrive as 0, which does no harm because ticks are used only when `stop` is
    // set.
    const auto take = [&tally](bool readable, qint64 finished, bool stop, qint64 ticks,
                               std::optional<qint64> reaction, int input, qint64 offset) {
        // Readability is a selected column here, not a WHERE clause as in the other reads, so that
        // the rows left out can be counted in the same walk.
        if (!readable) {
            tally.LeftOut();
            return;
        }
        TalliedGame game;
        game.finishedUtcMs = finished;
        if (stop) {
            game.ticks = static_cast<Ticks>(ticks);
            game.reactionUs = reaction;
        }
        // The cast relies on the numbers in the query's CASE (0 mouse, 1 space, 2 otherwise) being
        // the enumerators' own values; reordering PressInput means changing the SQL too.
        game.input = static_cast<PressInput>(input);
        game.utcOffsetS = static_cast<int>(offset);
        tally.Add(game);
    };
#ifdef ZAPRION_SQLITE_DIRECT
    // A hundred thousand rows: SQLite's own calls cost a tenth of Qt's values for each.
    if (sqlite3* handle = SqliteHandle(db_)) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, utf8.constData(), static_cast<int>(utf8.size()), &statement,
                               nullptr) != SQLITE_OK) {
            // A failed prepare leaves the statement null, so there is nothing to finalize on this
            // path.
            return Failed(QString::fromUtf8(sqlite3_errmsg(handle)));
        }
        int step = SQLITE_ROW;
        // The loop ends on any code but SQLITE_ROW, so the last code is kept: SQLITE_DONE means
        // every row was read, anything else that the walk broke off.
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            take(sqlite3_column_int(statement, 0) != 0, sqlite3_column_int64(statement, 1),
                 sqlite3_column_int(statement, 2) != 0, sqlite3_column_int64(statement, 3),
                 sqlite3_column_type(statement, 4) == SQLITE_NULL
                     ? std::nullopt
                     : std::optional<qint64>(sqlite3_column_int64(statement, 4)),
                 sqlite3_column_int(statement, 5), sqlite3_column_int64(statement, 6));
        }
        // Finalized before the code is looked at, so the statement is released on the failing path
        // as well.
        sqlite3_finalize(statement);
        if (step != SQLITE_DONE) {
            return Failed(QString::fromUtf8(sqlite3_errstr(step)));
        }
        if (!transaction.Commit()) {
            return Failed(transaction.Error());
        }
        return {};
    }
#endif
    // Reached when the direct calls are not built in or no handle is to be had; the same SQL goes
    // through Qt.
    SqlStatement rows(db_, sql);
    if (!rows.Run()) {
        return Failed(rows.Error());
    }
    while (rows.Query().next()) {
        const QSqlQuery& row = rows.Query();
        take(
            row.value(0).toBool(), row.value(1).toLongLong(), row.value(2).toBool(),
            row.value(3).toLongLong(),
            row.value(4).isNull() ? std::nullopt : std::optional<qint64>(row.value(4).toLongLong()),
            row.value(5).toInt(), row.value(6).toLongLong());
    }
    // next() returns false both after the last row and on an error; only the error tells a full
    // walk from a broken one.
    if (rows.Error().isValid()) {
        return Failed(rows.Error());
    }
    if (!transaction.Commit()) {
        return Failed(transaction.Error());
    }
    return {};
}

// Today's range and the zone for the local days both come from the one `now`, so they cannot
// disagree.
Result<HistoryAggregates> HistoryReader::Snapshot(const QDateTime& now) {
    GamesTally tally(DayOf(now), now.timeZone());
    if (Result<void> walked = Walk(tally); !walked) {
        return walked.Error();
    }
    return tally.Finish();
}

// Takes a full walk as Snapshot() does, but with an empty range for today, since only the days are
// kept from the result.
Result<std::vector<DayTimes>> HistoryReader::StopsByDay(const QTimeZone& zone) {
    GamesTally tally({}, zone);
    if (Result<void> walked = Walk(tally); !walked) {
        return walked.Error();
    }
    return tally.Finish().days;
}

// Pages run newest first, and `after` is the last game already shown. With games (1000, id 1),
// (1000, id 2) and (2000, id 3) and a limit of 2, the first page holds ids 3 and 2; the cursor
// (1000, 2) then yields id 1, which a comparison by time alone would skip.
Result<std::vector<StoredGame>> HistoryReader::RecentGames(int limit,
                                                           std::optional<GamesCursor> after) {
    // (finished_utc, id) orders the games even when two finish in the same millisecond.
    const QString where =
        after ? QStringLiteral("AND (finished_utc, id) < (:finished, :id) ") : QString();
    SqlStatement page(db_,
                      QStringLiteral("SELECT %1 FROM games WHERE %2 %3ORDER BY finished_utc DESC, "
                                     "id DESC LIMIT :limit")
                          .arg(GameColumns(version_), ReadableRows(version_), where));
    // The cursor's values are bound only when its condition is in the SQL.
    const bool ran =
        after
            ? page.Run({{":finished", after->finishedUtcMs}, {":id", after->id}, {":limit", limit}})
            : page.Run({{":limit", limit}});
    if (!ran) {
        return Failed(page.Error());
    }
    std::vector<StoredGame> games;
    while (page.Query().next()) {
        // A row dropped here has already counted towards the limit, so a page can come out shorter
        // than `limit` with older games still to follow.
        if (auto game = GameFrom(page.Query())) {
            games.push_back(*game);
        }
    }
    if (page.Error().isValid()) {
        return Failed(page.Error());
    }
    return games;
}

// Holds the whole history in memory; the empty second argument spares the count query.
Result<std::vector<GameRecord>> HistoryReader::AllGames() {
    std::vector<GameRecord> games;
    Result<void> read = ForEachGame(
        [&games](const GameRecord& game) {
            games.push_back(game);
            return true;
        },
        {});
    if (!read) {
        return read.Error();
    }
    return games;
}

// Hands over games oldest first. When `take` returns false the walk ends early yet still reports
// success, so a caller that stops it must remember that itself.
Result<void> HistoryReader::ForEachGame(const std::function<bool(const GameRecord&)>& take,
                                        const std::function<void(qint64 total)>& total) {
    // The count and the games from the same snapshot, whatever another copy appends meanwhile.
    SqlTransaction transaction(db_, "BEGIN");
    if (!transaction.Begun()) {
        return Failed(transaction.Error());
    }
    const QString readable = ReadableRows(version_);
    if (total) {
        SqlStatement count(db_,
                           QStringLiteral("SELECT COUNT(*) FROM games WHERE %1").arg(readable));
        // COUNT(*) yields one row even for an empty table, so a missing row is a failure, not a
        // count of zero.
        if (!count.Run() || !count.Query().next()) {
            return Failed(count.Error());
        }
        total(count.Query().value(0).toLongLong());
    }
    SqlStatement all(db_, QStringLiteral("SELECT %1 FROM games WHERE %2 ORDER BY finished_utc, id")
                              .arg(GameColumns(version_), readable));
    if (!all.Run()) {
        return Failed(all.Error());
    }
    while (all.Query().next()) {
        // A row that cannot be turned into a game is skipped without calling `take`, and the walk
        // goes on.
        if (auto stored = GameFrom(all.Query()); stored && !take(stored->game)) {
            return {};
        }
    }
    if (all.Error().isValid()) {
        return Failed(all.Error());
    }
    return {};
}
