// SPDX-License-Identifier: MIT
// The history's start-up check: SQLite's integrity check, which tells damage from rows that
// merely break a constraint, and the count of rows this version cannot show; another thread
// may give either up.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <mutex>

#include "core/shared/Result.h"

struct sqlite3;

// Lets another thread give up a store's start-up check: Interrupt() stops the check running
// now (SQLite's own interrupt reaches into its page walk) and every one started later.
class CheckInterrupt {
public:
    void Interrupt();
    bool Interrupted() const;

private:
    friend class HistoryCheck;
    void Watch(sqlite3* connection);
    void Unwatch();

    mutable std::mutex mutex_;
    sqlite3* watched_ = nullptr;
    bool interrupted_ = false;
};

// Checks the history at `path` over its open connection `db`; a check stopped by `interrupt`
// fails with Cause::Interrupted.
class HistoryCheck {
public:
    HistoryCheck(const QSqlDatabase& db, const QString& path, CheckInterrupt* interrupt);

    // A failure when the file could not be checked; else the damage found, empty for none.
    // Broken constraints are not damage.
    Result<QString> Damage();
    // The rows of a file of `version` that this version cannot show.
    Result<qint64> RowsLeftOut(int version);

private:
    // The check's queries stop once interrupt_ is interrupted; false if it already is.
    bool WatchInterrupt(bool on);

    QSqlDatabase db_;
    QString path_;
    CheckInterrupt* interrupt_ = nullptr;
};
