// SPDX-License-Identifier: MIT
// What the player is told about the best-times file: which reports become a message, and the
// words of the ones the file tests cannot bring about on this machine.
#include <QDir>
#include <QtTest>

#include "core/shared/FileSafety.h"
#include "ui/besttimes/BestTimesTeller.h"

namespace {

// Gives both tests a report with every field filled in, so a row changes only what its case is
// about. The same write error, damage and kept-aside name are present whatever the kind, which
// leaves it to the teller to pick the fields that belong to a kind.
BestTimesReport Report(BestTimesReport::Kind kind, Failure::Step step = Failure::Step::Write,
                       bool atStart = false) {
    BestTimesReport report;
    report.kind = kind;
    report.path = QStringLiteral("/data/HiTable.dat");
    report.failure = {step, QStringLiteral("/data/HiTable.dat"), "No space left on device"};
    // The damage copies the path set above, so the path has to come first. The empty-file cause is
    // what the kept-aside row below expects as "(the file is empty)".
    report.damage = {Failure::Step::Decode, report.path, {}, Failure::Cause::EmptyFile};
    report.aside = QStringLiteral("/data/HiTable.dat.damaged");
    report.atStart = atStart;
    return report;
}

}  // namespace

// Two data-driven tests, each run once per row of its _data slot. The first sends sequences of
// reports through a teller and watches what reaches its callback; the second asks for the wording
// alone, so what was told before plays no part in it.
class TestBestTimesTeller : public QObject {
    Q_OBJECT

private slots:
    void aFailureIsToldOnceUntilASaveSucceeds_data();
    void aFailureIsToldOnceUntilASaveSucceeds();
    void wordsNameWhatFailed_data();
    void wordsNameWhatFailed();
};

// Letters for reports: S saved, F failed, K kept aside, N not kept aside.
void TestBestTimesTeller::aFailureIsToldOnceUntilASaveSucceeds_data() {
    // One row is the life of one teller: the reports it receives, in order, and the letters of the
    // messages that came out. Silent reports leave no letter.
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QString>("told");
    QTest::newRow("repeated failures: the first") << "FFF"
                                                  << "F";
    // The second F is silent, S shows nothing but ends the silence, and the last F is told again:
    // FFSF gives FF.
    QTest::newRow("a save in between: told again") << "FFSF"
                                                   << "FF";
    // K does not end the silence as S does. The first F is told, the second K is told again, but
    // the F after it stays silent: KFKF gives KFK.
    QTest::newRow("a damaged file kept aside: always told") << "KFKF"
                                                            << "KFK";
    // N uses up the one telling that F would have had, so the F, N and F after it are all silent.
    QTest::newRow("one that cannot be moved aside: it stands for the save failure") << "NFNF"
                                                                                    << "N";
}

void TestBestTimesTeller::aFailureIsToldOnceUntilASaveSucceeds() {
    QFETCH(QString, reports);
    QFETCH(QString, told);
    QString shown;
    // Turns each message back into a letter by its wording. A text that matches none becomes "?",
    // which no row expects, so a changed wording or a message for a plain save fails the
    // comparison.
    BestTimesTeller teller([&shown](const QString& message) {
        shown += message.startsWith("The best times could not be saved") ? u'F'
                 : message.contains("has been kept as")                  ? u'K'
                 : message.contains("could not be moved aside")          ? u'N'
                                                                         : u'?';
    });
    for (const QChar letter : reports) {
        // N is the branch for every letter not named before it, so a new kind of report needs its
        // own letter here and its own wording in the callback above.
        const auto kind = letter == u'S'   ? BestTimesReport::Kind::Saved
                          : letter == u'F' ? BestTimesReport::Kind::Failed
                          : letter == u'K' ? BestTimesReport::Kind::KeptAside
                                           : BestTimesReport::Kind::NotKeptAside;
        teller(Report(kind));
    }
    QCOMPARE(shown, told);
}

// The words are a part of the message, not all of it. Where they begin with "Reason:" or end in a
// line break, they also pin down where the reason starts and stops.
void TestBestTimesTeller::wordsNameWhatFailed_data() {
    QTest::addColumn<BestTimesReport>("report");
    QTest::addColumn<QString>("words");

    BestTimesReport notUtf8 =
        Report(BestTimesReport::Kind::Failed, Failure::Step::ChooseFolder, true);
    notUtf8.path.clear();
    // The three escaped bytes are U+FFFD, the replacement character, in UTF-8. The expected words
    // hold the same character, so the name must be shown with it in place.
    notUtf8.failure = {Failure::Step::ChooseFolder,
                       QString::fromUtf8("/x/data\xef\xbf\xbd/zaprion"),
                       {},
                       Failure::Cause::NotUtf8};
    QTest::newRow("a folder whose name is not UTF-8, at start")
        << notUtf8
        << QString::fromUtf8(
               "The best times cannot be kept: the name of the folder "
               "/x/data\xef\xbf\xbd/zaprion cannot be used (it is not valid "
               "UTF-8).");
    // Copied to keep the empty path and the start flag; only the failure differs. It names no
    // file, because no folder was found.
    BestTimesReport noHome = notUtf8;
    noHome.failure = {Failure::Step::ChooseFolder, {}, {}, Failure::Cause::NoHome};
    QTest::newRow("no home folder, at start")
        << noHome
        << "The best times cannot be kept: neither HOME nor your user account names a home "
           "folder, so there is no folder of your own to keep them in.";
    BestTimesReport noAppData = notUtf8;
    noAppData.failure = {Failure::Step::ChooseFolder, {}, {}, Failure::Cause::NoAppData};
    QTest::newRow("no APPDATA, at start")
        << noAppData << "cannot be kept: APPDATA does not name a folder, so there is no folder";

    BestTimesReport folder = Report(BestTimesReport::Kind::Failed, Failure::Step::CreateFolder);
    folder.failure = {Failure::Step::CreateFolder, "/data", "Permission denied"};
    QTest::newRow("a folder that cannot be created")
        << folder << "Reason: the folder /data cannot be created: Permission denied\n";

    // Two paths are in play: the message opens with the best-times file that could not be saved,
    // while the reason names the lock file beside it.
    BestTimesReport fifoLock =
        Report(BestTimesReport::Kind::Failed, Failure::Step::CheckKind, true);
    fifoLock.failure = NotRegular("/data/HiTable.dat.lock", FileKind::Fifo);
    QTest::newRow("a FIFO as the lock file, at start")
        << fifoLock
        << "could not be saved to\n/data/HiTable.dat\n\nReason: /data/HiTable.dat.lock is a "
           "FIFO, not a regular file\n";
    BestTimesReport folderFile = Report(BestTimesReport::Kind::Failed, Failure::Step::CheckKind);
    folderFile.failure = NotRegular("/data/HiTable.dat", FileKind::Directory);
    QTest::newRow("a folder as the file")
        << folderFile << "Reason: /data/HiTable.dat is a folder, not a regular file\n";
    // This kind has no name of its own in the message, unlike the FIFO and the folder above.
    BestTimesReport device = Report(BestTimesReport::Kind::Failed, Failure::Step::CheckKind);
    device.failure = NotRegular("/data/HiTable.dat", FileKind::Other);
    QTest::newRow("something else as the file")
        << device << "Reason: /data/HiTable.dat is not a regular file\n";

    BestTimesReport hidden = Report(BestTimesReport::Kind::Failed, Failure::Step::CheckKind, true);
    hidden.failure = NotRegular("/data/HiTable.dat", FileKind::Hidden);
    QTest::newRow("a file marked hidden, at start")
        << hidden
        << "Reason: /data/HiTable.dat is marked hidden or as a system file, so Zaprion does not "
           "take it for its best times\n";

    BestTimesReport busy = Report(BestTimesReport::Kind::Failed, Failure::Step::WaitForLock);
    busy.failure.file = "/data/HiTable.dat.lock";
    // Clears the disk error that Report() fills in, since running out of waiting time has no
    // system error to quote.
    busy.failure.reason.clear();
    QTest::newRow("a lock held by another copy")
        << busy
        << "another copy of Zaprion kept the best times locked for more than 2 seconds "
           "(/data/HiTable.dat.lock)";
    BestTimesReport lock = Report(BestTimesReport::Kind::Failed, Failure::Step::Lock);
    lock.failure.file = "/data/HiTable.dat.lock";
    QTest::newRow("a lock file that cannot be made")
        << lock << "the lock file /data/HiTable.dat.lock cannot be made: No space left on device";
    // The row above already holds its own copy of the report, so changing it here affects only the
    // next row. Without a reason the sentence ends after "could not be made".
    lock.failure.reason.clear();
    QTest::newRow("a lock file that could not be made, no reason given")
        << lock << "Reason: the lock file /data/HiTable.dat.lock could not be made\n";

    BestTimesReport unreadable = Report(BestTimesReport::Kind::Failed, Failure::Step::Read);
    unreadable.failure.reason = "Permission denied";
    QTest::newRow("a file that cannot be read, on a save")
        << unreadable
        << "Reason: the best-times file cannot be read (Permission denied), and saving would "
           "overwrite it\n";
    // The same failure is worded differently by moment: on a save it warns of overwriting the
    // file, at start it only says that the file cannot be read.
    unreadable.atStart = true;
    QTest::newRow("a file that cannot be read, at start")
        << unreadable
        << "The best times cannot be read from\n/data/HiTable.dat\n(Permission denied).";
    QTest::newRow("a write that fails")
        << Report(BestTimesReport::Kind::Failed, Failure::Step::Write)
        << "Reason: it cannot be written: No space left on device\n";
    QTest::newRow("a damaged file still there")
        << Report(BestTimesReport::Kind::Failed, Failure::Step::KeepAside)
        << "Reason: the unreadable best-times file is still there, and saving would overwrite "
           "it\n";

    QTest::newRow("a damaged file kept aside by a save")
        << Report(BestTimesReport::Kind::KeptAside)
        << "(the file is empty).\n\nThe change is saved to the table as Zaprion last read it. "
           "The old file has been kept as\n/data/HiTable.dat.damaged";
    // The step is passed only to reach the start flag; the text in brackets comes from the damage.
    // At start the message says the table was reset, where the save above keeps the table last
    // read.
    BestTimesReport notATime = Report(BestTimesReport::Kind::KeptAside, Failure::Step::Write, true);
    notATime.damage.cause = Failure::Cause::NotATime;
    notATime.damage.line = 3;
    QTest::newRow("a time line that holds no time")
        << notATime << "(line 3 does not hold a time).\n\nThe table of best times has been reset.";
    BestTimesReport tooLong = notATime;
    tooLong.damage.cause = Failure::Cause::LineTooLong;
    tooLong.damage.line = 1;
    QTest::newRow("a line too long") << tooLong << "(line 1 is longer than 32767 characters)";
    BestTimesReport tooShort = notATime;
    tooShort.damage.cause = Failure::Cause::TooFewLines;
    // For this cause the number is how many lines the file has, not which line is wrong: 9 gives
    // "only 9 of its 20 lines".
    tooShort.damage.line = 9;
    QTest::newRow("too few lines") << tooShort << "(it has only 9 of its 20 lines)";
    BestTimesReport stuck = Report(BestTimesReport::Kind::NotKeptAside);
    // Here the brackets explain why the move failed, so the cause is set in the failure and the
    // damage stays as Report() made it.
    stuck.failure = {Failure::Step::KeepAside, stuck.path, {}, Failure::Cause::AllNamesTaken};
    QTest::newRow("every name for a kept copy taken")
        << stuck
        << "could not be moved aside (every name for a kept copy is already taken), so it has "
           "been left where it is.";
}

void TestBestTimesTeller::wordsNameWhatFailed() {
    QFETCH(BestTimesReport, report);
    QFETCH(QString, words);
    // The conversion below changes every slash in the expected words, not just those in paths, so
    // a row should use slashes only in paths.
    const QString message = BestTimesTeller::Words(report);
    // The paths are shown as the platform writes them.
    QVERIFY2(message.contains(QDir::toNativeSeparators(words)), qPrintable(message));
}

// Runs without a GUI application, so no display is needed: the messages end in a callback or a
// string, not in a window.
QTEST_GUILESS_MAIN(TestBestTimesTeller)
#include "tst_besttimesteller.moc"
