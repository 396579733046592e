// SPDX-License-Identifier: MIT
#include "core/history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <limits>
#include <utility>

#include "core/shared/FileSafety.h"

namespace {

// SQLite's primary result codes for a damaged file and for a file that is no database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
// ... and for a file another connection holds.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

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

// By time within the stops: the grouped times every order statistic and the histogram come
// from. By finish within each outcome: the latest stops and today's. By finish alone: the
// table of recent games and the export.
const char* const kCreateIndexes[] = {
    "CREATE INDEX IF NOT EXISTS games_by_outcome_ticks ON games (outcome, ticks)",
    "CREATE INDEX IF NOT EXISTS games_by_outcome_finish ON games (outcome, finished_utc)",
    "CREATE INDEX IF NOT EXISTS games_by_finish ON games (finished_utc)",
};

// Version 3: the reaction as measured, in microseconds (older games have none), the local
// time's offset when the game finished (older games take this zone's, once, on the upgrade),
// and the average of 5 and of 12 that ends at each game, kept as the sum of the times the
// average keeps (the latest games order them; none for too few games or two fouls).
const char* const kAddMeasured[] = {
    "ALTER TABLE games ADD COLUMN reaction_us INTEGER"
    " CHECK (reaction_us IS NULL OR (outcome = 'stop' AND reaction_us >= 0))",
    "ALTER TABLE games ADD COLUMN utc_offset_s INTEGER NOT NULL DEFAULT 0"
    " CHECK (utc_offset_s BETWEEN -64800 AND 64800)",
    "UPDATE games SET utc_offset_s = CAST(strftime('%s', finished_utc / 1000, 'unixepoch',"
    " 'localtime') AS INTEGER) - finished_utc / 1000",
    "ALTER TABLE games ADD COLUMN kept5 INTEGER",
    "ALTER TABLE games ADD COLUMN kept12 INTEGER",
    // Each local day's figures, kept as games are added: a day's median needs its own walk.
    "CREATE TABLE IF NOT EXISTS days (day INTEGER PRIMARY KEY, stops INTEGER NOT NULL,"
    " best_ticks INTEGER, median_ticks REAL, median_us REAL)",
    "CREATE INDEX IF NOT EXISTS games_by_outcome_reaction ON games (outcome, reaction_us)",
    "CREATE INDEX IF NOT EXISTS games_by_input_ticks ON games (outcome, input, ticks)",
    "CREATE INDEX IF NOT EXISTS games_by_input_reaction ON games (outcome, input, reaction_us)",
    "CREATE INDEX IF NOT EXISTS games_by_part_ticks ON games"
    " (outcome, (finished_utc / 1000 + utc_offset_s) % 86400 / 21600, ticks)",
    "CREATE INDEX IF NOT EXISTS games_by_part_reaction ON games"
    " (outcome, (finished_utc / 1000 + utc_offset_s) % 86400 / 21600, reaction_us)",
    "CREATE INDEX IF NOT EXISTS games_by_kept5 ON games (kept5)",
    "CREATE INDEX IF NOT EXISTS games_by_kept12 ON games (kept12)",
};

// The local day and the part of the day (0 night, 1 morning, 2 afternoon, 3 evening) a game
// counts in; the same expressions as the indexes, so that the indexes serve them.
const char kLocalDay[] = "(finished_utc / 1000 + utc_offset_s) / 86400";
const char kDayPart[] = "(finished_utc / 1000 + utc_offset_s) % 86400 / 21600";

// The stops every figure counts.
const char kStopRows[] = "outcome = 'stop'";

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
    bool prepared() const { return prepared_; }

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

HistoryStore::HistoryStore(const QString& folder, Check check)
    : path_(QDir(folder).filePath(QLatin1String(kHistoryFileName))),
      connectionName_(NextConnectionName()) {
    opened_ = Open(folder, check);
    if (!opened_) {
        Disconnect();
    }
}

HistoryStore::~HistoryStore() {
    Disconnect();
}

Failure HistoryStore::Failed(Failure::Step step, const QSqlError& error) const {
    return Failed(step, Reason(error));
}

Failure HistoryStore::Failed(Failure::Step step, const QString& reason) const {
    return Failure{step, path_, reason.toStdString()};
}

Result<void> HistoryStore::Open(const QString& folder, Check check) {
    if (Result<void> made = MakeFolder(folder); !made) {
        return made;
    }
    // SQLite would follow a link and write into whatever it names, and would block on a FIFO.
    const FileKind kind = KindOf(path_);
    if (kind != FileKind::Missing && kind != FileKind::Regular) {
        return Failure{Failure::Step::CheckKind, path_, KindName(path_)};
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
    return PrepareSchema();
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
    if (query.exec(QStringLiteral("PRAGMA integrity_check"))) {
        while (query.next()) {
            const QString row = query.value(0).toString();
            if (row != QLatin1String("ok") && firstProblem.isEmpty()) {
                firstProblem = row;
            }
        }
    }
    if (query.lastError().isValid()) {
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
    // A WAL file in a folder this user may not write: SQLite cannot make the shared memory
    // file it reads through, and reads it as a file nobody changes instead.
    if (found < 0 && readOnly_ && !unchanging_) {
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
            done = query.exec(QString::fromLatin1(kCreateTable));
            for (const char* index : kCreateIndexes) {
                done = done && query.exec(QString::fromLatin1(index));
            }
        }
        if (found < 2) {
            done = done && query.exec(QString::fromLatin1(kAddOnset));
        }
        if (found < 3) {
            for (const char* step : kAddMeasured) {
                done = done && query.exec(QString::fromLatin1(step));
            }
            if (done) {
                version_ = 3;
                if (Result<void> derived = UpdateDerived(GamesCursor{}, {}, AllDays()); !derived) {
                    return derived;
                }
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
    // A file read as it is, from before the onset, the measured reaction and the local time
    // were kept.
    const QString offset = QStringLiteral(
        "CAST(strftime('%s', finished_utc / 1000, 'unixepoch', 'localtime') AS INTEGER) - "
        "finished_utc / 1000");
    if (version_ >= 3) {
        return QString::fromLatin1(kGameColumns);
    }
    return QStringLiteral("id, finished_utc, outcome, ticks, input, timing, place, %1, NULL, %2")
        .arg(version_ >= 2 ? QStringLiteral("onset") : QStringLiteral("'flushed'"), offset);
}

std::vector<qint64> HistoryStore::AllDays() {
    std::vector<qint64> days;
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT DISTINCT %1 FROM games WHERE %2")
                       .arg(QLatin1String(kLocalDay), QLatin1String(kStopRows)))) {
        while (query.next()) {
            days.push_back(query.value(0).toLongLong());
        }
    }
    return days;
}

Result<void> HistoryStore::UpdateDerived(GamesCursor from, const std::vector<qint64>& added,
                                         const std::vector<qint64>& days) {
    const auto fail = [this](const QSqlError& error) {
        return Failed(Failure::Step::Write, error);
    };
    // The games before `from` that its windows reach back to, then every game from it on.
    Statement before(db_, QStringLiteral("SELECT outcome, ticks FROM games WHERE (finished_utc, "
                                         "id) < (:finished, :id) AND (outcome = 'foul' OR %1) "
                                         "ORDER BY finished_utc DESC, id DESC LIMIT :count")
                              .arg(QLatin1String(kStopRows)));
    if (!before.Run({{":finished", from.finishedUtcMs},
                     {":id", from.id},
                     {":count", kLongAverageCount - 1}})) {
        return fail(before.error());
    }
    std::vector<std::optional<Ticks>> window;
    while (before.query().next()) {
        window.insert(
            window.begin(),
            before.query().value(0).toString() == OutcomeName(GameOutcome::Foul)
                ? std::nullopt
                : std::optional<Ticks>(static_cast<Ticks>(before.query().value(1).toInt())));
    }
    Statement after(db_, QStringLiteral("SELECT id, outcome, ticks, kept5, kept12 FROM games "
                                        "WHERE (finished_utc, id) >= (:finished, :id) AND "
                                        "(outcome = 'foul' OR %1) ORDER BY finished_utc, id")
                             .arg(QLatin1String(kStopRows)));
    if (!after.Run({{":finished", from.finishedUtcMs}, {":id", from.id}})) {
        return fail(after.error());
    }
    struct Change {
        qint64 id;
        QVariant kept5;
        QVariant kept12;
    };
    std::vector<Change> changes;
    const auto kept = [&window](int count) {
        const std::optional<int> sum = KeptSum(window, count);
        return sum ? QVariant(*sum) : QVariant(QMetaType::fromType<int>());
    };
    // Past the last game added, a window holds none of them after kLongAverageCount - 1 games.
    std::size_t toSee = added.size();
    int beyond = kLongAverageCount - 1;
    while ((added.empty() || toSee > 0 || beyond-- > 0) && after.query().next()) {
        const QSqlQuery& row = after.query();
        if (std::find(added.begin(), added.end(), row.value(0).toLongLong()) != added.end()) {
            --toSee;
            beyond = kLongAverageCount - 1;
        }
        window.push_back(row.value(1).toString() == OutcomeName(GameOutcome::Foul)
                             ? std::nullopt
                             : std::optional<Ticks>(static_cast<Ticks>(row.value(2).toInt())));
        if (window.size() > static_cast<std::size_t>(kLongAverageCount)) {
            window.erase(window.begin());
        }
        const QVariant kept5 = kept(kShortAverageCount);
        const QVariant kept12 = kept(kLongAverageCount);
        if (kept5 != row.value(3) || kept12 != row.value(4) ||
            kept5.isNull() != row.value(3).isNull() || kept12.isNull() != row.value(4).isNull()) {
            changes.push_back({row.value(0).toLongLong(), kept5, kept12});
        }
    }
    if (after.error().isValid()) {
        return fail(after.error());
    }
    after.query().finish();
    Statement update(db_, QStringLiteral("UPDATE games SET kept5 = :kept5, kept12 = :kept12 "
                                         "WHERE id = :id"));
    for (const Change& change : changes) {
        if (!update.Run(
                {{":kept5", change.kept5}, {":kept12", change.kept12}, {":id", change.id}})) {
            return fail(update.error());
        }
    }

    // Each day's row again from its games.
    // A day's games lie within its UTC day widened by the furthest offset: the index by finish
    // finds them.
    const QString inDay = QStringLiteral(
                              "%1 AND finished_utc BETWEEN (:day * 86400 - %3) * 1000 AND "
                              "((:day + 1) * 86400 + %3) * 1000 AND %2 = :day")
                              .arg(QLatin1String(kStopRows), QLatin1String(kLocalDay))
                              .arg(kMaxUtcOffsetS);
    Statement count(db_, QStringLiteral("SELECT COUNT(*), COUNT(reaction_us), MIN(ticks) FROM "
                                        "games WHERE %1")
                             .arg(inDay));
    Statement forget(db_, QStringLiteral("DELETE FROM days WHERE day = :day"));
    Statement keep(db_, QStringLiteral("INSERT OR REPLACE INTO days (day, stops, best_ticks, "
                                       "median_ticks, median_us) VALUES (:day, :stops, :best, "
                                       ":medianTicks, :medianUs)"));
    for (const qint64 day : days) {
        if (!count.Run({{":day", day}}) || !count.query().next()) {
            return fail(count.error());
        }
        const qint64 stops = count.query().value(0).toLongLong();
        const qint64 measured = count.query().value(1).toLongLong();
        const QVariant best = count.query().value(2);
        count.query().finish();
        if (stops == 0) {
            if (!forget.Run({{":day", day}})) {
                return fail(forget.error());
            }
            continue;
        }
        const auto median = [&](const char* column) -> Result<double> {
            const Result<std::optional<qint64>> low =
                ValueAt(inDay, column, (stops - 1) / 2, {{":day", day}}, stops);
            const Result<std::optional<qint64>> high =
                ValueAt(inDay, column, stops / 2, {{":day", day}}, stops);
            if (!low) {
                return low.Error();
            }
            if (!high) {
                return high.Error();
            }
            return (static_cast<double>(low->value_or(0)) +
                    static_cast<double>(high->value_or(0))) /
                   2.0;
        };
        const Result<double> medianTicks = median("ticks");
        if (!medianTicks) {
            return medianTicks.Error();
        }
        QVariant medianUs(QMetaType::fromType<double>());
        if (measured == stops) {
            const Result<double> us = median("reaction_us");
            if (!us) {
                return us.Error();
            }
            medianUs = *us;
        }
        if (!keep.Run({{":day", day},
                       {":stops", stops},
                       {":best", best},
                       {":medianTicks", *medianTicks},
                       {":medianUs", medianUs}})) {
            return fail(keep.error());
        }
    }
    return {};
}

Result<std::optional<qint64>> HistoryStore::ValueAt(
    const QString& where, const char* column, qint64 position,
    std::initializer_list<std::pair<const char*, QVariant>> values, qint64 n) {
    if (n < 0) {
        Statement count(db_, QStringLiteral("SELECT COUNT(%1) FROM games WHERE %2")
                                 .arg(QLatin1String(column), where));
        if (!count.Run(values) || !count.query().next()) {
            return Failed(Failure::Step::Read, count.error());
        }
        n = count.query().value(0).toLongLong();
    }
    // From whichever end is nearer: the index is walked up to the position.
    if (position < 0 || position >= n) {
        return std::optional<qint64>();
    }
    const bool fromTop = position > n / 2;
    Statement at(db_, QStringLiteral("SELECT %1 FROM games WHERE %2 AND %1 IS NOT NULL ORDER BY "
                                     "%1 %3 LIMIT 1 OFFSET :position")
                          .arg(QLatin1String(column), where,
                               fromTop ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    std::vector<std::pair<const char*, QVariant>> all(values);
    if (!at.prepared()) {
        return Failed(Failure::Step::Read, at.error());
    }
    for (const auto& [name, value] : all) {
        at.query().bindValue(QString::fromLatin1(name), value);
    }
    at.query().bindValue(QStringLiteral(":position"), fromTop ? n - 1 - position : position);
    if (!at.query().exec() || !at.query().next()) {
        return Failed(Failure::Step::Read, at.error());
    }
    return std::optional<qint64>(at.query().value(0).toLongLong());
}

Result<void> HistoryStore::Writable() const {
    if (!opened_) {
        return opened_;
    }
    if (readOnly_) {
        return Failed(Failure::Step::Write, readOnly_->why == ReadOnlyHistory::Why::NewerVersion
                                                ? QStringLiteral("a newer version wrote it")
                                                : readOnly_->reason);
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
    std::optional<GamesCursor> first;
    std::vector<qint64> addedIds;
    std::vector<qint64> days;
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
        if (insert.query().numRowsAffected() < 1) {
            continue;
        }
        const GamesCursor added{game.finishedUtcMs, insert.query().lastInsertId().toLongLong()};
        addedIds.push_back(added.id);
        if (!first ||
            std::pair(added.finishedUtcMs, added.id) < std::pair(first->finishedUtcMs, first->id)) {
            first = added;
        }
        if (game.outcome == GameOutcome::Stop) {
            days.push_back(LocalDayOf(game));
        }
    }
    if (first) {
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        if (Result<void> derived = UpdateDerived(*first, addedIds, days); !derived) {
            return derived;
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
    Transaction transaction(db_, "BEGIN IMMEDIATE");
    QSqlQuery query(db_);
    if (!transaction.begun()) {
        return Failed(Failure::Step::Write, transaction.error());
    }
    if (!query.exec(QStringLiteral("DELETE FROM games")) ||
        !query.exec(QStringLiteral("DELETE FROM days"))) {
        return Failed(Failure::Step::Write, query.lastError());
    }
    if (!transaction.Commit()) {
        return Failed(Failure::Step::Write, transaction.error());
    }
    return {};
}

Result<HistoryAggregates> HistoryStore::Snapshot(const QDateTime& now) {
    if (!opened_) {
        return opened_.Error();
    }
    const auto fail = [this](const QSqlError& error) { return Failed(Failure::Step::Read, error); };
    // One snapshot of the file, whatever another copy of the game appends meanwhile.
    Transaction transaction(db_, "BEGIN");
    if (!transaction.begun()) {
        return fail(transaction.error());
    }
    const QString stop = OutcomeName(GameOutcome::Stop);
    HistoryAggregates a;

    Statement fouls(db_, QStringLiteral("SELECT COUNT(*) FROM games WHERE outcome = :foul"));
    if (!fouls.Run({{":foul", OutcomeName(GameOutcome::Foul)}}) || !fouls.query().next()) {
        return fail(fouls.error());
    }
    a.fouls = fouls.query().value(0).toLongLong();

    // Walks the (outcome, ticks) index in order: no sort, one row per distinct time.
    Statement times(db_, QStringLiteral("SELECT ticks, COUNT(*) FROM games WHERE outcome = :stop "
                                        "GROUP BY ticks ORDER BY ticks"));
    if (!times.Run({{":stop", stop}})) {
        return fail(times.error());
    }
    while (times.query().next()) {
        a.stopTimes.push_back({static_cast<Ticks>(times.query().value(0).toInt()),
                               times.query().value(1).toLongLong()});
    }
    if (times.error().isValid()) {
        return fail(times.error());
    }

    const TimeRange today = DayOf(now);
    Statement daily(db_, QStringLiteral("SELECT COUNT(*), SUM(ticks) FROM games WHERE outcome = "
                                        ":stop AND finished_utc >= :from AND finished_utc < :to"));
    if (!daily.Run({{":stop", stop}, {":from", today.fromUtcMs}, {":to", today.toUtcMs}}) ||
        !daily.query().next()) {
        return fail(daily.error());
    }
    a.todayStops = daily.query().value(0).toLongLong();
    a.todayTickSum = daily.query().value(1).toLongLong();

    Statement latest(db_, QStringLiteral("SELECT ticks FROM games WHERE outcome = :stop "
                                         "ORDER BY finished_utc DESC, id DESC LIMIT :count"));
    if (!latest.Run({{":stop", stop}, {":count", kTrendLength}})) {
        return fail(latest.error());
    }
    while (latest.query().next()) {
        a.lastStops.push_back(static_cast<Ticks>(latest.query().value(0).toInt()));
    }
    if (latest.error().isValid()) {
        return fail(latest.error());
    }
    std::reverse(a.lastStops.begin(), a.lastStops.end());

    Statement lastGames(db_, QStringLiteral("SELECT outcome, ticks FROM games WHERE outcome = "
                                            "'foul' OR %1 ORDER BY finished_utc DESC, id DESC "
                                            "LIMIT :count")
                                 .arg(QLatin1String(kStopRows)));
    if (!lastGames.Run({{":count", kLongAverageCount}})) {
        return fail(lastGames.error());
    }
    while (lastGames.query().next()) {
        const bool foul = lastGames.query().value(0).toString() == OutcomeName(GameOutcome::Foul);
        a.lastGames.insert(
            a.lastGames.begin(),
            foul ? std::nullopt
                 : std::optional<Ticks>(static_cast<Ticks>(lastGames.query().value(1).toInt())));
    }
    if (lastGames.error().isValid()) {
        return fail(lastGames.error());
    }

    if (version_ >= 3) {
        for (const auto& [column, best] :
             {std::pair("kept5", &a.bestShort), std::pair("kept12", &a.bestLong)}) {
            // The first time that average was reached.
            Statement kept(db_, QStringLiteral("SELECT %1, MIN(finished_utc) FROM games WHERE %1 = "
                                               "(SELECT MIN(%1) FROM games)")
                                    .arg(QLatin1String(column)));
            if (!kept.Run()) {
                return fail(kept.error());
            }
            if (kept.query().next() && !kept.query().value(0).isNull()) {
                *best = BestAverageAggregate{kept.query().value(0).toInt(),
                                             kept.query().value(1).toLongLong()};
            }
        }
    }

    const Result<SpreadAggregates> all = Spread(QStringLiteral("1"), {}, false);
    if (!all) {
        return all.Error();
    }
    a.all = *all;
    for (const PressInput input : {PressInput::Mouse, PressInput::Space, PressInput::Enter}) {
        const Result<SpreadAggregates> spread =
            Spread(QStringLiteral("input = :input"), {{":input", InputName(input)}}, true);
        if (!spread) {
            return spread.Error();
        }
        a.inputs.push_back(*spread);
    }
    // Files from before the local time was kept: this zone's, as their export gives it.
    const QString dayPart = version_ >= 3
                                ? QString::fromLatin1(kDayPart)
                                : QStringLiteral(
                                      "CAST(strftime('%H', finished_utc / 1000, 'unixepoch', "
                                      "'localtime') AS INTEGER) / 6");
    for (int part = 0; part < kDayPartCount; ++part) {
        const Result<SpreadAggregates> spread =
            Spread(QStringLiteral("%1 = :part").arg(dayPart), {{":part", part}}, true);
        if (!spread) {
            return spread.Error();
        }
        a.parts.push_back(*spread);
    }

    if (!transaction.Commit()) {
        return fail(transaction.error());
    }
    return a;
}

Result<SpreadAggregates> HistoryStore::Spread(
    const QString& condition, std::initializer_list<std::pair<const char*, QVariant>> values,
    bool group) {
    const QString where = QStringLiteral("%1 AND %2").arg(QLatin1String(kStopRows), condition);
    // Each count from its own index alone: COUNT(reaction_us) beside COUNT(*) would read every
    // row.
    const auto countOf = [&](const QString& extra) -> Result<qint64> {
        Statement count(db_,
                        QStringLiteral("SELECT COUNT(*) FROM games WHERE %1%2").arg(where, extra));
        if (!count.Run(values) || !count.query().next()) {
            return Failed(Failure::Step::Read, count.error());
        }
        return count.query().value(0).toLongLong();
    };
    const Result<qint64> stops = countOf(QString());
    if (!stops) {
        return stops.Error();
    }
    SpreadAggregates spread;
    spread.stops = *stops;
    const qint64 n = spread.stops;
    if (n == 0 || (group && n < kFewestInGroup)) {
        return spread;
    }
    qint64 measuredCount = 0;
    if (version_ >= 3) {
        const Result<qint64> measured = countOf(QStringLiteral(" AND reaction_us IS NOT NULL"));
        if (!measured) {
            return measured.Error();
        }
        measuredCount = *measured;
    }
    const bool inMs = measuredCount == n;
    spread.unit = inMs ? TimeUnit::Milliseconds : TimeUnit::Hundredths;
    const char* column = inMs ? "reaction_us" : "ticks";
    const auto at = [&](qint64 position) -> Result<std::optional<double>> {
        const Result<std::optional<qint64>> value = ValueAt(where, column, position, values, n);
        if (!value) {
            return value.Error();
        }
        return *value ? std::optional<double>(static_cast<double>(**value)) : std::nullopt;
    };
    const auto take = [&](qint64 position, std::optional<double>* into) -> Result<void> {
        const Result<std::optional<double>> value = at(position);
        if (!value) {
            return value.Error();
        }
        *into = *value;
        return {};
    };
    std::optional<double> low;
    std::optional<double> high;
    for (const auto& [position, into] : {std::pair(qint64(0), &spread.best),
                                         std::pair((n - 1) / 2, &low), std::pair(n / 2, &high)}) {
        if (Result<void> taken = take(position, into); !taken) {
            return taken.Error();
        }
    }
    if (low && high) {
        spread.median = (*low + *high) / 2.0;
    }
    if (group) {
        return spread;
    }
    if (n >= kFewestForPercentiles) {
        for (const auto& [percent, into] :
             {std::pair(10, &spread.p10), std::pair(90, &spread.p90)}) {
            if (Result<void> taken = take(PercentilePosition(n, percent), into); !taken) {
                return taken.Error();
            }
        }
    }
    Statement sums(db_, QStringLiteral("SELECT TOTAL(%1), TOTAL(%1 * %1) FROM games WHERE %2")
                            .arg(QLatin1String(column), where));
    if (!sums.Run(values) || !sums.query().next()) {
        return Failed(Failure::Step::Read, sums.error());
    }
    spread.sum = sums.query().value(0).toDouble();
    spread.squareSum = sums.query().value(1).toDouble();
    if (const qint64 slowest = SlowestCount(n); slowest > 0) {
        Statement tail(db_,
                       QStringLiteral("SELECT TOTAL(value) FROM (SELECT %1 AS value FROM games "
                                      "WHERE %2 ORDER BY %1 DESC LIMIT :count)")
                           .arg(QLatin1String(column), where));
        std::vector<std::pair<const char*, QVariant>> all(values);
        all.emplace_back(":count", slowest);
        if (!tail.prepared()) {
            return Failed(Failure::Step::Read, tail.error());
        }
        for (const auto& [name, value] : all) {
            tail.query().bindValue(QString::fromLatin1(name), value);
        }
        if (!tail.query().exec() || !tail.query().next()) {
            return Failed(Failure::Step::Read, tail.error());
        }
        spread.slowest = tail.query().value(0).toDouble() / static_cast<double>(slowest);
    }
    return spread;
}

Result<DaySeries> HistoryStore::Days() {
    if (!opened_) {
        return opened_.Error();
    }
    DaySeries series;
    if (version_ < 3) {
        return series;
    }
    Statement days(db_, QStringLiteral("SELECT day, stops, best_ticks, median_ticks, median_us "
                                       "FROM days ORDER BY day"));
    if (!days.Run()) {
        return Failed(Failure::Step::Read, days.error());
    }
    struct Row {
        qint64 day;
        qint64 stops;
        int best;
        double medianTicks;
        QVariant medianUs;
    };
    std::vector<Row> rows;
    bool allMeasured = true;
    while (days.query().next()) {
        const QSqlQuery& q = days.query();
        rows.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(),
                        q.value(3).toDouble(), q.value(4)});
        allMeasured = allMeasured && !rows.back().medianUs.isNull();
    }
    if (days.error().isValid()) {
        return Failed(Failure::Step::Read, days.error());
    }
    series.unit = allMeasured && !rows.empty() ? TimeUnit::Milliseconds : TimeUnit::Hundredths;
    int best = std::numeric_limits<int>::max();
    const QDate epoch(1970, 1, 1);
    for (const Row& row : rows) {
        DayFigure figure;
        figure.day = epoch.addDays(row.day);
        figure.stops = row.stops;
        figure.median = series.unit == TimeUnit::Milliseconds ? row.medianUs.toDouble() / 1000.0
                                                              : row.medianTicks;
        figure.newBest = row.best < best;
        best = std::min(best, row.best);
        series.days.push_back(figure);
    }
    return series;
}

Result<std::vector<StoredGame>> HistoryStore::RecentGames(int limit,
                                                          std::optional<GamesCursor> after) {
    if (!opened_) {
        return opened_.Error();
    }
    // (finished_utc, id) orders the games even when two finish in the same millisecond.
    const QString where =
        after ? QStringLiteral("WHERE (finished_utc, id) < (:finished, :id) ") : QString();
    Statement page(db_, QStringLiteral("SELECT %1 FROM games %2ORDER BY finished_utc DESC, id DESC "
                                       "LIMIT :limit")
                            .arg(GameColumns(), where));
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
    if (!opened_) {
        return opened_.Error();
    }
    Statement all(
        db_, QStringLiteral("SELECT %1 FROM games ORDER BY finished_utc, id").arg(GameColumns()));
    if (!all.Run()) {
        return Failed(Failure::Step::Read, all.error());
    }
    std::vector<GameRecord> games;
    while (all.query().next()) {
        if (auto stored = GameFrom(all.query())) {
            games.push_back(stored->game);
        }
    }
    if (all.error().isValid()) {
        return Failed(Failure::Step::Read, all.error());
    }
    return games;
}
