// SPDX-License-Identifier: MIT
#include "core/history/HistorySql.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <cerrno>

namespace {

// SQLite's primary result codes for a damaged file and for a file that is no database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
// ... and for a file another connection holds.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

// SQLite's primary code behind the driver's error, if it gave one.
bool PrimaryCode(const QSqlError& error, int* code) {
    // The low byte of an extended result code is its primary code: 778, a failed write, gives 778
    // & 0xFF = 10, SQLITE_IOERR. An error without a numeric code leaves `ok` false, and callers
    // then take it as none of their cases.
    bool ok = false;
    *code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok;
}

}  // namespace

sqlite3* SqliteHandle(const QSqlDatabase& db) {
    if (!db.isValid() || db.driver() == nullptr) {
        return nullptr;
    }
    const QVariant handle = db.driver()->handle();
    // The variant is read as raw memory below, so its type must be exactly this pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    // constData() points at the stored pointer, hence the one dereference; the connection still
    // owns the handle.
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString SqlReason(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

bool IsSqlDamage(const QSqlError& error) {
    int code = 0;
    return PrimaryCode(error, &code) && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

bool IsSqlBusy(const QSqlError& error) {
    int code = 0;
    return PrimaryCode(error, &code) && (code == kSqliteBusy || code == kSqliteLocked);
}

// SQLite says "disk I/O error" for most writes a full disk refuses; the system's own error
// behind it tells.
bool IsSqlDiskFull(const QSqlError& error, sqlite3* handle) {
    int code = 0;
    if (!PrimaryCode(error, &code)) {
        return false;
    }
    if (code == SQLITE_FULL) {
        return true;
    }
    // Only these two codes can hide a full disk, and without a handle the system's error cannot be
    // asked for.
    if ((code != SQLITE_IOERR && code != SQLITE_CANTOPEN) || handle == nullptr) {
        return false;
    }
#ifdef ZAPRION_SQLITE_DIRECT
    const int system = sqlite3_system_errno(handle);
    // A used-up quota and a file at its size limit count as no room too.
    return system == ENOSPC || system == EDQUOT || system == EFBIG;
#else
    return false;
#endif
}

Failure SqlFailure(Failure::Step step, const QString& path, const QSqlError& error,
                   const QSqlDatabase& db) {
    Failure failure = SqlFailure(step, path, SqlReason(error));
    // With no handle to be had, only SQLITE_FULL itself still sets the cause.
    if (IsSqlDiskFull(error, SqliteHandle(db))) {
        failure.cause = Failure::Cause::DiskFull;
    }
    return failure;
}

Failure SqlFailure(Failure::Step step, const QString& path, const QString& reason) {
    return Failure{step, path, reason.toStdString()};
}

Failure SqlFailure(Failure::Step step, const QString& path, Failure::Cause cause) {
    Failure failure{step, path, {}};
    failure.cause = cause;
    return failure;
}

SqlStatement::SqlStatement(const QSqlDatabase& db, const QString& sql) : query_(db) {
    // Qt wants this set before prepare(); rows are then read once, in order, and not cached.
    query_.setForwardOnly(true);
    prepared_ = query_.prepare(sql);
}

bool SqlStatement::Run(std::initializer_list<std::pair<const char*, QVariant>> values) {
    // Nothing is executed here, so Error() still tells why prepare() failed.
    if (!prepared_) {
        return false;
    }
    for (const auto& [name, value] : values) {
        query_.bindValue(QString::fromLatin1(name), value);
    }
    return query_.exec();
}

SqlTransaction::SqlTransaction(const QSqlDatabase& db, const char* begin) : db_(db) {
    QSqlQuery query(db_);
    begun_ = query.exec(QString::fromLatin1(begin));
    // The query is local, so its error is kept for Error() before it goes.
    if (!begun_) {
        error_ = query.lastError();
    }
}

SqlTransaction::~SqlTransaction() {
    if (begun_) {
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
}

bool SqlTransaction::Commit() {
    QSqlQuery query(db_);
    // A COMMIT that fails, as on a busy file, leaves begun_ set, so the destructor rolls back.
    if (!query.exec(QStringLiteral("COMMIT"))) {
        error_ = query.lastError();
        return false;
    }
    begun_ = false;
    return true;
}
