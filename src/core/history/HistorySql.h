// SPDX-License-Identifier: MIT
// What the history's store, its check and its reader share over Qt's SQLite driver: a
// prepared statement, a transaction that cannot be left open, the connection's own SQLite
// handle, and what SQLite's answers mean.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

#include "core/shared/Result.h"

struct sqlite3;

// The connection's own SQLite handle, for what Qt's driver does not offer; null when the
// driver does not give it.
sqlite3* SqliteHandle(const QSqlDatabase& db);

// The file is damaged, or is no database.
bool IsSqlDamage(const QSqlError& error);
// Another connection holds the file: worth waiting out.
bool IsSqlBusy(const QSqlError& error);
// The disk had no room, as far as SQLite and the system behind `handle` tell.
bool IsSqlDiskFull(const QSqlError& error, sqlite3* handle);

// SQLite's own words for the error where the driver kept them, else Qt's.
QString SqlReason(const QSqlError& error);

// What went wrong at `step` with the history at `path`, with DiskFull when it comes to that.
Failure SqlFailure(Failure::Step step, const QString& path, const QSqlError& error,
                   const QSqlDatabase& db);
Failure SqlFailure(Failure::Step step, const QString& path, const QString& reason);
Failure SqlFailure(Failure::Step step, const QString& path, Failure::Cause cause);

// A prepared statement with its values bound by name.
class SqlStatement {
public:
    SqlStatement(const QSqlDatabase& db, const QString& sql);

    bool Run(std::initializer_list<std::pair<const char*, QVariant>> values = {});

    QSqlQuery& Query() { return query_; }
    QSqlError Error() const { return query_.lastError(); }

private:
    QSqlQuery query_;
    bool prepared_ = false;
};

// Ends the transaction it began: committed when asked, else rolled back.
class SqlTransaction {
public:
    SqlTransaction(const QSqlDatabase& db, const char* begin);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool Begun() const { return begun_; }
    bool Commit();
    QSqlError Error() const { return error_; }

private:
    QSqlDatabase db_;
    bool begun_ = false;
    QSqlError error_;
};
