// The table rules: place, making room, reset, and the time text.
#include <QtTest>

#include "besttimes/ZaprMod.h"

namespace {

ZaprMod TableWithTimes(const QList<int>& times) {
    ZaprMod table;
    for (int i = 1; i <= kPlaces; ++i) {
        table.HiNames[i] = "P" + std::to_string(i);
        table.HiTimes[i] = static_cast<Ticks>(times.at(i - 1));
    }
    return table;
}

const QList<int> kDefaults{6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000};
const QList<int> kHundreds{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};

}  // namespace

class TestZaprMod : public QObject {
    Q_OBJECT

private slots:
    void findPlace_data();
    void findPlace();
    void makeRoom_data();
    void makeRoom();
    void resetTimes_data();
    void resetTimes();
    void formatTime_data();
    void formatTime();
};

void TestZaprMod::findPlace_data() {
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("place");

    QTest::newRow("default table: 6000 does not qualify") << kDefaults << 6000 << 0;
    QTest::newRow("default table: 5999 is first") << kDefaults << 5999 << 1;
    QTest::newRow("default table: 0 is first") << kDefaults << 0 << 1;
    QTest::newRow("hundreds: 150 goes between 100 and 200") << kHundreds << 150 << 2;
    QTest::newRow("hundreds: a tie with 200 goes below it") << kHundreds << 200 << 3;
    QTest::newRow("hundreds: 999 is tenth") << kHundreds << 999 << 10;
    QTest::newRow("hundreds: a tie with the tenth does not qualify") << kHundreds << 1000 << 0;
    QTest::newRow("out of order: smallest index with a greater time")
        << QList<int>{500, 100, 900, 1000, 1000, 1000, 1000, 1000, 1000, 1000} << 300 << 1;
    QTest::newRow("out of order: no greater time anywhere, no place")
        << QList<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 50} << 950 << 0;
    QTest::newRow("negative stored times are compared signed")
        << QList<int>{-5, 200, 300, 400, 500, 600, 700, 800, 900, 1000} << 0 << 2;
    QTest::newRow("largest count against -32768 everywhere")
        << QList<int>(10, -32768) << 32767 << 0;
}

void TestZaprMod::findPlace() {
    QFETCH(QList<int>, times);
    QFETCH(int, time);
    QFETCH(int, place);
    const ZaprMod table = TableWithTimes(times);
    QCOMPARE(table.FindPlace(static_cast<Ticks>(time)), place);
}

void TestZaprMod::makeRoom_data() {
    QTest::addColumn<int>("place");
    // Entries 0 to 10 afterwards.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("times");

    QTest::newRow("place 10: only the tenth changes, to a copy of the ninth")
        << 10 << QStringList{"", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P9"}
        << QList<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 900};
    QTest::newRow("place 1: all move down, place 1 holds empty entry 0")
        << 1 << QStringList{"", "", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}
        << QList<int>{0, 0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    QTest::newRow("place 4: places above stay, place 4 keeps a copy of 3")
        << 4 << QStringList{"", "P1", "P2", "P3", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}
        << QList<int>{0, 100, 200, 300, 300, 400, 500, 600, 700, 800, 900};
}

void TestZaprMod::makeRoom() {
    QFETCH(int, place);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, times);
    ZaprMod table = TableWithTimes(kHundreds);
    table.CurTime = 123;

    table.MakeRoom(place);

    for (int i = 0; i <= kPlaces; ++i) {
        QCOMPARE(QString::fromStdString(table.HiNames[i]), names.at(i));
        QCOMPARE(int(table.HiTimes[i]), times.at(i));
    }
    QCOMPARE(table.CurTime, Ticks(123));
}

void TestZaprMod::resetTimes_data() {
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("curTime");

    QTest::newRow("empty table at start-up") << QList<int>(10, 0) << 0;
    QTest::newRow("after a game, CurTime kept") << kHundreds << 321;
    QTest::newRow("table from a damaged file") << QList<int>(10, -32768) << 32767;
}

void TestZaprMod::resetTimes() {
    QFETCH(QList<int>, times);
    QFETCH(int, curTime);
    ZaprMod table = TableWithTimes(times);
    table.CurTime = static_cast<Ticks>(curTime);

    table.ResetTimes();

    for (int i = 1; i <= kPlaces; ++i) {
        QCOMPARE(table.HiNames[i], std::string("!! Zaprion !!"));
        QCOMPARE(table.HiTimes[i], Ticks(6000));
    }
    QCOMPARE(table.HiNames[0], std::string());
    QCOMPARE(table.HiTimes[0], Ticks(0));
    QCOMPARE(int(table.CurTime), curTime);
}

void TestZaprMod::formatTime_data() {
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
    QTest::newRow("largest count") << 32767 << "5:27.67";
    QTest::newRow("negative, from a damaged file") << -5 << "-0:00.05";
    QTest::newRow("smallest count") << -32768 << "-5:27.68";
}

void TestZaprMod::formatTime() {
    QFETCH(int, ticks);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatTime(static_cast<Ticks>(ticks))), text);
}

QTEST_GUILESS_MAIN(TestZaprMod)
#include "tst_zaprmod.moc"
