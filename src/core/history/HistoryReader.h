// SPDX-License-Identifier: MIT
// Reads an open history: the one walk in order of finish that every figure comes from, pages
// of recent games, and every game for the export. HistoryStore's reads are these.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

#include "core/history/HistoryStore.h"

class HistoryReader {
public:
    // Over `db`, an open connection to the history at `path` whose schema is `version`.
    HistoryReader(const QSqlDatabase& db, const QString& path, int version);

    // See HistoryStore for each.
    Result<void> Walk(GamesTally& tally);
    Result<HistoryAggregates> Snapshot(const QDateTime& now);
    Result<std::vector<DayTimes>> StopsByDay(const QTimeZone& zone);
    Result<std::vector<StoredGame>> RecentGames(int limit, std::optional<GamesCursor> after);
    Result<std::vector<GameRecord>> AllGames();
    Result<void> ForEachGame(const std::function<bool(const GameRecord&)>& take,
                             const std::function<void(qint64 total)>& total);

private:
    Failure Failed(const QSqlError& error) const;
    Failure Failed(const QString& reason) const;

    QSqlDatabase db_;
    QString path_;
    int version_ = 0;
};
