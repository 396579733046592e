// SPDX-License-Identifier: MIT
// The table rules: place, making room, reset, and the time text.
#include <QtTest>
#include <climits>

#include "core/besttimes/BestTimesTable.h"

namespace {

// Builds a table whose places 1 to kPlaces take the list's values in order, so the 0-based list
// needs at least kPlaces values. Entry 0 keeps what the table was constructed with. The names P1,
// P2 and so on let a test see which entry moved where.
BestTimesTable TableWithTimes(const QList<int>& times) {
    BestTimesTable table;
    for (int i = 1; i <= kPlaces; ++i) {
        table.names[i] = "P" + std::to_string(i);
        table.times[i] = static_cast<Ticks>(times.at(i - 1));
    }
    return table;
}

// The same 6000 in each place that resetTimes expects after a reset.
const QList<int> kDefaults{6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000};
const QList<int> kHundreds{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};

}  // namespace

class TestBestTimesTable : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls each _data slot first, then runs the slot of the same name once per row.
    void findPlace_data();
    void findPlace();
    void makeRoom_data();
    void makeRoom();
    void resetTimes_data();
    void resetTimes();
    void formatTime_data();
    void formatTime();
};

void TestBestTimesTable::findPlace_data() {
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("time");
    // Places count from 1; 0 means the time earns no place.
    QTest::addColumn<int>("place");

    QTest::newRow("default table: 6000 does not qualify") << kDefaults << 6000 << 0;
    QTest::newRow("default table: 5999 is first") << kDefaults << 5999 << 1;
    QTest::newRow("default table: 0 is first") << kDefaults << 0 << 1;
    QTest::newRow("hundreds: 150 goes between 100 and 200") << kHundreds << 150 << 2;
    // Only a strictly greater time gives way: 200 at place 2 is not greater than 200, so the first
    // match is 300 at place 3.
    QTest::newRow("hundreds: a tie with 200 goes below it") << kHundreds << 200 << 3;
    QTest::newRow("hundreds: 999 is tenth") << kHundreds << 999 << 10;
    QTest::newRow("hundreds: a tie with the tenth does not qualify") << kHundreds << 1000 << 0;
    // 500 at place 1 already exceeds 300, so the smaller 100 after it doesn't matter.
    QTest::newRow("out of order: smallest index with a greater time")
        << QList<int>{500, 100, 900, 1000, 1000, 1000, 1000, 1000, 1000, 1000} << 300 << 1;
    QTest::newRow("out of order: no greater time anywhere, no place")
        << QList<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 50} << 950 << 0;
    // Read as unsigned, -5 would be a huge count and 0 would wrongly take place 1.
    QTest::newRow("negative stored times are compared signed")
        << QList<int>{-5, 200, 300, 400, 500, 600, 700, 800, 900, 1000} << 0 << 2;
    // Subtracting to compare would fail here in 16 bits: -32768 - 32767 is -65535, which wraps to
    // 1 and looks greater. The list needs parentheses, since braces would make two elements, 10
    // and -32768.
    QTest::newRow("largest count against -32768 everywhere")
        << QList<int>(10, -32768) << 32767 << 0;
}

void TestBestTimesTable::findPlace() {
    QFETCH(QList<int>, times);
    QFETCH(int, time);
    QFETCH(int, place);
    const BestTimesTable table = TableWithTimes(times);
    QCOMPARE(table.FindPlace(static_cast<Ticks>(time)), place);
}

void TestBestTimesTable::makeRoom_data() {
    QTest::addColumn<int>("place");
    // Entries 0 to 10 afterwards.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("times");

    // The old tenth entry, P10, drops out of the table.
    QTest::newRow("place 10: only the tenth changes, to a copy of the ninth")
        << 10 << QStringList{"", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P9"}
        << QList<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 900};
    QTest::newRow("place 1: all move down, place 1 holds empty entry 0")
        << 1 << QStringList{"", "", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}
        << QList<int>{0, 0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    // The opened place isn't cleared; it holds the entry from above until a new one is written
    // over it.
    QTest::newRow("place 4: places above stay, place 4 keeps a copy of 3")
        << 4 << QStringList{"", "P1", "P2", "P3", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}
        << QList<int>{0, 100, 200, 300, 300, 400, 500, 600, 700, 800, 900};
}

void TestBestTimesTable::makeRoom() {
    QFETCH(int, place);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, times);
    BestTimesTable table = TableWithTimes(kHundreds);

    table.MakeRoom(place);

    // Starts at 0 to check that entry 0, the source for place 1, is itself left unchanged.
    for (int i = 0; i <= kPlaces; ++i) {
        QCOMPARE(QString::fromStdString(table.names[i]), names.at(i));
        QCOMPARE(int(table.times[i]), times.at(i));
    }
}

void TestBestTimesTable::resetTimes_data() {
    QTest::addColumn<QList<int>>("times");

    QTest::newRow("empty table at start-up") << QList<int>(10, 0);
    QTest::newRow("after games") << kHundreds;
    QTest::newRow("table from a damaged file") << QList<int>(10, -32768);
}

void TestBestTimesTable::resetTimes() {
    QFETCH(QList<int>, times);
    BestTimesTable table = TableWithTimes(times);

    table.ResetTimes();

    for (int i = 1; i <= kPlaces; ++i) {
        QCOMPARE(table.names[i], std::string("!! Zaprion !!"));
        QCOMPARE(table.times[i], Ticks(6000));
    }
    // Entry 0 must stay empty, because making room at place 1 copies it down.
    QCOMPARE(table.names[0], std::string());
    QCOMPARE(table.times[0], Ticks(0));
}

void TestBestTimesTable::formatTime_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "0:00.00";
    QTest::newRow("hundredths get a leading zero") << 7 << "0:00.07";
    QTest::newRow("just under a second") << 59 << "0:00.59";
    QTest::newRow("one second") << 100 << "0:01.00";
    QTest::newRow("seconds get a leading zero") << 599 << "0:05.99";
    QTest::newRow("ten seconds, no leading zero") << 1000 << "0:10.00";
    QTest::newRow("one minute") << 6000 << "1:00.00";
    QTest::newRow("seconds wrap at a minute") << 6099 << "1:00.99";
    // 32767 is 5 * 6000 with 2767 left, which gives 27 seconds and 67 hundredths.
    QTest::newRow("largest count") << 32767 << "5:27.67";
    QTest::newRow("negative, from a damaged file") << -5 << "-0:00.05";
    QTest::newRow("smallest count") << -32768 << "-5:27.68";
    QTest::newRow("past the longest game, where a chart's axis may run") << 40000 << "6:40.00";
    // INT_MIN has no positive counterpart in an int, so plain negation would overflow. Its
    // magnitude 2147483648 is 357913 * 6000 + 5648, hence 56.48.
    QTest::newRow("smallest int keeps its sign") << INT_MIN << "-357913:56.48";
}

void TestBestTimesTable::formatTime() {
    QFETCH(int, ticks);
    QFETCH(QString, text);
    // Passed as an int without a cast to Ticks, so 40000 and INT_MIN arrive whole.
    QCOMPARE(QString::fromStdString(FormatTime(ticks)), text);
}

QTEST_GUILESS_MAIN(TestBestTimesTable)
#include "tst_besttimestable.moc"
