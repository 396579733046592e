// SPDX-License-Identifier: MIT
#include "ui/statistics/HistoryWording.h"

#include <QCoreApplication>

#include "ui/shell/FailureWording.h"

// The singular and the plural are two separate source texts because Qt only puts the number in for
// %n when no translation is loaded: one game would otherwise read "1 games". With `rows` at 3 the
// second text reads "3 games in the history…".
QString LeftOutNotice(qint64 rows) {
    // translate() takes its plural count as an int, hence the narrowing from 64 bits.
    const int count = static_cast<int>(rows);
    return count == 1 ? QCoreApplication::translate(
                            "HistoryWording",
                            "One game in the history is left out of these figures: this version "
                            "of Zaprion cannot show it.")
                      : QCoreApplication::translate(
                            "HistoryWording",
                            "%n games in the history are left out of these figures: this version "
                            "of Zaprion cannot show them.",
                            nullptr, count);
}

// Two causes have a fixed sentence of their own and return early; any other cause falls through to
// the general sentence, the only one that quotes `reason`. HistoryNewsText puts the result in as a
// paragraph of its own, so each text must stay a full sentence.
QString ReadOnlyNotice(const ReadOnlyHistory& readOnly) {
    if (readOnly.why == ReadOnlyHistory::Why::NewerVersion) {
        return QCoreApplication::translate(
            "HistoryWording",
            "New games are not recorded: a newer version of Zaprion wrote this "
            "history, and this version only reads it.");
    }
    if (readOnly.why == ReadOnlyHistory::Why::DiskFull) {
        return QCoreApplication::translate("HistoryWording",
                                           "New games are not recorded: the disk is full.");
    }
    //: %1 is the system's reason.
    return QCoreApplication::translate(
               "HistoryWording", "New games are not recorded: the history cannot be written (%1).")
        .arg(readOnly.reason);
}

// Kinds with their own wording return inside the switch; NotRecorded leaves it for the text at the
// end.
QString HistoryNewsText(const HistoryNews& news) {
    switch (news.kind) {
        case HistoryNews::Kind::Damaged: {
            // Path and reasons go in through one arg() call with several strings, which fills the
            // markers in a single pass. Chained calls would also replace a "%2" that is part of a
            // folder's name.
            const QString file = Shown(news.path);
            const QString damage = news.damaged ? news.damaged->damage : QString();
            // `notMoved` being set means the unreadable file is still in place and blocks
            // recording. HistoryTeller tests the same field to tell this case once rather than
            // each time, so the two must keep agreeing.
            if (news.damaged && news.damaged->notMoved) {
                //: %1 is the file, %2 and %3 the system's reasons.
                return QCoreApplication::translate(
                           "HistoryWording",
                           "The game history could not be read from\n%1\n(%2).\n\n"
                           "It could not be moved aside (%3), so games are not recorded until it "
                           "is moved or deleted.")
                    .arg(file, damage, CauseText(*news.damaged->notMoved));
            }
            //: %1 is the file, %2 the system's reason, %3 the name the old file was kept under.
            return QCoreApplication::translate(
                       "HistoryWording",
                       "The game history could not be read from\n%1\n(%2).\n\n"
                       "A new, empty history has been started. The old file has been kept as\n%3")
                .arg(file, damage, Shown(news.damaged ? news.damaged->keptAs : QString()));
        }
        case HistoryNews::Kind::ReadOnly:
            // The second paragraph is the notice for the cause, and stays empty when the news
            // carries no details.
            return QCoreApplication::translate(
                       "HistoryWording", "The game history\n%1\nis shown but not written to.\n\n%2")
                .arg(Shown(news.path), news.readOnly ? ReadOnlyNotice(*news.readOnly) : QString());
        case HistoryNews::Kind::RowsLeftOut: {
            const auto rows = static_cast<int>(news.rowsLeftOut);
            if (news.rowsLeftOut == 1) {
                //: %1 is the history file.
                return QCoreApplication::translate(
                           "HistoryWording",
                           "The game history\n%1\nholds one game that this version of Zaprion "
                           "cannot show: a time, a date or a word it does not know.\n\n"
                           "It stays in the file as it is, and the statistics leave it out.")
                    .arg(Shown(news.path));
            }
            //: %1 is the history file.
            return QCoreApplication::translate(
                       "HistoryWording",
                       "The game history\n%1\nholds %n games that this version of Zaprion "
                       "cannot show: times, dates or words it does not know.\n\n"
                       "They stay in the file as they are, and the statistics leave them out.",
                       nullptr, rows)
                .arg(Shown(news.path));
        }
        // HistoryTeller only resets its flag on this kind and returns before asking for a text.
        case HistoryNews::Kind::RecordedAgain:
            return {};
        case HistoryNews::Kind::NotRecorded:
            break;
    }
    // Standing after the switch, this also gives a value outside the enumerators a return.
    return QCoreApplication::translate(
               "HistoryWording",
               "The game history could not be saved to\n%1\n\nReason: %2\n\n"
               "Play goes on, and Zaprion will try again after the next game.")
        .arg(Shown(news.path),
             news.failure ? FailureText(*news.failure, FailedFile::History) : QString());
}
