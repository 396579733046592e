// SPDX-License-Identifier: MIT
// What the player reads about the history: each kind of news from the recorder, and each
// failure, in words that name the file and give the system's reason; and which news is told.
#include <QDir>
#include <QTest>

#include "core/shared/FileSafety.h"
#include "ui/statistics/HistoryTeller.h"
#include "ui/statistics/HistoryWording.h"

namespace {

// Checks the two steps between the recorder's news and the player: HistoryNewsText words a piece
// of news, and HistoryTeller decides whether it is told at all. The wording rows list fragments
// the text must contain, which leaves the rest of the sentence free to change. The telling rows
// spell a run of news in letters and turn each message shown back into a letter by a phrase in it.
// A change to one of those phrases therefore has to be made in the lambda there as well.
const QString kPath = QStringLiteral("/home/player/.local/share/zaprion/history.sqlite");

// Sets only what all news shares. The caller adds the detail that belongs to the kind: failure,
// damaged, readOnly or rowsLeftOut.
HistoryNews News(HistoryNews::Kind kind) {
    HistoryNews news;
    news.kind = kind;
    news.path = kPath;
    return news;
}

}  // namespace

Q_DECLARE_METATYPE(HistoryNews)

class TestHistoryWording : public QObject {
    Q_OBJECT

private slots:
    void news_data() {
        QTest::addColumn<HistoryNews>("news");
        QTest::addColumn<QStringList>("words");

        HistoryNews notRecorded = News(HistoryNews::Kind::NotRecorded);
        notRecorded.failure = Failure{Failure::Step::Write, kPath, "database is locked"};
        // The line break after the path makes sure that the path ends its line, so a longer name
        // that merely begins with it does not match.
        QTest::newRow("games not written: what, where and why")
            << notRecorded
            << QStringList{"could not be saved", QDir::toNativeSeparators(kPath) + '\n',
                           "database is locked", "try again after the next game"};

        HistoryNews keptAside = News(HistoryNews::Kind::Damaged);
        // The middle value is the name of the kept copy. With it set and no failure, the text says
        // where the old file went.
        keptAside.damaged = DamagedHistory{"file is not a database", kPath + ".damaged.1", {}};
        QTest::newRow("a damaged file kept aside")
            << keptAside
            << QStringList{QDir::toNativeSeparators(kPath) + '\n', "file is not a database",
                           "kept as", QDir::toNativeSeparators(kPath + ".damaged.1")};

        HistoryNews stuck = News(HistoryNews::Kind::Damaged);
        // The other way round: no kept copy, but the failure that prevented it. The file is still
        // in the way, so the text must add that games are not recorded.
        stuck.damaged =
            DamagedHistory{"file is not a database",
                           {},
                           Failure{Failure::Step::KeepAside, kPath, "Permission denied"}};
        QTest::newRow("a damaged file that could not be moved")
            << stuck
            << QStringList{"could not be moved aside", "Permission denied",
                           "games are not recorded"};

        HistoryNews allTaken = News(HistoryNews::Kind::Damaged);
        // The system gave no reason here, so the words come from the cause AllNamesTaken. The
        // reason for the damage is told as well.
        allTaken.damaged = DamagedHistory{
            "database disk image is malformed",
            {},
            Failure{Failure::Step::KeepAside, kPath, {}, Failure::Cause::AllNamesTaken}};
        QTest::newRow("a damaged file with every name for a kept copy taken")
            << allTaken
            << QStringList{"database disk image is malformed",
                           "could not be moved aside (every name for a kept copy is already "
                           "taken)"};

        HistoryNews held = News(HistoryNews::Kind::NotRecorded);
        // No reason from the system either: the step alone yields the sentence, and the path in it
        // is that of the lock, not of the history.
        held.failure = Failure{Failure::Step::WaitForLock, kPath + ".lock", {}};
        QTest::newRow("a lock another copy held")
            << held
            << QStringList{
                   "Reason: another copy of Zaprion kept the game history locked for "
                   "more than 2 seconds (" +
                   QDir::toNativeSeparators(kPath) + ".lock)"};

        HistoryNews notOpened = News(HistoryNews::Kind::NotRecorded);
        // The step picks the verb: OpenDatabase reads "opened", Query "prepared" and Write
        // "written", each followed by the reason.
        notOpened.failure =
            Failure{Failure::Step::OpenDatabase, kPath, "unable to open database file"};
        QTest::newRow("a history that cannot be opened")
            << notOpened
            << QStringList{"Reason: it cannot be opened: unable to open database file"};

        HistoryNews notPrepared = News(HistoryNews::Kind::NotRecorded);
        notPrepared.failure = Failure{Failure::Step::Query, kPath, "database is locked"};
        QTest::newRow("a history whose tables cannot be prepared")
            << notPrepared << QStringList{"Reason: it cannot be prepared: database is locked"};

        HistoryNews newerWrite = News(HistoryNews::Kind::NotRecorded);
        // The empty reason is made up for by the cause, which puts the newer version in its place.
        newerWrite.failure = Failure{Failure::Step::Write, kPath, {}, Failure::Cause::NewerVersion};
        QTest::newRow("a write refused for a newer version's history")
            << newerWrite
            << QStringList{"Reason: it cannot be written: a newer version of Zaprion wrote it"};

        HistoryNews folder = News(HistoryNews::Kind::NotRecorded);
        // The failure has its own path, here the folder, and the text names that and not the
        // history's.
        folder.failure = Failure{Failure::Step::CreateFolder, "/home/player", "Permission denied"};
        QTest::newRow("a folder that cannot be created")
            << folder
            << QStringList{"Reason: the folder " + QDir::toNativeSeparators("/home/player") +
                           " cannot be created: Permission denied"};

        HistoryNews newer = News(HistoryNews::Kind::ReadOnly);
        // A newer version's history needs no reason from the system, so the last value is empty;
        // NotWritable below passes one on.
        newer.readOnly = ReadOnlyHistory{ReadOnlyHistory::Why::NewerVersion, 3, {}};
        QTest::newRow("a newer version's history")
            << newer << QStringList{"newer version", "not recorded"};

        HistoryNews locked = News(HistoryNews::Kind::ReadOnly);
        locked.readOnly =
            ReadOnlyHistory{ReadOnlyHistory::Why::NotWritable, 0, "Permission denied"};
        QTest::newRow("a history the player may not write")
            << locked << QStringList{"cannot be written", "Permission denied", "not recorded"};

        HistoryNews link = News(HistoryNews::Kind::NotRecorded);
        // NotRegular makes the failure from the path and the kind of file found there, so the row
        // also checks the words for a symbolic link.
        link.failure = NotRegular(kPath, FileKind::SymLink);
        QTest::newRow("a link at the history's name")
            << link
            << QStringList{QDir::toNativeSeparators(kPath) +
                           " is a symbolic link, not a regular "
                           "file"};

        HistoryNews walLink = News(HistoryNews::Kind::NotRecorded);
        // SQLite keeps its write-ahead log beside the database under this suffix. The player has
        // to be told that name, since the database file itself is not the link.
        walLink.failure = NotRegular(kPath + "-wal", FileKind::SymLink);
        QTest::newRow("a link at the journal's name names the journal")
            << walLink << QStringList{QDir::toNativeSeparators(kPath) + "-wal is a symbolic link"};

        // SQLite's words for it are "disk I/O error"; the system's reason behind them counts.
        HistoryNews full = News(HistoryNews::Kind::NotRecorded);
        // The cause outranks the reason given: the text says that the disk is full, and news()
        // rejects a text that still has "I/O error" in it.
        full.failure =
            Failure{Failure::Step::Write, kPath, "disk I/O error", Failure::Cause::DiskFull};
        QTest::newRow("a full disk is called full")
            << full << QStringList{"cannot be written: the disk is full"};

        HistoryNews fullRead = News(HistoryNews::Kind::ReadOnly);
        fullRead.readOnly = ReadOnlyHistory{ReadOnlyHistory::Why::DiskFull, 0, {}};
        QTest::newRow("a history read on a full disk")
            << fullRead << QStringList{"not recorded", "the disk is full"};

        HistoryNews one = News(HistoryNews::Kind::RowsLeftOut);
        // One row needs the singular throughout: "one game", "stays", "leave it out". The row with
        // 31 checks the plural of the same words.
        one.rowsLeftOut = 1;
        QTest::newRow("one row this version cannot show")
            << one
            << QStringList{QDir::toNativeSeparators(kPath) + '\n', "one game", "cannot show",
                           "stays in the file", "leave it out"};
        HistoryNews many = News(HistoryNews::Kind::RowsLeftOut);
        many.rowsLeftOut = 31;
        QTest::newRow("rows this version cannot show")
            << many << QStringList{"31 games", "stay in the file", "leave them out"};
    }
    void news() {
        QFETCH(HistoryNews, news);
        QFETCH(QStringList, words);
        const QString text = HistoryNewsText(news);
        for (const QString& word : words) {
            // Looks for each fragment by itself, so their order in the text is not checked. A
            // failure prints the whole text.
            QVERIFY2(text.contains(word), qPrintable(text));
        }
        // A failure never reaches the player without its reason.
        QVERIFY2(!text.contains("Unknown error"), qPrintable(text));
        QVERIFY2(!text.contains("I/O error"), qPrintable(text));
    }

    // Letters for news: N not recorded, O read only, D damaged and kept aside, S damaged and
    // stuck where it is, L rows left out, R recorded again.
    void aFailureIsToldOnceUntilAGameIsRecorded_data() {
        QTest::addColumn<QString>("news");
        QTest::addColumn<QString>("told");
        QTest::newRow("repeated failures: the first") << "NNN"
                                                      << "N";
        // R ends the silence, so the failure after it is news again.
        QTest::newRow("recorded in between: told again") << "NNRN"
                                                         << "NN";
        // The read-only message already says that games are not recorded, so the refusals that
        // follow add nothing.
        QTest::newRow("a read-only history, then each game refused") << "ONN"
                                                                     << "O";
        // D neither counts as the told failure nor ends the silence: the first N is still told,
        // and the one after the second D is not.
        QTest::newRow("a damaged file kept aside: always told") << "DNDN"
                                                                << "DND";
        // S counts as the told failure and, unlike D, is itself held back when repeated. Only
        // after R is it told again.
        QTest::newRow("one stuck where it is: it stands for the failure") << "SNSNRSN"
                                                                          << "SS";
        // L is told each time but leaves the silence alone, so the second N stays untold.
        QTest::newRow("rows left out: told whatever else was") << "NLNL"
                                                               << "NLL";
        QTest::newRow("recorded again is no message") << "RR"
                                                      << "";
    }
    void aFailureIsToldOnceUntilAGameIsRecorded() {
        QFETCH(QString, news);
        QFETCH(QString, told);
        QString shown;
        HistoryTeller teller([&shown](const QString& message) {
            // Each phrase stands for one kind of message. A text with none of them gives a
            // question mark, which no row expects, so an unforeseen message fails the test.
            shown += message.contains("could not be saved")            ? u'N'
                     : message.contains("is shown but not written to") ? u'O'
                     : message.contains("has been kept as")            ? u'D'
                     : message.contains("could not be moved aside")    ? u'S'
                     : message.contains("statistics leave")            ? u'L'
                                                                       : u'?';
        });
        for (const QChar letter : news) {
            // The item for N, and the starting point for every letter; the other letters replace
            // it as a whole, failure included.
            HistoryNews item = News(HistoryNews::Kind::NotRecorded);
            item.failure = Failure{Failure::Step::Write, kPath, "disk I/O error"};
            if (letter == u'O') {
                item = News(HistoryNews::Kind::ReadOnly);
                item.readOnly = ReadOnlyHistory{ReadOnlyHistory::Why::NewerVersion, 4, {}};
            } else if (letter == u'D') {
                item = News(HistoryNews::Kind::Damaged);
                item.damaged = DamagedHistory{"file is not a database", kPath + ".damaged", {}};
            } else if (letter == u'S') {
                item = News(HistoryNews::Kind::Damaged);
                item.damaged =
                    DamagedHistory{"file is not a database",
                                   {},
                                   Failure{Failure::Step::KeepAside, kPath, "Permission denied"}};
            } else if (letter == u'L') {
                item = News(HistoryNews::Kind::RowsLeftOut);
                item.rowsLeftOut = 2;
            } else if (letter == u'R') {
                item = News(HistoryNews::Kind::RecordedAgain);
            }
            // One teller takes the whole row, since it has to remember what it told before; the
            // next row gets a new one.
            teller(item);
        }
        QCOMPARE(shown, told);
    }
};

QTEST_GUILESS_MAIN(TestHistoryWording)
#include "tst_historywording.moc"
