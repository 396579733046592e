// SPDX-License-Identifier: MIT
#include "ui/HistoryWording.h"

#include <QDir>

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString HistoryFailureText(const Failure& failure) {
    // SQLite calls most of a full disk's refusals a "disk I/O error".
    QString reason = failure.cause == Failure::Cause::DiskFull
                         ? QStringLiteral("the disk is full")
                         : QString::fromStdString(failure.reason);
    const QString file = Shown(failure.file);
    switch (failure.step) {
        case Failure::Step::ChooseFolder:
            return reason;
        case Failure::Step::CreateFolder:
            return QStringLiteral("the folder %1 cannot be created: %2").arg(file, reason);
        case Failure::Step::CheckKind:
            return QStringLiteral("%1 is %2, not a regular file").arg(file, reason);
        case Failure::Step::WaitForLock:
            return QStringLiteral("another copy of Zaprion kept %1 locked").arg(file);
        case Failure::Step::Lock:
            return QStringLiteral("the lock file %1 cannot be made: %2").arg(file, reason);
        case Failure::Step::Read:
        case Failure::Step::Decode:
            return QStringLiteral("it cannot be read: %1").arg(reason);
        case Failure::Step::Write:
        case Failure::Step::Replace:
            return QStringLiteral("it cannot be written: %1").arg(reason);
        case Failure::Step::KeepAside:
            return QStringLiteral("it cannot be moved aside: %1").arg(reason);
        case Failure::Step::OpenDatabase:
            return QStringLiteral("it cannot be opened: %1").arg(reason);
        case Failure::Step::Query:
            return QStringLiteral("it cannot be prepared: %1").arg(reason);
    }
    return reason;
}

QString LeftOutNotice(qint64 rows) {
    return rows == 1 ? QStringLiteral(
                           "One game in the history is left out of these figures: this version "
                           "of Zaprion cannot show it.")
                     : QStringLiteral(
                           "%1 games in the history are left out of these figures: this version "
                           "of Zaprion cannot show them.")
                           .arg(rows);
}

QString ReadOnlyNotice(const ReadOnlyHistory& readOnly) {
    if (readOnly.why == ReadOnlyHistory::Why::NewerVersion) {
        return QStringLiteral(
            "New games are not recorded: a newer version of Zaprion wrote this "
            "history, and this version only reads it.");
    }
    if (readOnly.why == ReadOnlyHistory::Why::DiskFull) {
        return QStringLiteral("New games are not recorded: the disk is full.");
    }
    return QStringLiteral("New games are not recorded: the history cannot be written (%1).")
        .arg(readOnly.reason);
}

QString HistoryNewsText(const HistoryNews& news) {
    switch (news.kind) {
        case HistoryNews::Kind::Damaged: {
            const QString head =
                QStringLiteral("The game history could not be read from\n%1\n(%2).\n\n")
                    .arg(Shown(news.path), news.damaged ? news.damaged->damage : QString());
            if (news.damaged && news.damaged->notMoved) {
                return head + QStringLiteral(
                                  "It could not be moved aside (%1), so games are not "
                                  "recorded until it is moved or deleted.")
                                  .arg(QString::fromStdString(news.damaged->notMoved->reason));
            }
            return head + QStringLiteral(
                              "A new, empty history has been started. The old file "
                              "has been kept as\n%1")
                              .arg(Shown(news.damaged ? news.damaged->keptAs : QString()));
        }
        case HistoryNews::Kind::ReadOnly:
            return QStringLiteral("The game history\n%1\nis shown but not written to.\n\n%2")
                .arg(Shown(news.path), news.readOnly ? ReadOnlyNotice(*news.readOnly) : QString());
        case HistoryNews::Kind::RowsLeftOut:
            if (news.rowsLeftOut == 1) {
                return QStringLiteral(
                           "The game history\n%1\nholds one game that this version of Zaprion "
                           "cannot show: a time, a date or a word it does not know.\n\n"
                           "It stays in the file as it is, and the statistics leave it out.")
                    .arg(Shown(news.path));
            }
            return QStringLiteral(
                       "The game history\n%1\nholds %2 games that this version of Zaprion "
                       "cannot show: times, dates or words it does not know.\n\n"
                       "They stay in the file as they are, and the statistics leave them out.")
                .arg(Shown(news.path))
                .arg(news.rowsLeftOut);
        case HistoryNews::Kind::NotRecorded:
            break;
    }
    return QStringLiteral(
               "The game history could not be saved to\n%1\n\nReason: %2\n\n"
               "Play goes on, and Zaprion will try again after the next game.")
        .arg(Shown(news.path), news.failure ? HistoryFailureText(*news.failure) : QString());
}
