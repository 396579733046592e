// SPDX-License-Identifier: MIT
// A best-times file the system marks hidden or system is not the table: the table reads its
// defaults, the player is told why, and neither the start nor a new best time replaces the
// file, which stays exactly as it was. Only Windows can mark a file named HiTable.dat so.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class TestHiddenTimes : public QObject {
    Q_OBJECT

private slots:
    void aMarkedFileIsLeftAsItStands_data();
    void aMarkedFileIsLeftAsItStands();
};

void TestHiddenTimes::aMarkedFileIsLeftAsItStands_data() {
    QTest::addColumn<unsigned>("attributes");
#ifdef Q_OS_WIN
    QTest::newRow("hidden") << unsigned(FILE_ATTRIBUTE_HIDDEN);
    QTest::newRow("system") << unsigned(FILE_ATTRIBUTE_SYSTEM);
#endif
}

void TestHiddenTimes::aMarkedFileIsLeftAsItStands() {
#ifndef Q_OS_WIN
    QSKIP("only Windows marks a file named HiTable.dat hidden or system");
#else
    QFETCH(unsigned, attributes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    BestTimesTable mine;
    mine.ResetTimes();
    mine.names[1] = "Mine";
    mine.times[1] = 12;
    const QByteArray bytes = QByteArray::fromStdString(EncodeTable(mine));
    const QString path = dir.filePath(QStringLiteral("HiTable.dat"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QVERIFY(SetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()), attributes));

    std::vector<BestTimesReport> reports;
    BestTimesTable table;
    BestTimesFile file(
        table, [&reports](const BestTimesReport& r) { reports.push_back(r); }, dir.path());
    file.LoadTimes();
    QCOMPARE(table.names[1], std::string(kDefaultName));
    QVERIFY(!reports.empty());
    QCOMPARE(reports.back().kind, BestTimesReport::Kind::Failed);
    QCOMPARE(reports.back().failure.step, Failure::Step::CheckKind);
    QCOMPARE(reports.back().failure.found, FileKind::Hidden);

    const StoredEntry stored = file.StoreEntry("New", 10);
    QVERIFY(!stored.saved);
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
#endif
}

QTEST_GUILESS_MAIN(TestHiddenTimes)
#include "tst_hiddentimes.moc"
