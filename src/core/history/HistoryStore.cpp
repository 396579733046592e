// SPDX-License-Identifier: MIT
#include "core/history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "core/history/GamesTally.h"
#include "core/shared/FileSafety.h"

namespace {

// SQLite's primary result codes for a damaged file and for a file that is no database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
// ... and for a file another connection holds.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

// The latest moment a finished game may carry: the end of year 9999, the last a date of four
// digits can show.
constexpr qint64 kLatestFinishUtcMs = 253402300799999;
// Virtual machine steps between two looks at the interrupt flag: well under a millisecond.
constexpr int kInterruptCheckSteps = 1000;

// Version 1's table; later steps change it with ALTER TABLE, so that a file of any earlier
// version takes the same path.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS games ("
    " id INTEGER PRIMARY KEY,"
    " finished_utc INTEGER NOT NULL,"
    " outcome TEXT NOT NULL CHECK (outcome IN ('stop', 'foul')),"
    " ticks INTEGER CHECK (ticks BETWEEN 0 AND 32767),"
    " input TEXT NOT NULL CHECK (input IN ('mouse', 'space', 'enter')),"
    " timing TEXT NOT NULL CHECK (timing IN ('event_stamp', 'arrival')),"
    " place INTEGER NOT NULL DEFAULT 0 CHECK (place BETWEEN 0 AND 10),"
    " CHECK ((outcome = 'stop') = (ticks IS NOT NULL)),"
    " CHECK (outcome = 'stop' OR place = 0))";

// Version 2: games recorded before the onset was kept were all timed from the flush.
const char kAddOnset[] =
    "ALTER TABLE games ADD COLUMN onset TEXT NOT NULL DEFAULT 'flushed'"
    " CHECK (onset IN ('flushed', 'presented', 'drawn'))";

// By finish: the one ordered walk every figure comes from, the table of recent games, today's
// games and the export.
const char kCreateIndex[] = "CREATE INDEX IF NOT EXISTS games_by_finish ON games (finished_utc)";

// Version 3: the reaction as measured, in microseconds (older games have none), and the local
// time's offset from UTC when the game finished (older games take this zone's, once, on the
// upgrade). The figures come from one walk in order of finish now, so the indexes by outcome
// that version 1 made go: each one slowed every write and the start-up check.
const char* const kAddMeasured[] = {
    "ALTER TABLE games ADD COLUMN reaction_us INTEGER"
    " CHECK (reaction_us IS NULL OR (outcome = 'stop' AND reaction_us >= 0))",
    "ALTER TABLE games ADD COLUMN utc_offset_s INTEGER NOT NULL DEFAULT 0"
    " CHECK (utc_offset_s BETWEEN -64800 AND 64800)",
    "UPDATE games SET utc_offset_s = CAST(strftime('%s', finished_utc / 1000, 'unixepoch',"
    " 'localtime') AS INTEGER) - finished_utc / 1000",
    "DROP INDEX IF EXISTS games_by_outcome_ticks",
    "DROP INDEX IF EXISTS games_by_outcome_finish",
};

// A file from before version 3 read as it is: no measured reactions, and this zone's offsets.
const char kOffsetBefore3[] =
    "CAST(strftime('%s', finished_utc / 1000, 'unixepoch', 'localtime') AS INTEGER) - "
    "finished_utc / 1000";

const char kGameColumns[] =
    "id, finished_utc, outcome, ticks, input, timing, place, onset, reaction_us, utc_offset_s";

QString NextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("zaprion-history-%1").arg(++counter);
}

bool IsDamage(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

// The connection's own SQLite handle, for what Qt's driver does not offer.
sqlite3* Handle(const QSqlDatabase& db) {
    if (!db.isValid() || db.driver() == nullptr) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

// SQLite says "disk I/O error" for most writes a full disk refuses; the system's own error
// behind it tells.
bool IsDiskFull(const QSqlError& error, sqlite3* handle) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    if (!ok) {
        return false;
    }
    if (code == SQLITE_FULL) {
        return true;
    }
    if ((code != SQLITE_IOERR && code != SQLITE_CANTOPEN) || handle == nullptr) {
        return false;
    }
#ifdef ZAPRION_SQLITE_DIRECT
    const int system = sqlite3_system_errno(handle);
    return system == ENOSPC || system == EDQUOT || system == EFBIG;
#else
    return false;
#endif
}

int StopWhenAsked(void* interrupt) {
    return static_cast<const CheckInterrupt*>(interrupt)->Interrupted() ? 1 : 0;
}

// A word of the given kinds, quoted for SQL; the names are our own plain words.
template <class Kind>
QString WordsOf(std::initializer_list<Kind> kinds, QString (*name)(Kind)) {
    QStringList quoted;
    for (const Kind kind : kinds) {
        quoted << QLatin1Char('\'') + name(kind) + QLatin1Char('\'');
    }
    return quoted.join(QStringLiteral(", "));
}

bool IsBusy(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok && (code == kSqliteBusy || code == kSqliteLocked);
}

QString Reason(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QVariant Nullable(const std::optional<Ticks>& ticks) {
    return ticks ? QVariant(static_cast<int>(*ticks)) : QVariant(QMetaType::fromType<int>());
}

std::optional<Ticks> OptionalTicks(const QVariant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return static_cast<Ticks>(value.toInt());
}

// The row's columns in kGameColumns order; nothing for words this version does not know.
std::optional<StoredGame> GameFrom(const QSqlQuery& query) {
    const auto outcome = OutcomeFromName(query.value(2).toString());
    const auto input = InputFromName(query.value(4).toString());
    const auto timing = TimingFromName(query.value(5).toString());
    const auto onset = OnsetFromName(query.value(7).toString());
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
    if (!query.value(8).isNull()) {
        stored.game.reactionUs = query.value(8).toLongLong();
    }
    stored.game.utcOffsetS = query.value(9).toInt();
    return stored;
}

// A prepared statement with its values bound by name.
class Statement {
public:
    Statement(const QSqlDatabase& db, const QString& sql) : query_(db) {
        query_.setForwardOnly(true);
        prepared_ = query_.prepare(sql);
    }

    bool Run(std::initializer_list<std::pair<const char*, QVariant>> values = {}) {
        if (!prepared_) {
            return false;
        }
        for (const auto& [name, value] : values) {
            query_.bindValue(QString::fromLatin1(name), value);
        }
        return query_.exec();
    }

    QSqlQuery& query() { return query_; }
    QSqlError error() const { return query_.lastError(); }

private:
    QSqlQuery query_;
    bool prepared_ = false;
};

// Ends the transaction it began: committed when asked, else rolled back.
class Transaction {
public:
    Transaction(const QSqlDatabase& db, const char* begin) : db_(db) {
        QSqlQuery query(db_);
        begun_ = query.exec(QString::fromLatin1(begin));
        if (!begun_) {
            error_ = query.lastError();
        }
    }
    ~Transaction() {
        if (begun_) {
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun() const { return begun_; }
    bool Commit() {
        QSqlQuery query(db_);
        if (!query.exec(QStringLiteral("COMMIT"))) {
            error_ = query.lastError();
            return false;
        }
        begun_ = false;
        return true;
    }
    QSqlError error() const { return error_; }

private:
    QSqlDatabase db_;
    bool begun_ = false;
    QSqlError error_;
};

}  // namespace

void CheckInterrupt::Interrupt() {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
#ifdef ZAPRION_SQLITE_DIRECT
    if (watched_ != nullptr) {
        sqlite3_interrupt(watched_);
    }
#endif
}

bool CheckInterrupt::Interrupted() const {
    std::lock_guard lock(mutex_);
    return interrupted_;
}

void CheckInterrupt::Watch(sqlite3* connection) {
    std::lock_guard lock(mutex_);
    watched_ = connection;
}

void CheckInterrupt::Unwatch() {
    std::lock_guard lock(mutex_);
    watched_ = nullptr;
}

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
    Failure failure = Failed(step, Reason(error));
    if (IsDiskFull(error, Handle(db_))) {
        failure.cause = Failure::Cause::DiskFull;
    }
    return failure;
}

Failure HistoryStore::Failed(Failure::Step step, const QString& reason) const {
    return Failure{step, path_, reason.toStdString()};
}

Failure HistoryStore::Failed(Failure::Step step, Failure::Cause cause) const {
    Failure failure{step, path_, {}};
    failure.cause = cause;
    return failure;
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
        Result<QString> damage = Damage();
        if (!damage) {
            return damage.Error();
        }
        if (!damage->isEmpty()) {
            if (Result<void> locked = asideLock.Take(); !locked) {
                return locked;
            }
            // What was found damaged may already have been moved aside and replaced by
            // another copy: the file now at the name is what is judged.
            Disconnect();
            if (Result<void> connected = Connect(); !connected) {
                return connected;
            }
            damage = Damage();
            if (!damage) {
                return damage.Error();
            }
            if (!damage->isEmpty()) {
                if (Result<void> moved = MoveAside(*damage); !moved) {
                    return moved;
                }
                if (Result<void> connected = Connect(); !connected) {
                    return connected;
                }
            }
        }
    }
    if (Result<void> prepared = PrepareSchema(); !prepared) {
        return prepared;
    }
    // A later version's rows are its own to judge; a file of this version is told about.
    if (check == Check::Integrity && !readOnly_) {
        const Result<qint64> leftOut = CountLeftOut();
        if (!leftOut) {
            return leftOut.Error();
        }
        rowsLeftOut_ = *leftOut;
    }
    return {};
}

bool HistoryStore::WatchInterrupt(bool on) {
#ifndef ZAPRION_SQLITE_DIRECT
    // Without the driver's own library at hand (the Windows build), the check runs to its end.
    return !on || interrupt_ == nullptr || !interrupt_->Interrupted();
#endif
    sqlite3* handle = Handle(db_);
    if (interrupt_ == nullptr || handle == nullptr) {
        return true;
    }
    if (!on) {
        interrupt_->Unwatch();
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        return true;
    }
    interrupt_->Watch(handle);
    // SQLite's interrupt reaches only a statement already running; the progress handler
    // catches one that was about to start.
    sqlite3_progress_handler(handle, kInterruptCheckSteps, StopWhenAsked, interrupt_);
    return !interrupt_->Interrupted();
}

QString HistoryStore::Readable() const {
    const QString inputs =
        WordsOf({PressInput::Mouse, PressInput::Space, PressInput::Enter}, &InputName);
    const QString timings = WordsOf({PressTiming::EventStamp, PressTiming::Arrival}, &TimingName);
    const QString onsets =
        WordsOf({OnsetSource::Flushed, OnsetSource::Presented, OnsetSource::Drawn}, &OnsetName);
    // typeof() first: SQLite compares a text or a real with a number without complaint.
    QString readable =
        QStringLiteral(
            "typeof(finished_utc) = 'integer' AND finished_utc BETWEEN 0 AND %1"
            " AND input IN (%2) AND timing IN (%3) AND typeof(place) = 'integer'"
            " AND ((outcome = '%4' AND typeof(ticks) = 'integer' AND ticks BETWEEN 0 AND %5"
            " AND place BETWEEN 0 AND %6) OR (outcome = '%7' AND ticks IS NULL AND place = 0))")
            .arg(kLatestFinishUtcMs)
            .arg(inputs, timings, OutcomeName(GameOutcome::Stop))
            .arg(kMaxTicks)
            .arg(kPlaces)
            .arg(OutcomeName(GameOutcome::Foul));
    if (version_ >= 2) {
        readable += QStringLiteral(" AND onset IN (%1)").arg(onsets);
    }
    if (version_ >= 3) {
        readable += QStringLiteral(
                        " AND (reaction_us IS NULL OR (typeof(reaction_us) = 'integer' AND"
                        " reaction_us >= 0 AND outcome = '%1')) AND typeof(utc_offset_s) ="
                        " 'integer' AND utc_offset_s BETWEEN %2 AND %3")
                        .arg(OutcomeName(GameOutcome::Stop))
                        .arg(-kMaxUtcOffsetS)
                        .arg(kMaxUtcOffsetS);
    }
    // NULL in any column makes the whole NULL; IS 1 makes that false.
    return QStringLiteral("((%1) IS 1)").arg(readable);
}

Result<qint64> HistoryStore::CountLeftOut() {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    const bool counted =
        WatchInterrupt(true) &&
        query.exec(QStringLiteral("SELECT COUNT(*) FROM games WHERE NOT %1").arg(Readable())) &&
        query.next();
    WatchInterrupt(false);
    if (!counted) {
        return query.lastError().isValid()
                   ? Failed(Failure::Step::Read, query.lastError())
                   : Failed(Failure::Step::Read, Failure::Cause::Interrupted);
    }
    return query.value(0).toLongLong();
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

Result<QString> HistoryStore::Damage() {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    QString firstProblem;
    // A row that breaks a CHECK or NOT NULL constraint is a row, not a damaged file: the check
    // leaves CHECK constraints alone while this is on, and names NOT NULL ones as such.
    const auto constraintsChecked = [this](bool on) {
        QSqlQuery(db_).exec(
            QStringLiteral("PRAGMA ignore_check_constraints = %1").arg(on ? "OFF" : "ON"));
    };
    constraintsChecked(false);
    if (!WatchInterrupt(true)) {
        WatchInterrupt(false);
        constraintsChecked(true);
        return Failed(Failure::Step::Read, Failure::Cause::Interrupted);
    }
    if (query.exec(QStringLiteral("PRAGMA integrity_check"))) {
        while (query.next()) {
            const QString row = query.value(0).toString();
            const bool constraint = row.startsWith(QLatin1String("NULL value in ")) ||
                                    row.startsWith(QLatin1String("CHECK constraint failed"));
            if (row != QLatin1String("ok") && !constraint && firstProblem.isEmpty()) {
                firstProblem = row;
            }
        }
    }
    WatchInterrupt(false);
    constraintsChecked(true);
    if (query.lastError().isValid()) {
        // A full disk has no room for what SQLite reads through; reading goes on without it,
        // unchecked.
        if (IsDiskFull(query.lastError(), Handle(db_))) {
            return QString();
        }
        if (IsDamage(query.lastError())) {
            return Reason(query.lastError());
        }
        return Failed(Failure::Step::Read, query.lastError());
    }
    return firstProblem;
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
        *busy = IsBusy(error);
        return Failed(Failure::Step::Query, error);
    };
    QSqlQuery query(db_);
    auto version = [&query]() -> int {
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
            return -1;
        }
        return query.value(0).toInt();
    };
    int found = version();
    // A WAL file in a folder this user may not write, or on a full disk: SQLite cannot make
    // the shared memory file it reads through, and reads it as a file nobody changes instead.
    const bool diskFull = found < 0 && IsDiskFull(query.lastError(), Handle(db_));
    if (found < 0 && (readOnly_ || diskFull) && !unchanging_) {
        if (!readOnly_) {
            readOnly_ = ReadOnlyHistory{ReadOnlyHistory::Why::DiskFull, 0, QString()};
        }
        unchanging_ = true;
        query = QSqlQuery();
        Disconnect();
        if (Result<void> connected = Connect(); !connected) {
            return connected;
        }
        query = QSqlQuery(db_);
        found = version();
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
        Disconnect();
        return Connect();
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
    Transaction transaction(db_, "BEGIN IMMEDIATE");
    if (!transaction.begun()) {
        return failed(transaction.error());
    }
    // Another copy of the game may have upgraded it meanwhile.
    found = version();
    if (found < kHistorySchemaVersion) {
        bool done = true;
        // Version 0: a new file, or the table from before versions were kept.
        if (found < 1) {
            done = query.exec(QString::fromLatin1(kCreateTable)) &&
                   query.exec(QString::fromLatin1(kCreateIndex));
        }
        if (found < 2) {
            done = done && query.exec(QString::fromLatin1(kAddOnset));
        }
        if (found < 3) {
            for (const char* step : kAddMeasured) {
                done = done && query.exec(QString::fromLatin1(step));
            }
        }
        done = done &&
               query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion));
        if (!done) {
            return failed(query.lastError());
        }
    }
    if (!transaction.Commit()) {
        return failed(transaction.error());
    }
    version_ = std::max(found, kHistorySchemaVersion);
    return {};
}

QString HistoryStore::GameColumns() const {
    if (version_ >= 3) {
        return QString::fromLatin1(kGameColumns);
    }
    // A file read as it is, from before the onset, the measured reaction and the offset were
    // kept.
    return QStringLiteral("id, finished_utc, outcome, ticks, input, timing, place, %1, NULL, %2")
        .arg(version_ >= 2 ? QStringLiteral("onset") : QStringLiteral("'flushed'"),
             QLatin1String(kOffsetBefore3));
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
    std::optional<Transaction> transaction;
    Result<void> begun = RetryUntil(
        kHistoryBusyTimeoutMs,
        [&]() -> Result<void> {
            transaction.emplace(db_, "BEGIN IMMEDIATE");
            if (!transaction->begun()) {
                return Failed(Failure::Step::Write, transaction->error());
            }
            return {};
        },
        [&transaction](const Failure&) { return IsBusy(transaction->error()); }, 10);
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
    Statement insert(db_, insertSql);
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
            return Failed(Failure::Step::Write, insert.error());
        }
    }
    if (!transaction->Commit()) {
        return Failed(Failure::Step::Write, transaction->error());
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

Result<void> HistoryStore::Walk(GamesTally& tally) {
    if (!opened_) {
        return opened_.Error();
    }
    // One snapshot of the file, whatever another copy of the game appends meanwhile.
    Transaction transaction(db_, "BEGIN");
    if (!transaction.begun()) {
        return Failed(Failure::Step::Read, transaction.error());
    }
    // Plain numbers in each column, so that a row costs no words to compare; the order of
    // finish comes from its index, and ties from the ids it holds.
    const QString sql =
        QStringLiteral(
            "SELECT %1, finished_utc, outcome = '%2', ticks, %3, CASE input WHEN '%4' THEN 0 "
            "WHEN '%5' THEN 1 ELSE 2 END, %6 FROM games ORDER BY finished_utc, id")
            .arg(Readable(), OutcomeName(GameOutcome::Stop),
                 version_ >= 3 ? QStringLiteral("reaction_us") : QStringLiteral("NULL"),
                 InputName(PressInput::Mouse), InputName(PressInput::Space),
                 version_ >= 3 ? QStringLiteral("utc_offset_s") : QLatin1String(kOffsetBefore3));
    const auto take = [&tally](bool readable, qint64 finished, bool stop, qint64 ticks,
                               std::optional<qint64> reaction, int input, qint64 offset) {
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
        game.input = static_cast<PressInput>(input);
        game.utcOffsetS = static_cast<int>(offset);
        tally.Add(game);
    };
#ifdef ZAPRION_SQLITE_DIRECT
    // A hundred thousand rows: SQLite's own calls cost a tenth of Qt's values for each.
    if (sqlite3* handle = Handle(db_)) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, utf8.constData(), static_cast<int>(utf8.size()), &statement,
                               nullptr) != SQLITE_OK) {
            return Failed(Failure::Step::Read, QString::fromUtf8(sqlite3_errmsg(handle)));
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            take(sqlite3_column_int(statement, 0) != 0, sqlite3_column_int64(statement, 1),
                 sqlite3_column_int(statement, 2) != 0, sqlite3_column_int64(statement, 3),
                 sqlite3_column_type(statement, 4) == SQLITE_NULL
                     ? std::nullopt
                     : std::optional<qint64>(sqlite3_column_int64(statement, 4)),
                 sqlite3_column_int(statement, 5), sqlite3_column_int64(statement, 6));
        }
        sqlite3_finalize(statement);
        if (step != SQLITE_DONE) {
            return Failed(Failure::Step::Read, QString::fromUtf8(sqlite3_errstr(step)));
        }
        if (!transaction.Commit()) {
            return Failed(Failure::Step::Read, transaction.error());
        }
        return {};
    }
#endif
    Statement rows(db_, sql);
    if (!rows.Run()) {
        return Failed(Failure::Step::Read, rows.error());
    }
    while (rows.query().next()) {
        const QSqlQuery& row = rows.query();
        take(
            row.value(0).toBool(), row.value(1).toLongLong(), row.value(2).toBool(),
            row.value(3).toLongLong(),
            row.value(4).isNull() ? std::nullopt : std::optional<qint64>(row.value(4).toLongLong()),
            row.value(5).toInt(), row.value(6).toLongLong());
    }
    if (rows.error().isValid()) {
        return Failed(Failure::Step::Read, rows.error());
    }
    if (!transaction.Commit()) {
        return Failed(Failure::Step::Read, transaction.error());
    }
    return {};
}

Result<HistoryAggregates> HistoryStore::Snapshot(const QDateTime& now) {
    GamesTally tally(DayOf(now), now.timeZone());
    if (Result<void> walked = Walk(tally); !walked) {
        return walked.Error();
    }
    return tally.Finish();
}

Result<std::vector<DayTimes>> HistoryStore::StopsByDay(const QTimeZone& zone) {
    GamesTally tally({}, zone);
    if (Result<void> walked = Walk(tally); !walked) {
        return walked.Error();
    }
    return tally.Finish().days;
}

Result<std::vector<StoredGame>> HistoryStore::RecentGames(int limit,
                                                          std::optional<GamesCursor> after) {
    if (!opened_) {
        return opened_.Error();
    }
    // (finished_utc, id) orders the games even when two finish in the same millisecond.
    const QString where =
        after ? QStringLiteral("AND (finished_utc, id) < (:finished, :id) ") : QString();
    Statement page(db_,
                   QStringLiteral("SELECT %1 FROM games WHERE %2 %3ORDER BY finished_utc DESC, "
                                  "id DESC LIMIT :limit")
                       .arg(GameColumns(), Readable(), where));
    const bool ran =
        after
            ? page.Run({{":finished", after->finishedUtcMs}, {":id", after->id}, {":limit", limit}})
            : page.Run({{":limit", limit}});
    if (!ran) {
        return Failed(Failure::Step::Read, page.error());
    }
    std::vector<StoredGame> games;
    while (page.query().next()) {
        if (auto game = GameFrom(page.query())) {
            games.push_back(*game);
        }
    }
    if (page.error().isValid()) {
        return Failed(Failure::Step::Read, page.error());
    }
    return games;
}

Result<std::vector<GameRecord>> HistoryStore::AllGames() {
    std::vector<GameRecord> games;
    Result<void> read = ForEachGame([&games](const GameRecord& game) {
        games.push_back(game);
        return true;
    });
    if (!read) {
        return read.Error();
    }
    return games;
}

Result<void> HistoryStore::ForEachGame(const std::function<bool(const GameRecord&)>& take,
                                       const std::function<void(qint64 total)>& total) {
    if (!opened_) {
        return opened_.Error();
    }
    const auto fail = [this](const QSqlError& error) { return Failed(Failure::Step::Read, error); };
    // The count and the games from the same snapshot, whatever another copy appends meanwhile.
    Transaction transaction(db_, "BEGIN");
    if (!transaction.begun()) {
        return fail(transaction.error());
    }
    if (total) {
        Statement count(db_, QStringLiteral("SELECT COUNT(*) FROM games WHERE %1").arg(Readable()));
        if (!count.Run() || !count.query().next()) {
            return fail(count.error());
        }
        total(count.query().value(0).toLongLong());
    }
    Statement all(db_, QStringLiteral("SELECT %1 FROM games WHERE %2 ORDER BY finished_utc, id")
                           .arg(GameColumns(), Readable()));
    if (!all.Run()) {
        return fail(all.error());
    }
    while (all.query().next()) {
        if (auto stored = GameFrom(all.query()); stored && !take(stored->game)) {
            return {};
        }
    }
    if (all.error().isValid()) {
        return fail(all.error());
    }
    return {};
}
