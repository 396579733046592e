// SPDX-License-Identifier: MIT
#include "core/history/HistoryCheck.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include "core/history/HistorySchema.h"
#include "core/history/HistorySql.h"

namespace {

// Virtual machine steps between two looks at the interrupt flag: well under a millisecond.
constexpr int kInterruptCheckSteps = 1000;

int StopWhenAsked(void* interrupt) {
    return static_cast<const CheckInterrupt*>(interrupt)->Interrupted() ? 1 : 0;
}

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

HistoryCheck::HistoryCheck(const QSqlDatabase& db, const QString& path, CheckInterrupt* interrupt)
    : db_(db), path_(path), interrupt_(interrupt) {}

Result<QString> HistoryCheck::Damage() {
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
        return SqlFailure(Failure::Step::Read, path_, Failure::Cause::Interrupted);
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
        if (IsSqlDiskFull(query.lastError(), SqliteHandle(db_))) {
            return QString();
        }
        if (IsSqlDamage(query.lastError())) {
            return SqlReason(query.lastError());
        }
        return SqlFailure(Failure::Step::Read, path_, query.lastError(), db_);
    }
    return firstProblem;
}

Result<qint64> HistoryCheck::RowsLeftOut(int version) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    const bool counted =
        WatchInterrupt(true) &&
        query.exec(
            QStringLiteral("SELECT COUNT(*) FROM games WHERE NOT %1").arg(ReadableRows(version))) &&
        query.next();
    WatchInterrupt(false);
    if (!counted) {
        return query.lastError().isValid()
                   ? SqlFailure(Failure::Step::Read, path_, query.lastError(), db_)
                   : SqlFailure(Failure::Step::Read, path_, Failure::Cause::Interrupted);
    }
    return query.value(0).toLongLong();
}

bool HistoryCheck::WatchInterrupt(bool on) {
#ifndef ZAPRION_SQLITE_DIRECT
    // Without the driver's own library at hand (the Windows build), the check runs to its end.
    return !on || interrupt_ == nullptr || !interrupt_->Interrupted();
#endif
    sqlite3* handle = SqliteHandle(db_);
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
