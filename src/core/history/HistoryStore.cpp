// SPDX-License-Identifier: MIT
#include "core/history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <atomic>

#include "core/history/HistoryReader.h"
#include "core/history/HistorySchema.h"
#include "core/history/HistorySql.h"
#include "core/shared/FileSafety.h"

namespace {

QString NextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("zaprion-history-%1").arg(++counter);
}

QVariant Nullable(const std::optional<Ticks>& ticks) {
    return ticks ? QVariant(static_cast<int>(*ticks)) : QVariant(QMetaType::fromType<int>());
}

// A read runs over the connection once the store is open; else it says why the store is not.
template <class Read>
auto IfOpen(const Result<void>& opened, Read read) -> decltype(read()) {
    if (!opened) {
        return opened.Error();
    }
    return read();
}

}  // namespace

HistoryStore::HistoryStore(const QString& folder, Check check, CheckInterrupt* interrupt)
    : path_(QDir(folder).filePath(QLatin1String(kHistoryFileName))),
      connectionName_(NextConnectionName()),
      interrupt_(interrupt) {
    opened_ = Open(folder, check);
    if (!opened_) {
        Disconnect();
    }
}

HistoryStore::~HistoryStore() {
    Disconnect();
}

Failure HistoryStore::Failed(Failure::Step step, const QSqlError& error) const {
    return SqlFailure(step, path_, error, db_);
}

Failure HistoryStore::Failed(Failure::Step step, const QString& reason) const {
    return SqlFailure(step, path_, reason);
}

Failure HistoryStore::Failed(Failure::Step step, Failure::Cause cause) const {
    return SqlFailure(step, path_, cause);
}

Result<void> HistoryStore::Open(const QString& folder, Check check) {
    if (Result<void> made = MakeFolder(folder); !made) {
        return made;
    }
    // SQLite would follow a link and write into whatever it names, and would block on a FIFO.
    const FileKind kind = KindOf(path_);
    if (kind != FileKind::Missing && kind != FileKind::Regular) {
        return NotRegular(path_, kind);
    }
    // SQLite opens these by name beside the file, following a link just the same.
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        const QString companion = path_ + QLatin1String(suffix);
        const FileKind companionKind = KindOf(companion);
        if (companionKind != FileKind::Missing && companionKind != FileKind::Regular) {
            return NotRegular(companion, companionKind);
        }
    }
    if (kind == FileKind::Regular) {
        QFile probe(path_);
        if (!probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
            readOnly_ = ReadOnlyHistory{ReadOnlyHistory::Why::NotWritable, 0, probe.errorString()};
        }
    }
    if (Result<void> connected = Connect(); !connected) {
        return connected;
    }
    // Held from deciding that the file is damaged until its fresh successor is ready, so
    // that no other copy of the game moves that successor aside in its turn.
    FileLock asideLock(path_);
    if (check == Check::Integrity && !readOnly_) {
        if (Result<void> judged = MoveAsideIfDamaged(asideLock); !judged) {
            return judged;
        }
    }
    if (Result<void> prepared = PrepareSchema(); !prepared) {
        return prepared;
    }
    // A later version's rows are its own to judge; a file of this version is told about.
    if (check == Check::Integrity && !readOnly_) {
        const Result<qint64> leftOut = HistoryCheck(db_, path_, interrupt_).RowsLeftOut(version_);
        if (!leftOut) {
            return leftOut.Error();
        }
        rowsLeftOut_ = *leftOut;
    }
    return {};
}

Result<void> HistoryStore::MoveAsideIfDamaged(FileLock& asideLock) {
    Result<QString> damage = HistoryCheck(db_, path_, interrupt_).Damage();
    if (damage && !damage->isEmpty()) {
        if (Result<void> locked = asideLock.Take(); !locked) {
            return locked;
        }
        // What was found damaged may already have been moved aside and replaced by another
        // copy: the file now at the name is what is judged.
        if (Result<void> reconnected = Reconnect(); !reconnected) {
            return reconnected;
        }
        damage = HistoryCheck(db_, path_, interrupt_).Damage();
    }
    if (!damage) {
        return damage.Error();
    }
    if (damage->isEmpty()) {
        return {};
    }
    if (Result<void> moved = MoveAside(*damage); !moved) {
        return moved;
    }
    return Connect();
}

void HistoryStore::LoadDriver() {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("zaprion-load-driver");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
#endif
}

Result<void> HistoryStore::Connect() {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(path_);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kHistoryBusyTimeoutMs);
    if (readOnly_) {
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    }
    if (unchanging_) {
        db_.setDatabaseName(QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) +
                            QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db_.setConnectOptions(options);
    if (!db_.open()) {
        return Failed(Failure::Step::OpenDatabase, db_.lastError());
    }
    return {};
}

void HistoryStore::Disconnect() {
    if (db_.isValid()) {
        db_.close();
    }
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

// With the options as they are now, to the file now at the name.
Result<void> HistoryStore::Reconnect() {
    Disconnect();
    return Connect();
}

Result<void> HistoryStore::MoveAside(const QString& damage) {
    Disconnect();
    damaged_ = DamagedHistory{damage, {}, {}};
    const Result<QString> aside = KeepAside(path_);
    if (!aside) {
        damaged_->notMoved = aside.Error();
        return aside.Error();
    }
    damaged_->keptAs = *aside;
    // Its journal belongs to it; SQLite finds a database's journal by adding -wal to its
    // name, and a stale one must never meet the fresh file.
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString journal = path_ + QLatin1String(suffix);
        if (KindOf(journal) != FileKind::Missing) {
            QFile::rename(journal, *aside + QLatin1String(suffix));
            QFile::remove(journal);
        }
    }
    QFile::remove(path_ + QStringLiteral("-shm"));
    return {};
}

Result<void> HistoryStore::PrepareSchema() {
    // Copies of the game starting together on a new file meet while one of them switches it
    // to WAL, and SQLite then answers "locked" at once instead of waiting: try again.
    bool busy = false;
    return RetryUntil(
        kHistoryBusyTimeoutMs, [this, &busy] { return TryPrepareSchema(&busy); },
        [&busy](const Failure&) { return busy; }, 10);
}

Result<void> HistoryStore::TryPrepareSchema(bool* busy) {
    *busy = false;
    const auto failed = [this, busy](const QSqlError& error) {
        *busy = IsSqlBusy(error);
        return Failed(Failure::Step::Query, error);
    };
    QSqlQuery query(db_);
    int found = SchemaVersion(query);
    // A WAL file in a folder this user may not write, or on a full disk: SQLite cannot make
    // the shared memory file it reads through, and reads it as a file nobody changes instead.
    const bool diskFull = found < 0 && IsSqlDiskFull(query.lastError(), SqliteHandle(db_));
    if (found < 0 && (readOnly_ || diskFull) && !unchanging_) {
        if (!readOnly_) {
            readOnly_ = ReadOnlyHistory{ReadOnlyHistory::Why::DiskFull, 0, QString()};
        }
        unchanging_ = true;
        query = QSqlQuery();
        if (Result<void> connected = Reconnect(); !connected) {
            return connected;
        }
        query = QSqlQuery(db_);
        found = SchemaVersion(query);
    }
    if (found < 0) {
        return failed(query.lastError());
    }
    version_ = found;
    // A later version's file is its own to migrate, and may mean something else by what it
    // adds: it is read, never written.
    if (found > kHistorySchemaVersion && !readOnly_) {
        readOnly_ = ReadOnlyHistory{ReadOnlyHistory::Why::NewerVersion, found, QString()};
        query = QSqlQuery();
        return Reconnect();
    }
    if (readOnly_) {
        return {};
    }
    // Persistent in the file; a file system without shared memory keeps its old journal.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) ||
        !query.exec(QStringLiteral("PRAGMA synchronous = FULL"))) {
        return failed(query.lastError());
    }
    if (found == kHistorySchemaVersion) {
        return {};
    }
    SqlTransaction transaction(db_, "BEGIN IMMEDIATE");
    if (!transaction.Begun()) {
        return failed(transaction.Error());
    }
    // Another copy of the game may have upgraded it meanwhile.
    found = SchemaVersion(query);
    if (found < kHistorySchemaVersion && !UpgradeSchema(query, found)) {
        return failed(query.lastError());
    }
    if (!transaction.Commit()) {
        return failed(transaction.Error());
    }
    version_ = std::max(found, kHistorySchemaVersion);
    return {};
}

Result<void> HistoryStore::Writable() const {
    if (!opened_) {
        return opened_;
    }
    if (readOnly_) {
        switch (readOnly_->why) {
            case ReadOnlyHistory::Why::NewerVersion:
                return Failed(Failure::Step::Write, Failure::Cause::NewerVersion);
            case ReadOnlyHistory::Why::DiskFull:
                return Failed(Failure::Step::Write, Failure::Cause::DiskFull);
            case ReadOnlyHistory::Why::NotWritable:
                break;
        }
        return Failed(Failure::Step::Write, readOnly_->reason);
    }
    return {};
}

Result<void> HistoryStore::Append(const std::vector<GameRecord>& games) {
    return Insert(games, false);
}

Result<void> HistoryStore::AppendMissing(const std::vector<GameRecord>& games) {
    return Insert(games, true);
}

Result<void> HistoryStore::Insert(const std::vector<GameRecord>& games, bool skipPresent) {
    if (Result<void> writable = Writable(); !writable) {
        return writable;
    }
    // As in PrepareSchema: a lock SQLite does not wait for is waited for here.
    std::optional<SqlTransaction> transaction;
    Result<void> begun = RetryUntil(
        kHistoryBusyTimeoutMs,
        [&]() -> Result<void> {
            transaction.emplace(db_, "BEGIN IMMEDIATE");
            if (!transaction->Begun()) {
                return Failed(Failure::Step::Write, transaction->Error());
            }
            return {};
        },
        [&transaction](const Failure&) { return IsSqlBusy(transaction->Error()); }, 10);
    if (!begun) {
        return begun;
    }
    const QString columns = QStringLiteral(
        "finished_utc, outcome, ticks, input, timing, place, onset, reaction_us, utc_offset_s");
    const QString values = QStringLiteral(
        ":finished, :outcome, :ticks, :input, :timing, :place, :onset, :reaction, :offset");
    // The same game twice in the same millisecond is no second game.
    const QString insertSql =
        skipPresent ? QStringLiteral(
                          "INSERT INTO games (%1) SELECT %2 WHERE NOT EXISTS (SELECT 1 "
                          "FROM games WHERE finished_utc = :finished AND outcome = "
                          ":outcome AND ticks IS :ticks AND input = :input AND timing "
                          "= :timing AND place = :place AND onset = :onset)")
                          .arg(columns, values)
                    : QStringLiteral("INSERT INTO games (%1) VALUES (%2)").arg(columns, values);
    SqlStatement insert(db_, insertSql);
    for (const GameRecord& game : games) {
        if (!insert.Run({{":finished", game.finishedUtcMs},
                         {":outcome", OutcomeName(game.outcome)},
                         {":ticks", Nullable(game.ticks)},
                         {":input", InputName(game.input)},
                         {":timing", TimingName(game.timing)},
                         {":place", game.place},
                         {":onset", OnsetName(game.onset)},
                         {":reaction", game.reactionUs ? QVariant(*game.reactionUs)
                                                       : QVariant(QMetaType::fromType<qint64>())},
                         {":offset", game.utcOffsetS}})) {
            return Failed(Failure::Step::Write, insert.Error());
        }
    }
    if (!transaction->Commit()) {
        return Failed(Failure::Step::Write, transaction->Error());
    }
    return {};
}

Result<void> HistoryStore::Clear() {
    if (Result<void> writable = Writable(); !writable) {
        return writable;
    }
    QSqlQuery query(db_);
    if (!query.exec(QStringLiteral("DELETE FROM games"))) {
        return Failed(Failure::Step::Write, query.lastError());
    }
    return {};
}

// The reads, over this store's connection once it is open.
HistoryReader HistoryStore::Reader() const {
    return {db_, path_, version_};
}

Result<void> HistoryStore::Walk(GamesTally& tally) {
    return IfOpen(opened_, [&] { return Reader().Walk(tally); });
}

Result<HistoryAggregates> HistoryStore::Snapshot(const QDateTime& now) {
    return IfOpen(opened_, [&] { return Reader().Snapshot(now); });
}

Result<std::vector<DayTimes>> HistoryStore::StopsByDay(const QTimeZone& zone) {
    return IfOpen(opened_, [&] { return Reader().StopsByDay(zone); });
}

Result<std::vector<StoredGame>> HistoryStore::RecentGames(int limit,
                                                          std::optional<GamesCursor> after) {
    return IfOpen(opened_, [&] { return Reader().RecentGames(limit, after); });
}

Result<std::vector<GameRecord>> HistoryStore::AllGames() {
    return IfOpen(opened_, [&] { return Reader().AllGames(); });
}

Result<void> HistoryStore::ForEachGame(const std::function<bool(const GameRecord&)>& take,
                                       const std::function<void(qint64 total)>& total) {
    return IfOpen(opened_, [&] { return Reader().ForEachGame(take, total); });
}
