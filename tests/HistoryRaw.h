// SPDX-License-Identifier: MIT
// A plain connection to a history file, apart from the store, to look at what is on disk and
// to make old or damaged files.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

class RawHistory {
public:
    explicit RawHistory(const QString& path) : name_(QStringLiteral("raw-%1").arg(++Counter())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            qWarning("raw open: %s", qPrintable(db.lastError().text()));
        }
    }
    ~RawHistory() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    RawHistory(const RawHistory&) = delete;
    RawHistory& operator=(const RawHistory&) = delete;

    bool Exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        if (!query.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            return false;
        }
        return true;
    }

    // The first column of the first row, or an invalid value.
    QVariant Value(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        if (!query.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            return {};
        }
        return query.next() ? query.value(0) : QVariant();
    }

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }

    QString name_;
};

// Adds a row to the games table as another program might, past its CHECK and NOT NULL
// constraints: those are lifted from the table's text for the insert and put back after it.
// `values` in the order finished_utc, outcome, ticks, input, timing, place, onset.
inline bool InsertPastConstraints(const QString& path, const QString& values) {
    QString original;
    {
        RawHistory raw(path);
        original = raw.Value("SELECT sql FROM sqlite_schema WHERE name = 'games'").toString();
        if (original.isEmpty() || !raw.Exec("PRAGMA writable_schema = ON") ||
            // Only the columns' NOT NULL: the table's CHECK (... IS NOT NULL) stays.
            !raw.Exec("UPDATE sqlite_schema SET sql = replace(replace(replace(sql, "
                      "' NOT NULL,', ','), ' NOT NULL CHECK', ' CHECK'), ' NOT NULL DEFAULT', "
                      "' DEFAULT') WHERE name = 'games'")) {
            return false;
        }
    }
    {
        // A new connection reads the table's text afresh.
        RawHistory raw(path);
        if (!raw.Exec("PRAGMA ignore_check_constraints = ON") ||
            !raw.Exec(QStringLiteral("INSERT INTO games (finished_utc, outcome, ticks, input, "
                                     "timing, place, onset) VALUES (%1)")
                          .arg(values))) {
            return false;
        }
    }
    RawHistory raw(path);
    original.replace(QLatin1Char('\''), QStringLiteral("''"));
    return raw.Exec("PRAGMA writable_schema = ON") &&
           raw.Exec(QStringLiteral("UPDATE sqlite_schema SET sql = '%1' WHERE name = 'games'")
                        .arg(original));
}
