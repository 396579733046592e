// SPDX-License-Identifier: MIT
// How Statistics words its figures: the unit each was counted in, "none" and "too few" where
// there are not enough games, a foul average, and when a best average was set.
#include <QDateTime>
#include <QLocale>
#include <QTest>

#include <functional>

#include "ui/statistics/FigureWording.h"

Q_DECLARE_METATYPE(std::function<void(HistoryFigures&)>)
Q_DECLARE_METATYPE(std::function<QString(const FigureTexts&)>)

using Make = std::function<void(HistoryFigures&)>;
using Pick = std::function<QString(const FigureTexts&)>;

class TestFigureWording : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void eachFigureReadsInItsUnit_data();
    void eachFigureReadsInItsUnit();
};

void TestFigureWording::eachFigureReadsInItsUnit_data() {
    QTest::addColumn<Make>("make");
    QTest::addColumn<Pick>("pick");
    QTest::addColumn<QString>("expected");

    const Make none = [](HistoryFigures&) {};
    QTest::newRow("no games: the best reads none")
        << none << Pick([](const FigureTexts& t) { return t.best; }) << "none";
    QTest::newRow("no stop: no unit note")
        << none << Pick([](const FigureTexts& t) { return t.unit; }) << "";
    QTest::newRow("the median as measured, in milliseconds") << Make([](HistoryFigures& f) {
        f.unit = TimeUnit::Milliseconds;
        f.median = 254.34;
    }) << Pick([](const FigureTexts& t) { return t.median; }) << "254.3 ms";
    QTest::newRow("the median of older games, in the hundredths they showed")
        << Make([](HistoryFigures& f) { f.median = 25; })
        << Pick([](const FigureTexts& t) { return t.median; }) << "0:00.25";
    QTest::newRow("the best time is the game's own, in hundredths, whatever the unit")
        << Make([](HistoryFigures& f) {
               f.unit = TimeUnit::Milliseconds;
               f.best = 21;
           })
        << Pick([](const FigureTexts& t) { return t.best; }) << "0:00.21";
    QTest::newRow("fouls with their share") << Make([](HistoryFigures& f) {
        f.fouls = 3;
        f.foulShare = 0.125;
    }) << Pick([](const FigureTexts& t) { return t.fouls; })
                                            << "3 (12.5 %)";
    QTest::newRow("two fouls among the last five make the average a foul")
        << Make([](HistoryFigures& f) {
               f.currentShort = AverageFigure{true, 0, 0};
           })
        << Pick([](const FigureTexts& t) { return t.average5; }) << "foul (two fouls among them)";
    QTest::newRow("the best average of twelve with when it was set")
        << Make([](HistoryFigures& f) {
               const QDateTime set(QDate(2026, 12, 3), QTime(21, 14));
               f.bestLong = AverageFigure{false, 24, set.toMSecsSinceEpoch()};
           })
        << Pick([](const FigureTexts& t) { return t.best12; })
        << QStringLiteral("0:00.24 (%1)")
               .arg(QLocale().toString(QDateTime(QDate(2026, 12, 3), QTime(21, 14)),
                                       QLocale::ShortFormat));
    QTest::newRow("an input with too few stops has its count, no median and no best")
        << Make([](HistoryFigures& f) {
               SpreadFigures few;
               few.stops = kFewestInGroup - 1;
               few.median = 30;
               few.best = 20;
               f.inputs = {few};
           })
        << Pick([](const FigureTexts& t) {
               const FigureTexts::Group& g = t.groups.at(0);
               return g.games + '|' + g.median + '|' + g.best;
           })
        << QStringLiteral("%1|too few|").arg(kFewestInGroup - 1);
    QTest::newRow("parts of the day follow the inputs, each in its own unit")
        << Make([](HistoryFigures& f) {
               SpreadFigures mouse;
               mouse.stops = 5;
               mouse.median = 31;
               mouse.best = 22;
               SpreadFigures night;
               night.unit = TimeUnit::Milliseconds;
               night.stops = 6;
               night.median = 301.25;
               night.best = 240;
               f.inputs = {mouse};
               f.parts = {night};
           })
        << Pick([](const FigureTexts& t) {
               QStringList rows;
               for (const FigureTexts::Group& g : t.groups) {
                   rows << g.games + '|' + g.median + '|' + g.best;
               }
               return rows.join(QLatin1Char('/'));
           })
        << "5|0:00.31|0:00.22/6|301.3 ms|240.0 ms";
}

void TestFigureWording::eachFigureReadsInItsUnit() {
    QFETCH(Make, make);
    QFETCH(Pick, pick);
    QFETCH(QString, expected);
    HistoryFigures figures;
    make(figures);
    QCOMPARE(pick(WordFigures(figures)), expected);
}

QTEST_GUILESS_MAIN(TestFigureWording)
#include "tst_figurewording.moc"
