// SPDX-License-Identifier: MIT
// How Statistics words its figures: the unit each was counted in, "none" and "too few" where
// there are not enough games, a foul average, and when a best average was set.
#include <QDateTime>
#include <QLocale>
#include <QTest>

#include "ui/statistics/FigureWording.h"

// Fills a HistoryFigures by hand, words it with WordFigures and compares one of the resulting
// labels with the text expected. Each row names its label as a string, which Field turns into the
// member's text. A row sets only the figures it is about and leaves the others at their defaults.
// Decimal points and dates follow the default locale, which initTestCase sets before the rows are
// built.
Q_DECLARE_METATYPE(HistoryFigures)

namespace {

// The text of one label, by the member's name; a group as its three texts, groups in order.
QString Field(const FigureTexts& t, const QString& name) {
    // Joining the groups into one string lets a single expected text check their number, their
    // order and all three texts of each.
    if (name == QLatin1String("groups")) {
        QStringList rows;
        for (const FigureTexts::Group& g : t.groups) {
            rows << g.games + '|' + g.median + '|' + g.best;
        }
        return rows.join(QLatin1Char('/'));
    }
    // Pointers into t, so only the text that is asked for gets copied.
    const std::pair<const char*, const QString*> fields[] = {
        {"best", &t.best},   {"unit", &t.unit},         {"median", &t.median},
        {"fouls", &t.fouls}, {"average5", &t.average5}, {"best12", &t.best12}};
    for (const auto& [field, text] : fields) {
        if (name == QLatin1String(field)) {
            return *text;
        }
    }
    // qFatal ends the program, so a mistyped label name in a row cannot pass as an empty text.
    qFatal("no label %s", qPrintable(name));
}

}  // namespace

class TestFigureWording : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void eachFigureReadsInItsUnit_data();
    void eachFigureReadsInItsUnit();
};

void TestFigureWording::eachFigureReadsInItsUnit_data() {
    QTest::addColumn<HistoryFigures>("figures");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const HistoryFigures none;
    QTest::newRow("no games: the best reads none") << none << "best"
                                                   << "none";
    QTest::newRow("no stop: no unit note") << none << "unit"
                                           << "";

    HistoryFigures measured;
    measured.unit = TimeUnit::Milliseconds;
    // 254.34 is worded with one decimal, as 254.3 ms.
    measured.median = 254.34;
    // Counted in hundredths although unit says milliseconds: 21 reads 0:00.21, not 21.0 ms.
    measured.best = 21;
    QTest::newRow("the median as measured, in milliseconds") << measured << "median"
                                                             << "254.3 ms";
    QTest::newRow("the best time is the game's own, in hundredths, whatever the unit")
        << measured << "best"
        << "0:00.21";

    HistoryFigures older;
    // The unit stays at its default, in which 25 reads as 25 hundredths of a second.
    older.median = 25;
    QTest::newRow("the median of older games, in the hundredths they showed") << older << "median"
                                                                              << "0:00.25";

    HistoryFigures fouls;
    fouls.fouls = 3;
    // The share is a fraction of one: 0.125 reads 12.5 %.
    fouls.foulShare = 0.125;
    QTest::newRow("fouls with their share") << fouls << "fouls"
                                            << "3 (12.5 %)";

    HistoryFigures foulAverage;
    foulAverage.currentShort = AverageFigure{true, 0, 0};
    QTest::newRow("two fouls among the last five make the average a foul")
        << foulAverage << "average5"
        << "foul (two fouls among them)";

    const QDateTime set(QDate(2026, 12, 3), QTime(21, 14));
    HistoryFigures dated;
    // The moment is stored as milliseconds since the epoch and read back in local time, so the
    // expected text holds in whatever time zone the test runs.
    dated.bestLong = AverageFigure{false, 24, set.toMSecsSinceEpoch()};
    QTest::newRow("the best average of twelve with when it was set")
        << dated << "best12"
        << QStringLiteral("0:00.24 (%1)").arg(QLocale().toString(set, QLocale::ShortFormat));

    SpreadFigures few;
    // One below the limit, taken from the constant so that the row follows it when it changes. The
    // median and best are set all the same, to show that they are held back.
    few.stops = kFewestInGroup - 1;
    few.median = 30;
    few.best = 20;
    HistoryFigures tooFew;
    tooFew.inputs = {few};
    QTest::newRow("an input with too few stops has its count, no median and no best")
        << tooFew << "groups" << QStringLiteral("%1|too few|").arg(kFewestInGroup - 1);

    SpreadFigures mouse;
    mouse.stops = 5;
    mouse.median = 31;
    mouse.best = 22;
    SpreadFigures night;
    night.unit = TimeUnit::Milliseconds;
    night.stops = 6;
    night.median = 301.25;
    // Within a group the best follows the group's unit, so 240 reads 240.0 ms, unlike the overall
    // best, which stays in hundredths.
    night.best = 240;
    HistoryFigures groups;
    groups.inputs = {mouse};
    groups.parts = {night};
    QTest::newRow("parts of the day follow the inputs, each in its own unit")
        << groups << "groups"
        << "5|0:00.31|0:00.22/6|301.3 ms|240.0 ms";
}

void TestFigureWording::eachFigureReadsInItsUnit() {
    QFETCH(HistoryFigures, figures);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(Field(WordFigures(figures), field), expected);
}

QTEST_GUILESS_MAIN(TestFigureWording)
#include "tst_figurewording.moc"
