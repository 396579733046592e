// SPDX-License-Identifier: MIT
// The game history: history.sqlite, one row per finished game, through Qt SQL's SQLite driver.
//
// Table games (schema version 2, kept in PRAGMA user_version):
//   id           INTEGER PRIMARY KEY
//   finished_utc INTEGER  milliseconds since 1970-01-01T00:00:00Z
//   outcome      TEXT     'stop' or 'foul'
//   ticks        INTEGER  the judged time of a stop, 0 to 32767; NULL for a foul
//   input        TEXT     'mouse', 'space' or 'enter'
//   timing       TEXT     'event_stamp' or 'arrival'
//   place        INTEGER  the Hall of Fame place taken, 1 to 10, or 0
//   onset        TEXT     'flushed', 'presented' or 'drawn' (version 2; older games 'flushed')
//   reaction_us  INTEGER  a stop's reaction as measured, in microseconds (version 3; NULL for
//                         a foul and for older games)
//   utc_offset_s INTEGER  the local time's offset from UTC when it finished (version 3; older
//                         games take the offset this zone had then, on the upgrade)
//   kept5/kept12 INTEGER  the sum of the ticks the average of 5 (12) ending at this game keeps,
//                         NULL for fewer games or two fouls (version 3)
// Table days (version 3): each local day with stops, its count, best and medians (median_us
// NULL unless every stop of the day was measured), kept up to date as games are added.
// WAL journal and a busy timeout, so that copies of the game running at once each append.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/history/GameRecord.h"
#include "core/history/HistoryStats.h"
#include "core/shared/Result.h"

inline constexpr char kHistoryFileName[] = "history.sqlite";
inline constexpr int kHistorySchemaVersion = 3;
inline constexpr int kHistoryBusyTimeoutMs = 2000;

struct StoredGame {
    qint64 id = 0;
    GameRecord game;

    bool operator==(const StoredGame&) const = default;
};

// Where a page of games, newest first, ends; the next page starts after it.
struct GamesCursor {
    qint64 finishedUtcMs = 0;
    qint64 id = 0;
};

// Why a history that can be read does not take new games.
struct ReadOnlyHistory {
    enum class Why { NotWritable, NewerVersion };
    Why why = Why::NotWritable;
    // NewerVersion: the version the file says it is.
    int version = 0;
    // NotWritable: the system's reason.
    QString reason;
};

// A damaged history found on opening: what was wrong with it, and where it went.
struct DamagedHistory {
    QString damage;
    // Where the file was moved; empty when it could not be, and `notMoved` says why.
    QString keptAs;
    std::optional<Failure> notMoved;
};

// One connection, used only on the thread that constructed the store. Nothing is loaded
// whole: every figure comes from an aggregate query over an index.
class HistoryStore {
public:
    // Integrity: the file is checked first (PRAGMA integrity_check), and one that fails or is
    // no database is renamed aside (history.sqlite.damaged, .damaged.1, ...) and a fresh one
    // started (see Damaged()). None: for a second connection of a process whose first one
    // checked already.
    enum class Check { Integrity, None };

    // Opens folder/history.sqlite, creating the folder and the file when missing, and brings
    // the schema up to kHistorySchemaVersion. A file this user may not write, or one a later
    // version of the program wrote, is opened for reading only (see ReadOnly()). A link, a
    // folder or any other kind of file at that name is not opened at all.
    explicit HistoryStore(const QString& folder, Check check = Check::Integrity);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    QString Path() const { return path_; }
    bool IsOpen() const { return opened_.HasValue(); }
    // Why it could not be opened; empty when it is open.
    const Result<void>& Opened() const { return opened_; }
    // Set when the file is read but not written: appending and clearing fail.
    const std::optional<ReadOnlyHistory>& ReadOnly() const { return readOnly_; }
    // Set when opening found the file damaged.
    const std::optional<DamagedHistory>& Damaged() const { return damaged_; }

    // All in one transaction: every game or none.
    Result<void> Append(const std::vector<GameRecord>& games);
    Result<void> Append(const GameRecord& game) { return Append(std::vector<GameRecord>{game}); }
    // As Append, leaving out each game the history already holds (same moment, same figures):
    // for games kept aside that may have been added once already.
    Result<void> AppendMissing(const std::vector<GameRecord>& games);
    // Deletes every game.
    Result<void> Clear();

    // Everything the figures and charts need, read in one transaction, with today's for the
    // day of `now` (see DayOf).
    Result<HistoryAggregates> Snapshot(const QDateTime& now);
    // Every local day that has stops, oldest first, with its median and whether a new best
    // was set on it (see DaySeries). Read from a small table kept as games are added: one row
    // a day, whatever the number of games.
    Result<DaySeries> Days();
    // Up to `limit` games, newest first, starting after `after` when given.
    Result<std::vector<StoredGame>> RecentGames(int limit, std::optional<GamesCursor> after = {});
    // Every game, oldest first, for the export.
    Result<std::vector<GameRecord>> AllGames();

private:
    Result<void> Open(const QString& folder, Check check);
    Result<void> Connect();
    void Disconnect();
    // A failure when the file could not be checked; else the damage found, empty for none.
    Result<QString> Damage();
    Result<void> MoveAside(const QString& damage);
    Result<void> PrepareSchema();
    // *busy: the failure was another connection's lock, worth waiting out.
    Result<void> TryPrepareSchema(bool* busy);
    Result<void> Insert(const std::vector<GameRecord>& games, bool skipPresent);
    Result<void> Writable() const;
    Failure Failed(Failure::Step step, const QSqlError& error) const;
    Failure Failed(Failure::Step step, const QString& reason) const;
    QString GameColumns() const;
    // Every local day that has stops.
    std::vector<qint64> AllDays();
    // After games were added (`added`, their ids) or the schema upgraded (none): the averages
    // kept with the games from `from` on (in finish order) whose windows reach an added game,
    // or with every game, and the rows of `days`.
    Result<void> UpdateDerived(GamesCursor from, const std::vector<qint64>& added,
                               const std::vector<qint64>& days);
    // The value of `column` at `position` (0 the smallest) among the stops matching `where`;
    // none past the end. Walks the index that orders them from the nearer end.
    Result<std::optional<qint64>> ValueAt(
        const QString& where, const char* column, qint64 position,
        std::initializer_list<std::pair<const char*, QVariant>> values = {}, qint64 n = -1);
    // The figures of the stops matching `condition`; a group's only from kFewestInGroup stops
    // on, and without percentiles, sums or the slowest 1 %.
    Result<SpreadAggregates> Spread(const QString& condition,
                                    std::initializer_list<std::pair<const char*, QVariant>> values,
                                    bool group);

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    Result<void> opened_;
    std::optional<ReadOnlyHistory> readOnly_;
    std::optional<DamagedHistory> damaged_;
    // Read as a file no one writes (SQLite's immutable): a read-only WAL file in a folder this
    // user may not write.
    bool unchanging_ = false;
    // The file's schema version, as found or as upgraded to.
    int version_ = 0;
};
