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
