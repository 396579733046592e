// SPDX-License-Identifier: MIT
// What the player is told about the best-times file: which reports become a message, and the
// words of the ones the file tests cannot bring about on this machine.
#include <QDir>
#include <QtTest>

#include "ui/BestTimesTeller.h"

namespace {

// Feeds made-up reports to BestTimesTeller and checks the messages that come out. Report() fills
// in every part of a report, and the data rows override what their case needs. One test sends a
// sequence of reports to a single teller, because whether a failure is told depends on the reports
// before it. The other asks the static Words() for the text of a single report, where no history
// matters.
BestTimesReport Report(BestTimesReport::Kind kind, Failure::Step step = Failure::Step::Write,
                       bool atStart = false) {
    BestTimesReport report;
    report.kind = kind;
    report.path = QStringLiteral("/data/HiTable.dat");
    report.failure = {step, QStringLiteral("/data/HiTable.dat"), "No space left on device"};
    report.damage = {Failure::Step::Decode, report.path, "the file is empty"};
    report.aside = QStringLiteral("/data/HiTable.dat.damaged");
    report.atStart = atStart;
    return report;
}

}  // namespace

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
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QString>("told");
    QTest::newRow("repeated failures: the first") << "FFF"
                                                  << "F";
    QTest::newRow("a save in between: told again") << "FFSF"
                                                   << "FF";
    // The second K is told although a failure came before it, yet it does not end the silence
    // about failures: the last F stays untold.
    QTest::newRow("a damaged file kept aside: always told") << "KFKF"
                                                            << "KFK";
    // N takes the place of the failure message, so the F after it is silent, and so are the second
    // N and its F.
    QTest::newRow("one that cannot be moved aside: it stands for the save failure") << "NFNF"
                                                                                    << "N";
}

void TestBestTimesTeller::aFailureIsToldOnceUntilASaveSucceeds() {
    QFETCH(QString, reports);
    QFETCH(QString, told);
    // The teller's callback appends here by reference, so this is declared first and outlives it.
    QString shown;
    // The wording tells which kind of message came. One that matches no phrase adds '?', which no
    // row expects, so it fails the comparison instead of going unnoticed.
    BestTimesTeller teller([&shown](const QString& message) {
        shown += message.startsWith("The best times could not be saved") ? u'F'
                 : message.contains("has been kept as")                  ? u'K'
                 : message.contains("could not be moved aside")          ? u'N'
                                                                         : u'?';
    });
    // For FFSF the first F is told, the second is silent, S ends the silence and the last F is
    // told again: FF.
    for (const QChar letter : reports) {
        const auto kind = letter == u'S'   ? BestTimesReport::Kind::Saved
                          : letter == u'F' ? BestTimesReport::Kind::Failed
                          : letter == u'K' ? BestTimesReport::Kind::KeptAside
                                           : BestTimesReport::Kind::NotKeptAside;
        teller(Report(kind));
    }
    QCOMPARE(shown, told);
}

void TestBestTimesTeller::wordsNameWhatFailed_data() {
    QTest::addColumn<BestTimesReport>("report");
    QTest::addColumn<QString>("words");

    BestTimesReport notUtf8 =
        Report(BestTimesReport::Kind::Failed, Failure::Step::ChooseFolder, true);
    // With no table path, the folder in the failure is the one name the message can give.
    notUtf8.path.clear();
    // The bytes EF BF BD are U+FFFD, the replacement character for bytes that cannot be decoded.
    notUtf8.failure = {Failure::Step::ChooseFolder,
                       QString::fromUtf8("/x/data\xef\xbf\xbd/zaprion"), "it is not valid UTF-8"};
    QTest::newRow("a folder whose name is not UTF-8, at start")
        << notUtf8
        << QString::fromUtf8(
               "The best times cannot be kept: the name of the folder "
               "/x/data\xef\xbf\xbd/zaprion cannot be used (it is not valid "
               "UTF-8).");
    BestTimesReport fifoLock =
        Report(BestTimesReport::Kind::Failed, Failure::Step::CheckKind, true);
    // The failing file is the lock while the path stays the table, so the message has to name
    // both.
    fifoLock.failure = {Failure::Step::CheckKind, "/data/HiTable.dat.lock", "a FIFO"};
    QTest::newRow("a FIFO as the lock file, at start")
        << fifoLock
        << "could not be saved to\n/data/HiTable.dat\n\nReason: /data/HiTable.dat.lock is not a "
           "regular file (it is a FIFO)";
    BestTimesReport busy = Report(BestTimesReport::Kind::Failed, Failure::Step::WaitForLock);
    busy.failure.file = "/data/HiTable.dat.lock";
    QTest::newRow("a lock held by another copy")
        << busy
        << "another copy of Zaprion kept the best times locked for more than 2 seconds "
           "(/data/HiTable.dat.lock)";
    // The expected reason and file name are the damage and aside that Report() fills in, not its
    // failure.
    QTest::newRow("a damaged file kept aside by a save")
        << Report(BestTimesReport::Kind::KeptAside)
        << "(the file is empty).\n\nThe change is saved to the table as Zaprion last read it. "
           "The old file has been kept as\n/data/HiTable.dat.damaged";
}

void TestBestTimesTeller::wordsNameWhatFailed() {
    QFETCH(BestTimesReport, report);
    QFETCH(QString, words);
    // A row may give just a fragment of the message, since containment is what is tested.
    const QString message = BestTimesTeller::Words(report);
    // The paths are shown as the platform writes them.
    QVERIFY2(message.contains(QDir::toNativeSeparators(words)), qPrintable(message));
}

// A QCoreApplication is enough here, because the messages go to a lambda and no widget is made.
QTEST_GUILESS_MAIN(TestBestTimesTeller)
#include "tst_besttimesteller.moc"
