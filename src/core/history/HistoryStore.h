// SPDX-License-Identifier: MIT
// The game history: history.sqlite, one row per finished game, through Qt SQL's SQLite driver.
//
// Table games (schema version 3, kept in PRAGMA user_version):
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
// One index, by finish: every figure comes from one walk in that order.
// WAL journal and a busy timeout, so that copies of the game running at once each append.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/history/GameRecord.h"
#include "core/history/HistoryCheck.h"
#include "core/history/HistoryStats.h"
#include "core/shared/Result.h"

inline constexpr char kHistoryFileName[] = "history.sqlite";
inline constexpr int kHistorySchemaVersion = 3;
inline constexpr int kHistoryBusyTimeoutMs = 2000;

class FileLock;
class GamesTally;
class HistoryReader;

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
    // DiskFull: the file is intact, but the disk has no room for what a writer needs.
    enum class Why { NotWritable, NewerVersion, DiskFull };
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
// whole: every figure comes from one walk through the games in order of finish (see
// GamesTally), which keeps each stop's time and little else.
class HistoryStore {
public:
    // Integrity: the file is checked first (PRAGMA integrity_check), and a damaged one (its
    // pages, structure or indexes) or one that is no database is renamed aside
    // (history.sqlite.damaged, .damaged.1, ...) and a fresh one started (see Damaged()). Rows
    // that merely break a constraint are no damage: they stay, and are counted (see
    // RowsLeftOut()). None: for a second connection of a process whose first one checked
    // already.
    enum class Check { Integrity, None };

    // Loads the SQLite driver on the calling thread, which must outlive the workers that open
    // stores. Its first load looks through Qt's plugin folders with regular expressions, which
    // must not run on a worker thread on Windows (see EndsInRandomLetters). Elsewhere a no-op.
    static void LoadDriver();

    // Opens folder/history.sqlite, creating the folder and the file when missing, and brings
    // the schema up to kHistorySchemaVersion. A file this user may not write, one a later
    // version of the program wrote, or one on a full disk is opened for reading only (see
    // ReadOnly()). A link, a folder or any other kind of file at that name or at its journal's
    // is not opened at all. The check gives up, leaving the store closed and the file as it
    // was, once `interrupt` is interrupted.
    explicit HistoryStore(const QString& folder, Check check = Check::Integrity,
                          CheckInterrupt* interrupt = nullptr);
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
    // After the integrity check of a file of this version: its rows that this version cannot
    // show (broken constraints, values out of range), left in the file and out of every figure.
    qint64 RowsLeftOut() const { return rowsLeftOut_; }

    // All in one transaction: every game or none.
    Result<void> Append(const std::vector<GameRecord>& games);
    Result<void> Append(const GameRecord& game) { return Append(std::vector<GameRecord>{game}); }
    // As Append, leaving out each game the history already holds (same moment, same figures):
    // for games kept aside that may have been added once already.
    Result<void> AppendMissing(const std::vector<GameRecord>& games);
    // Deletes every game.
    Result<void> Clear();

    // Everything the figures and charts need, read in one transaction, with today's for the
    // day of `now` (see DayOf) and the days in its time zone.
    Result<HistoryAggregates> Snapshot(const QDateTime& now);
    // Hands every game, in order of finish, to `tally`, from one snapshot of the file.
    Result<void> Walk(GamesTally& tally);
    // The stopped times of each local day in `zone` that has stops, oldest day first.
    Result<std::vector<DayTimes>> StopsByDay(const QTimeZone& zone);
    // Up to `limit` games, newest first, starting after `after` when given.
    Result<std::vector<StoredGame>> RecentGames(int limit, std::optional<GamesCursor> after = {});
    // Every game, oldest first.
    Result<std::vector<GameRecord>> AllGames();
    // Every game, oldest first, from one snapshot of the file, without holding them all:
    // `take` is given one game at a time, and stops the walk by answering false. `total`, when
    // given, learns how many games there are first.
    Result<void> ForEachGame(const std::function<bool(const GameRecord&)>& take,
                             const std::function<void(qint64 total)>& total = {});

private:
    Result<void> Open(const QString& folder, Check check);
    Result<void> Connect();
    void Disconnect();
    Result<void> Reconnect();
    // Judges the file; a damaged one is judged again once `asideLock` is taken (it stays
    // taken), and moved aside for a fresh one.
    Result<void> MoveAsideIfDamaged(FileLock& asideLock);
    Result<void> MoveAside(const QString& damage);
    Result<void> PrepareSchema();
    // *busy: the failure was another connection's lock, worth waiting out.
    Result<void> TryPrepareSchema(bool* busy);
    Result<void> Insert(const std::vector<GameRecord>& games, bool skipPresent);
    Result<void> Writable() const;
    HistoryReader Reader() const;
    Failure Failed(Failure::Step step, const QSqlError& error) const;
    Failure Failed(Failure::Step step, const QString& reason) const;
    Failure Failed(Failure::Step step, Failure::Cause cause) const;

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    Result<void> opened_;
    std::optional<ReadOnlyHistory> readOnly_;
    std::optional<DamagedHistory> damaged_;
    CheckInterrupt* interrupt_ = nullptr;
    qint64 rowsLeftOut_ = 0;
    // Read as a file no one writes (SQLite's immutable): a read-only WAL file in a folder this
    // user may not write.
    bool unchanging_ = false;
    // The file's schema version, as found or as upgraded to.
    int version_ = 0;
};
