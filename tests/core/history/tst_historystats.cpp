// SPDX-License-Identifier: MIT
// The statistics of the history: every figure through a real store (the aggregate queries and
// the pure functions together), the histogram's bins, the moving average and "today".
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <ctime>
#include <limits>

#include "core/history/HistoryStats.h"
#include "core/history/HistoryStore.h"

namespace {

// Runs game lists through a temporary HistoryStore, whose snapshot ComputeFigures turns into the
// figures, or calls the pure functions directly on small inputs. Most lists are written as short
// texts, which Games and Measured turn into records with fixed finish times, so results don't
// depend on when the test runs. Expected numbers stand in data tables and meet the optional
// results in CompareFigure. There NaN stands for "no value", because a table column of plain
// doubles cannot hold an empty optional.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Noon on 1 June 2024, two hours east of UTC.
QDateTime Now() {
    // A fixed offset instead of a named zone keeps this moment at 10:00 UTC on any machine,
    // whatever its own zone and without a zone database.
    return QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone(2 * 3600));
}

// Games oldest first: "25" a stop of 25 ticks today, "F" a foul today, "y25" a stop late
// yesterday evening (local time), which must come before today's.
std::vector<GameRecord> Games(const QString& text) {
    // Local midnight is 22:00 UTC on 31 May. Stops marked "y" start an hour before it, at 23:00
    // local time, and all others start exactly on it, so the first game of today also tests the
    // lower edge of the day.
    const QDateTime midnight = QDateTime(Now().date(), QTime(0, 0), Now().timeZone());
    qint64 yesterday = midnight.toMSecsSinceEpoch() - 3600 * 1000;
    qint64 today = midnight.toMSecsSinceEpoch();
    std::vector<GameRecord> games;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("F")) {
            games.push_back(GameRecord::Foul(PressInput::Mouse, PressTiming::EventStamp, today));
            // Each game moves its own clock on by a second, so finish times are distinct and the
            // order within a day is the order of the text.
            today += 1000;
        } else if (token.startsWith(QLatin1Char('y'))) {
            // mid(1) drops the "y" and leaves the number: "y25" becomes 25.
            games.push_back(GameRecord::Stop(static_cast<Ticks>(token.mid(1).toInt()),
                                             PressInput::Space, PressTiming::Arrival, 0,
                                             yesterday));
            yesterday += 1000;
        } else {
            games.push_back(GameRecord::Stop(static_cast<Ticks>(token.toInt()), PressInput::Enter,
                                             PressTiming::EventStamp, 0, today));
            today += 1000;
        }
    }
    return games;
}

// A failed check returns from this helper only, not from the test that called it, so the figures
// after it are still compared. The name in the message tells which figure failed.
void CompareFigure(const char* name, const std::optional<double>& actual, double expected) {
    // NaN is unequal even to itself, so an expected "none" has to be found with isnan and not by
    // comparing.
    if (std::isnan(expected)) {
        QVERIFY2(!actual, qPrintable(QStringLiteral("%1 is %2, expected none")
                                         .arg(QLatin1String(name))
                                         .arg(actual.value_or(0))));
    } else {
        // This check has to come before the dereference below: when it fails it leaves the helper,
        // and an empty optional is never read.
        QVERIFY2(actual, qPrintable(QStringLiteral("%1 is none").arg(QLatin1String(name))));
        // Means and deviations are rounded doubles, so they are compared within a small tolerance.
        // The message prints 17 digits, enough to tell any two different doubles apart.
        QVERIFY2(std::abs(*actual - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 is %2, expected %3")
                                .arg(QLatin1String(name))
                                .arg(*actual, 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
    }
}

// Lets a figure kept in whole ticks go through CompareFigure like the others. An empty optional
// stays empty and does not become 0, which is a valid time.
std::optional<double> AsDouble(const std::optional<Ticks>& ticks) {
    return ticks ? std::optional<double>(*ticks) : std::nullopt;
}

// Stops and fouls a second apart, oldest first: "25" a stop of 25 ticks, "25/253100" one whose
// reaction was measured as 253.1 ms, "F" a foul, and "*n" after any of them n such games.
std::vector<GameRecord> Measured(const QString& text, qint64 startUtcMs = 1717236000000) {
    std::vector<GameRecord> games;
    // The default start is 10:00 UTC on 1 June 2024, the same moment as Now(), so short lists
    // finish on the day that Now() falls in.
    qint64 at = startUtcMs;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The repeat count is split off before the reaction, so both can stand in one token:
        // "20/200000*99" gives "20/200000" and 99, then 20 ticks and 200000 µs. Without a "*" the
        // game is added once.
        const QStringList repeat = token.split(QLatin1Char('*'));
        const QStringList parts = repeat[0].split(QLatin1Char('/'));
        const int times = repeat.size() > 1 ? repeat[1].toInt() : 1;
        for (int i = 0; i < times; ++i) {
            GameRecord game =
                parts[0] == QLatin1String("F")
                    ? GameRecord::Foul(PressInput::Mouse, PressTiming::EventStamp, at)
                    : GameRecord::Stop(static_cast<Ticks>(parts[0].toInt()), PressInput::Mouse,
                                       PressTiming::EventStamp, 0, at);
            // Only a token with a "/" sets the reaction. The others keep what the factory function
            // gave them, which is how a list mixes measured and unmeasured stops.
            if (parts.size() > 1) {
                game.reactionUs = parts[1].toLongLong();
            }
            games.push_back(game);
            at += 1000;
        }
    }
    return games;
}

// Returns a value, so it cannot use QVERIFY, which returns nothing. A failed snapshot is logged
// with its reason and gives empty figures for the caller's comparisons.
HistoryFigures FiguresOf(HistoryStore& store) {
    const auto snapshot = store.Snapshot(Now());
    if (!snapshot) {
        qWarning("%s", snapshot.Reason().c_str());
        return {};
    }
    return ComputeFigures(*snapshot);
}

// The average as a number, a foul as -1.
std::optional<double> AverageValue(const std::optional<AverageFigure>& average) {
    // There are three outcomes to tell apart: no average yet (empty), an average that is itself a
    // foul (-1, which no average of times from 0 up can be), and a number of ticks.
    if (!average) {
        return std::nullopt;
    }
    return average->foul ? -1.0 : average->ticks;
}

// Sets the process's time zone for the life of the object.
class LocalZone {
public:
    // The old value is read before the constructor's body overwrites it. tzset makes the C library
    // read TZ again; without it the process could go on using the zone it had already loaded.
    explicit LocalZone(const char* zone)
        : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Runs on every way out of the scope, so a check that fails and returns early does not leave
    // the zone changed for the tests that follow.
    ~LocalZone() {
        // An unset TZ and an empty one are different settings, and qgetenv gives an empty array
        // for both. Hence the separate flag and the unset.
        if (had_) {
            qputenv("TZ", old_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    // A copy would put the old zone back a second time, at the end of its own life, perhaps while
    // the original is still meant to be in force.
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray old_;
    bool had_;
};

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in "_data" fills the table for
// the slot of the same name without the ending, which then runs once for each row. Every test that
// needs a store makes its own in a new temporary directory, so no test or row sees another's
// games.
class TestHistoryStats : public QObject {
    Q_OBJECT

private slots:
    void figures_data() {
        QTest::addColumn<QString>("games");
        // Values streamed into a row must have exactly the column's type, as Qt Test does not
        // convert between numbers. That is why the counts are written 0LL and the times 25.0.
        QTest::addColumn<qint64>("played");
        QTest::addColumn<qint64>("fouls");
        QTest::addColumn<double>("foulShare");
        QTest::addColumn<double>("best");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("deviation");
        QTest::addColumn<double>("lastFive");
        QTest::addColumn<double>("today");
        // clang-format off
        QTest::newRow("empty history: nothing but zero counts")
            << "" << 0LL << 0LL << kNone << kNone << kNone << kNone << kNone << kNone << kNone;
        QTest::newRow("one stop: no deviation from a single time")
            << "25" << 1LL << 0LL << 0.0 << 25.0 << 25.0 << 25.0 << kNone << kNone << 25.0;
        // The fouls are today's, yet today's average is none: it needs a stop, not just a game.
        // The foul share needs only games and is 3 / 3.
        QTest::newRow("fouls only: games, but no time")
            << "F F F" << 3LL << 3LL << 1.0 << kNone << kNone << kNone << kNone << kNone << kNone;
        // The deviation divides by one less than the count: (100 + 0 + 100) / 2 = 100, whose root
        // is 10. This is also why a single time has none.
        QTest::newRow("odd count: the median is the middle time")
            << "30 10 20" << 3LL << 0LL << 0.0 << 10.0 << 20.0 << 20.0 << 10.0 << kNone << 20.0;
        // The squared distances from 25 are 225, 225, 25 and 25. Their sum, 500, divided by 3 has
        // the root 12.9099.
        QTest::newRow("even count: the median is halfway between the middle two")
            << "40 10 30 20" << 4LL << 0LL << 0.0 << 10.0 << 25.0 << 25.0 << 12.909944487358056
            << kNone << 25.0;
        // A deviation of 0 differs from none: there are enough times, they just don't differ. Six
        // stops are also enough for the average of the last five.
        QTest::newRow("ties: equal times have no spread")
            << "25 25 25 25 25 25" << 6LL << 0LL << 0.0 << 25.0 << 25.0 << 25.0 << 0.0 << 25.0
            << 25.0;
        QTest::newRow("ties at the middle of an even count")
            << "20 30 30 40" << 4LL << 0LL << 0.0 << 20.0 << 30.0 << 30.0 << 8.16496580927726
            << kNone << 30.0;
        // Fouls go into the share, 2 / 4, but not into the mean, (20 + 40) / 2 = 30, nor into the
        // best.
        QTest::newRow("fouls count as games, not as times")
            << "20 F 40 F" << 4LL << 2LL << 0.5 << 20.0 << 30.0 << 30.0 << 14.142135623730951
            << kNone << 30.0;
        // The last five stops are 10 20 30 40 50, average 30. Were the foul to take one of the
        // five places, only 20 30 40 50 would be left. The 100 falls out of the five but counts in
        // the mean, 250 / 6.
        QTest::newRow("last five: the latest stops only, fouls skipped")
            << "100 10 20 F 30 40 50" << 7LL << 1LL << 1.0 / 7 << 10.0 << 250.0 / 6 << 35.0
            << 31.88521078284832 << 30.0 << 250.0 / 6;
        // Only 30 and 50 are today's, average 40, while the mean takes all four: 110 / 4 = 27.5.
        // The best, 10, is from last night.
        QTest::newRow("today: last night's games left out")
            << "y10 y20 30 50" << 4LL << 0LL << 0.0 << 10.0 << 27.5 << 25.0 << 17.07825127659933
            << kNone << 40.0;
        // The sum 65534 no longer fits a signed 16-bit number, so it must be added up in a wider
        // type. A time of 0 is a real best and must not be taken for none.
        QTest::newRow("the longest times a game can have")
            << "32767 32767 0" << 3LL << 0LL << 0.0 << 0.0 << 65534.0 / 3 << 32767.0
            << 18918.036270536468 << kNone << 65534.0 / 3;
        // clang-format on
    }
    void figures() {
        QFETCH(QString, games);
        // The directory is declared before the store, so it is destroyed after it: the store has
        // let go of its files when they are deleted.
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY2(store.IsOpen(), store.Opened().Reason().c_str());
        QVERIFY(store.Append(Games(games)));
        const auto snapshot = store.Snapshot(Now());
        QVERIFY2(snapshot, snapshot.Reason().c_str());
        const HistoryFigures figures = ComputeFigures(*snapshot);

        QFETCH(double, foulShare);
        QFETCH(double, best);
        QFETCH(double, mean);
        QFETCH(double, median);
        QFETCH(double, deviation);
        QFETCH(double, lastFive);
        QFETCH(double, today);
        // QTEST reads the expected value from the named column. That column is called "played"
        // because "games" already holds the text of the row.
        QTEST(figures.games, "played");
        QTEST(figures.fouls, "fouls");
        CompareFigure("foul share", figures.foulShare, foulShare);
        CompareFigure("best", AsDouble(figures.best), best);
        CompareFigure("mean", figures.mean, mean);
        CompareFigure("median", figures.median, median);
        CompareFigure("deviation", figures.deviation, deviation);
        CompareFigure("last five", figures.recentAverage, lastFive);
        CompareFigure("today", figures.todayAverage, today);

        // Whatever the games, the histogram counts every stop once.
        qint64 counted = 0;
        // The counts include the overflow bar, so a stop beyond the last regular bar is not lost.
        // With no stops there are no bars and both sides are 0.
        for (const qint64 count : HistogramOf(snapshot->stopTimes).counts) {
            counted += count;
        }
        QCOMPARE(counted, figures.stops);
    }

    void latestStopsAreOldestFirstAndAtMostAHundred() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QStringList text;
        // Each stop's time is its own number in the sequence, so the values kept show which stops
        // were taken. A foul after every seventh stop would push the oldest value kept above 21 if
        // fouls used up places.
        for (int i = 1; i <= kTrendLength + 20; ++i) {
            text << QString::number(i);
            if (i % 7 == 0) {
                text << QStringLiteral("F");
            }
        }
        QVERIFY(store.Append(Games(text.join(QLatin1Char(' ')))));
        const auto snapshot = store.Snapshot(Now());
        QVERIFY(snapshot);
        const std::vector<Ticks>& stops = snapshot->lastStops;
        QCOMPARE(stops.size(), std::size_t(kTrendLength));
        QCOMPARE(stops.front(), Ticks(21));
        QCOMPARE(stops.back(), Ticks(kTrendLength + 20));
        // The times grow with the order of finish, so sorted values mean that the oldest comes
        // first.
        QVERIFY(std::is_sorted(stops.begin(), stops.end()));
    }

    void histogramCountsEachBar() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        // Quartiles 22 and 27 put the fence at 35: bars two ticks wide from 20 to 36, and the
        // distracted 2-second game alone in the overflow bar.
        QVERIFY(store.Append(Games("20 21 22 23 24 25 26 27 28 29 200 F")));
        const auto snapshot = store.Snapshot(Now());
        QVERIFY(snapshot);
        const Histogram histogram = HistogramOf(snapshot->stopTimes);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The bars start at 20, 22, 24 and so on up to 34. The counts have nine entries
        // for eight bars, as the overflow bar comes last.
        QCOMPARE(histogram.bins, (HistogramBins{20, 2, 8, true}));
        QCOMPARE(histogram.counts, (std::vector<qint64>{2, 2, 2, 2, 2, 0, 0, 0, 1}));
    }

    void histogramBins_data() {
        QTest::addColumn<QList<int>>("stops");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("overflow");
        // Even with no bars the width is 1, not 0.
        QTest::newRow("no stops: no bars") << QList<int>{} << 0 << 1 << 0 << false;
        QTest::newRow("ties: one bar one tick wide")
            << QList<int>{25, 25, 25, 25} << 25 << 1 << 1 << false;
        // Quartiles 25 and 35: the fence is at 50.
        QTest::newRow("a slow tail beyond the fence shares the last bar")
            << QList<int>{18, 25, 25, 30, 30, 35, 35, 35, 60} << 15 << 5 << 8 << true;
        // Eleven bars of 2 from 20 on end at 42. A bar holds its lower edge but not its upper one,
        // so the slowest time, 40, needs the bar from 40 to 42.
        QTest::newRow("no tail: bars reach the slowest time")
            << QList<int>{20, 25, 25, 30, 30, 35, 35, 35, 40} << 20 << 2 << 11 << false;
        // Seven bars of 5000 end at 35000, above the largest tick count of 32767, so an upper edge
        // need not itself be a possible time.
        QTest::newRow("the whole range of a tick count")
            << QList<int>{0, 0, 32767, 32767, 32767} << 0 << 5000 << 7 << false;
    }
    void histogramBins() {
        QFETCH(QList<int>, stops);
        std::vector<TimeCount> times;
        // Joins equal neighbours into one entry with a count, as in 25 25 30 to {25, 2} and {30,
        // 1}. The rows must therefore list their stops in ascending order, or a time would get two
        // entries.
        for (const int ticks : stops) {
            if (times.empty() || times.back().ticks != ticks) {
                times.push_back({static_cast<Ticks>(ticks), 0});
            }
            ++times.back().count;
        }
        const HistogramBins bins = ChooseHistogramBins(times);
        // The cast matches the column's type, which QTEST requires to be the same as that of the
        // actual value.
        QTEST(int(bins.first), "first");
        QTEST(bins.width, "width");
        QTEST(bins.count, "count");
        QTEST(bins.overflow, "overflow");
    }

    void movingAverage_data() {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<double>>("averages");
        QTest::newRow("fewer than the window: none")
            << QList<int>{10, 20, 30, 40} << QList<double>{kNone, kNone, kNone, kNone};
        // Each average covers a value and the four before it: 10 to 50 gives 30, 20 to 60 gives
        // 40, and 30 40 50 60 5 gives 185 / 5 = 37.
        QTest::newRow("trailing, from the fifth value on")
            << QList<int>{10, 20, 30, 40, 50, 60, 5}
            << QList<double>{kNone, kNone, kNone, kNone, 30, 40, 37};
    }
    void movingAverage() {
        QFETCH(QList<int>, values);
        QFETCH(QList<double>, averages);
        const auto result =
            MovingAverage(std::vector<Ticks>(values.begin(), values.end()), kMovingAverageWindow);
        // The result has one entry for each value, empty ones included, so an average keeps the
        // index of the value it ends on. The check also guards the indexing below.
        QCOMPARE(result.size(), std::size_t(averages.size()));
        for (qsizetype i = 0; i < averages.size(); ++i) {
            CompareFigure("average", result[i], averages[i]);
        }
    }

    void dayOf_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        const QTimeZone east(2 * 3600);
        const QTimeZone berlin("Europe/Berlin");
        // The rows for the changes of the clocks need the system's zone data. Without it the check
        // fails here, before any row is added.
        QVERIFY(berlin.isValid());
        auto utc = [](int y, int m, int d, int h) {
            return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
        };
        QTest::newRow("noon two hours east of UTC")
            << QDateTime(QDate(2024, 6, 1), QTime(12, 0), east) << utc(2024, 5, 31, 22)
            << utc(2024, 6, 1, 22);
        // Has the same range as noon. The end is the first millisecond of the next day, here one
        // millisecond after the moment itself.
        QTest::newRow("the last millisecond of the day")
            << QDateTime(QDate(2024, 6, 1), QTime(23, 59, 59, 999), east) << utc(2024, 5, 31, 22)
            << utc(2024, 6, 1, 22);
        // From 23:00 UTC on the 30th to 22:00 UTC on the 31st is 23 hours. Adding 24 hours to the
        // start would take in the first hour of 1 April.
        QTest::newRow("clocks go forward: a 23-hour day")
            << QDateTime(QDate(2024, 3, 31), QTime(12, 0), berlin) << utc(2024, 3, 30, 23)
            << utc(2024, 3, 31, 22);
        // From 22:00 UTC to 23:00 UTC a day later is 25 hours. A fixed length of 24 would leave
        // out the last hour.
        QTest::newRow("clocks go back: a 25-hour day")
            << QDateTime(QDate(2024, 10, 27), QTime(12, 0), berlin) << utc(2024, 10, 26, 22)
            << utc(2024, 10, 27, 23);
    }
    void dayOf() {
        QFETCH(QDateTime, moment);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QCOMPARE(DayOf(moment), (TimeRange{from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()}));
    }

    // Each day's median in the player's zone, read from a store: a day that a change of the
    // clocks cuts in two is one day, a day of fouls only is no day, and a new best is a stop
    // faster than every one on the days before.
    void dailyMedians_data() {
        QTest::addColumn<QByteArray>("zone");
        // "yyyy-MM-ddTHH:mm TICKS" in UTC; "F" for a foul.
        QTest::addColumn<QStringList>("games");
        // "yyyy-MM-dd MEDIAN" local, "*" after a day that set a new best.
        QTest::addColumn<QStringList>("days");
        // 30 and 40 give the median 35, and the first day with a stop always sets a best. On 3
        // June the 30 lies below that median but only equals the fastest stop so far, so the day
        // gets no star. 2 June, with its one foul, is missing.
        QTest::newRow("UTC: fouls and an equal best")
            << QByteArray("UTC")
            << QStringList{"2024-06-01T10:00 30", "2024-06-01T23:59 40", "2024-06-02T09:00 F",
                           "2024-06-03T00:00 30", "2024-06-03T08:00 F"}
            << QStringList{"2024-06-01 35 *", "2024-06-03 30"};
        // 31 March 2024 has 23 hours: 23:30 UTC is already the 31st, 21:30 UTC still is.
        QTest::newRow("Berlin: clocks go forward")
            << QByteArray("Europe/Berlin")
            << QStringList{"2024-03-30T22:30 40", "2024-03-30T23:30 30", "2024-03-31T01:30 50",
                           "2024-03-31T21:30 20", "2024-03-31T22:30 35"}
            << QStringList{"2024-03-30 40 *", "2024-03-31 30 *", "2024-04-01 35"};
        // 27 October 2024 has 25 hours, and the same time on both sides of the change.
        QTest::newRow("Berlin: clocks go back")
            << QByteArray("Europe/Berlin")
            << QStringList{"2024-10-26T22:30 25", "2024-10-27T00:30 25", "2024-10-27T01:30 25",
                           "2024-10-27T22:30 45", "2024-10-27T23:30 24"}
            << QStringList{"2024-10-27 25 *", "2024-10-28 24 *"};
        QTest::newRow("no stops at all")
            << QByteArray("Europe/Berlin") << QStringList{"2024-06-01T10:00 F"} << QStringList{};
    }
    void dailyMedians() {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, games);
        QFETCH(QStringList, days);
        // An unknown zone name gives an invalid QTimeZone, so this is checked before any game is
        // built.
        const QTimeZone timeZone(zone);
        QVERIFY(timeZone.isValid());
        std::vector<GameRecord> records;
        for (const QString& game : games) {
            const QStringList parts = game.split(QLatin1Char(' '));
            QDateTime at = QDateTime::fromString(parts[0], Qt::ISODate);
            // The text has no zone, so it is parsed as local time. setTimeZone keeps the clock
            // reading and only declares it UTC; a conversion would shift it by the offset of the
            // machine running the test.
            at.setTimeZone(QTimeZone::utc());
            QVERIFY(at.isValid());
            records.push_back(parts[1] == QLatin1String("F")
                                  ? GameRecord::Foul(PressInput::Mouse, PressTiming::EventStamp,
                                                     at.toMSecsSinceEpoch())
                                  : GameRecord::Stop(static_cast<Ticks>(parts[1].toInt()),
                                                     PressInput::Mouse, PressTiming::EventStamp, 0,
                                                     at.toMSecsSinceEpoch()));
        }
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY(store.Append(records));
        const auto byDay = store.StopsByDay(timeZone);
        QVERIFY(byDay);
        QStringList seen;
        // Days are written in the same form as the table and compared as one list, so an extra,
        // missing or misplaced day fails as well as a wrong median.
        for (const DayMedian& day : DailyMedians(*byDay)) {
            seen << day.day.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(day.median) +
                        (day.newBest ? " *" : "");
        }
        QCOMPARE(seen, days);
    }

    void offsetSpans_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("spans");  // "fromUTC toUTC offsetSeconds"
        QTest::newRow("UTC has one offset")
            << QByteArray("UTC") << "2024-01-01T00:00:00Z"
            << "2025-01-01T00:00:00Z" << QStringList{"2024-01-01T00:00:00Z 2025-01-01T00:00:00Z 0"};
        // The spans join without gaps: each ends at the moment the next begins. The first and last
        // are cut to the range asked for, not to the zone's own changes.
        QTest::newRow("Berlin over a year")
            << QByteArray("Europe/Berlin") << "2024-01-01T00:00:00Z"
            << "2025-01-01T00:00:00Z"
            << QStringList{"2024-01-01T00:00:00Z 2024-03-31T01:00:00Z 3600",
                           "2024-03-31T01:00:00Z 2024-10-27T01:00:00Z 7200",
                           "2024-10-27T01:00:00Z 2025-01-01T00:00:00Z 3600"};
        // A change exactly at the start belongs to the new offset. There is one span of 7200 s and
        // no empty one of 3600 s before it.
        QTest::newRow("Berlin from the very change on")
            << QByteArray("Europe/Berlin") << "2024-03-31T01:00:00Z"
            << "2024-04-01T00:00:00Z"
            << QStringList{"2024-03-31T01:00:00Z 2024-04-01T00:00:00Z 7200"};
    }
    void offsetSpans() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, spans);
        // The texts end in "Z", so they are parsed as UTC whatever the machine's zone.
        auto ms = [](const QString& text) {
            return QDateTime::fromString(text, Qt::ISODate).toMSecsSinceEpoch();
        };
        auto text = [](qint64 ms) {
            // Spelt out: Qt's ISO text of a UTC time differs between platforms ("Z", "+00:00").
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
                       .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                   QLatin1Char('Z');
        };
        QStringList seen;
        for (const OffsetSpan& span : OffsetSpans(QTimeZone(zone), ms(from), ms(to))) {
            seen << QStringLiteral("%1 %2 %3")
                        .arg(text(span.fromUtcMs), text(span.toUtcMs))
                        .arg(span.offsetSeconds);
        }
        QCOMPARE(seen, spans);
    }

    // Worked by hand: each window's best and worst left out, a foul the worst.
    void averagesOfFiveAndTwelve_data() {
        // The same value that AverageValue returns for a foul, so that the table can expect one.
        const double foul = -1.0;
        QTest::addColumn<QString>("games");
        QTest::addColumn<double>("current5");
        QTest::addColumn<double>("current12");
        QTest::addColumn<double>("best5");
        QTest::addColumn<int>("best5Game");
        QTest::addColumn<double>("best12");
        // clang-format off
        QTest::newRow("four games: no average yet")
            << "20 21 22 23" << kNone << kNone << kNone << 0 << kNone;
        // What remains is 30, 20 and 25, average 25. The window is complete with the fifth game,
        // so the best was set there.
        QTest::newRow("five stops: 10 and 40 left out")
            << "30 20 25 40 10" << 25.0 << kNone << 25.0 << 5 << kNone;
        // The foul is left out as the worst and 10 as the best. 40 now stays in: (30 + 25 + 40) /
        // 3.
        QTest::newRow("one foul is the worst time")
            << "30 F 25 40 10" << 95.0 / 3 << kNone << 95.0 / 3 << 5 << kNone;
        // Only one foul can be left out as the worst, so the other makes the whole window a foul.
        // Such a window is a current average but never a best, hence none and game 0.
        QTest::newRow("two fouls make the average a foul")
            << "30 F 25 F 10" << foul << kNone << kNone << 0 << kNone;
        // Windows of 5: 24, 26, 94/3, 36, 40, 40, 40, 40; of 12: one foul, 20 left out.
        QTest::newRow("the best of 5 was set long ago")
            << "20 22 24 26 28 F 40*6" << 40.0 << 34.0 << 24.0 << 5 << 34.0;
        // The window of games 1 to 5 holds both fouls; that of games 2 to 6 holds one and gives
        // 30. Later windows only equal it, and a tie keeps the earlier date, so the best stays at
        // game 6. All twelve games still hold both fouls.
        QTest::newRow("two fouls in twelve, none in the last five")
            << "F 30 F 30*9" << 30.0 << foul << 30.0 << 6 << kNone;
        // clang-format on
    }
    void averagesOfFiveAndTwelve() {
        QFETCH(QString, games);
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        const std::vector<GameRecord> records = Measured(games);
        QVERIFY(store.Append(records));
        const HistoryFigures figures = FiguresOf(store);
        QFETCH(double, current5);
        QFETCH(double, current12);
        QFETCH(double, best5);
        QFETCH(int, best5Game);
        QFETCH(double, best12);
        CompareFigure("current of 5", AverageValue(figures.currentShort), current5);
        CompareFigure("current of 12", AverageValue(figures.currentLong), current12);
        CompareFigure("best of 5", AverageValue(figures.bestShort), best5);
        CompareFigure("best of 12", AverageValue(figures.bestLong), best12);
        // best5Game counts from 1, with 0 for rows that expect no best. The date of a best is the
        // finish time of the last game in its window, not of its first or fastest.
        if (best5Game > 0) {
            QCOMPARE(figures.bestShort->setUtcMs, records[best5Game - 1].finishedUtcMs);
        }
    }

    // Games added one at a time, out of order (a clock set back), or at once give the same
    // averages: the windows follow the order of finish, not of arrival.
    void averagesKeptWhereverAGameLands() {
        const std::vector<GameRecord> games = Measured("20 22 24 26 28 F 40 40 40 40 40 40 18");
        QTemporaryDir whole;
        QTemporaryDir shuffled;
        HistoryStore at_once(whole.path());
        HistoryStore one_by_one(shuffled.path());
        QVERIFY(at_once.Append(games));
        // Each of the 13 indexes occurs once. The newest game goes in first, so every later one
        // lands before a game already stored and changes windows that were already complete.
        for (const std::size_t i : {12, 3, 0, 7, 1, 11, 5, 9, 2, 10, 4, 8, 6}) {
            QVERIFY(one_by_one.Append(games[i]));
        }
        const HistoryFigures expected = FiguresOf(at_once);
        const HistoryFigures actual = FiguresOf(one_by_one);
        QCOMPARE(actual.bestShort, expected.bestShort);
        QCOMPARE(actual.bestLong, expected.bestLong);
        QCOMPARE(actual.currentShort, expected.currentShort);
        // Two stores could agree on a wrong result, so the values are also checked against numbers
        // worked by hand: 20 and 28 left out of the first five gives 24.
        CompareFigure("best of 5", AverageValue(expected.bestShort), 24.0);
        // The last five, 40 40 40 40 18: 18 and one 40 left out.
        CompareFigure("current of 5", AverageValue(expected.currentShort), 40.0);
    }

    // Milliseconds where every stop counted was measured; hundredths, of every stop, where
    // one was not. Worked by hand.
    void spread_data() {
        QTest::addColumn<QString>("games");
        QTest::addColumn<bool>("inMs");
        QTest::addColumn<double>("best");
        QTest::addColumn<double>("p10");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("p90");
        QTest::addColumn<double>("slowest");
        QTest::addColumn<double>("mean");
        // clang-format off
        QTest::newRow("nine measured stops: too few for the 10th and 90th percentiles")
            << "20/201000 20/202000 20/203000 20/204000 20/205000 20/206000 20/207000 "
               "20/208000 20/209000"
            << true << 201.0 << kNone << 205.0 << kNone << kNone << 205.0;
        // The blank that ends the first literal is needed, as the two are joined into one text.
        // With ten stops the percentiles are times that occurred: the first, 201, and the ninth,
        // 209. The median is halfway between 205 and 206.
        QTest::newRow("ten measured stops: every figure in milliseconds")
            << "20/201000 20/202000 20/203000 20/204000 20/205000 20/206000 20/207000 "
               "20/208000 20/209000 21/210000"
            << true << 201.0 << 201.0 << 205.5 << 209.0 << kNone << 205.5;
        // The 25 has no reaction, so the measured ones are set aside for all figures and units are
        // not mixed. The mean is (9 × 20 + 21 + 25) / 11.
        QTest::newRow("one older stop: every figure in hundredths")
            << "20/201000 20/202000 20/203000 20/204000 20/205000 20/206000 20/207000 "
               "20/208000 20/209000 21/210000 25"
            << false << 20.0 << 20.0 << 20.0 << 21.0 << kNone << 226.0 / 11;
        // The fouls have no reaction either, but only stops decide the unit, so it stays
        // milliseconds.
        QTest::newRow("fouls are no stops")
            << "F 20/200500 F 22/220500" << true << 200.5 << kNone << 210.5 << kNone << kNone
            << 210.5;
        // One percent of 100 is one stop, so its 900 ms is the figure. It moves the mean to (99 ×
        // 200 + 900) / 100 = 207 and leaves the 90th percentile at 200.
        QTest::newRow("a hundred stops: the slowest 1 % is the slowest one")
            << "20/200000*99 90/900000" << true << 200.0 << 200.0 << 200.0 << 200.0 << 900.0
            << 207.0;
        // One percent of 200 is two stops: (60 + 90) / 2 = 75. The 30 is not among them.
        QTest::newRow("two hundred stops: the mean of the slowest two")
            << "20*197 30 60 90" << false << 20.0 << 20.0 << 20.0 << 20.0 << 75.0
            << (20.0 * 197 + 180) / 200;
        // clang-format on
    }
    void spread() {
        QFETCH(QString, games);
        QFETCH(bool, inMs);
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY(store.Append(Measured(games)));
        const HistoryFigures figures = FiguresOf(store);
        QCOMPARE(figures.unit, inMs ? TimeUnit::Milliseconds : TimeUnit::Hundredths);
        // The spread carries a unit of its own, which must agree with that of the figures around
        // it, or the numbers would be read on the wrong scale.
        QCOMPARE(figures.spread.unit, figures.unit);
        QFETCH(double, best);
        QFETCH(double, p10);
        QFETCH(double, median);
        QFETCH(double, p90);
        QFETCH(double, slowest);
        QFETCH(double, mean);
        CompareFigure("best", figures.spread.best, best);
        CompareFigure("10th percentile", figures.spread.p10, p10);
        CompareFigure("median", figures.spread.median, median);
        // The median appears in two places and both are held to the same expected value, so they
        // cannot drift apart.
        CompareFigure("median shown", figures.median, median);
        CompareFigure("90th percentile", figures.spread.p90, p90);
        CompareFigure("slowest 1 %", figures.spread.slowest, slowest);
        CompareFigure("mean", figures.mean, mean);
    }

    // Berlin's clocks went forward at 02:00 on 31 March 2024: the day had 23 hours. Each game
    // counts in the part of the day of the local time it finished at, as recorded: one from
    // New York stays in New York's evening.
    void partsOfTheDayByTheLocalTimeRecordedDaysByTheZone() {
#ifdef Q_OS_WIN
        QSKIP("Windows takes no zone name from TZ: the day with 23 hours cannot be made here");
#endif
        // Must come before any game is made: the records take their offset from UTC from the
        // process's zone. The foul's local time of 13:00 below depends on it too.
        const LocalZone berlin("Europe/Berlin");
        const auto stop = [](int ticks, PressInput input, const char* utc) {
            return GameRecord::Stop(
                static_cast<Ticks>(ticks), input, PressTiming::EventStamp, 0,
                QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate).toMSecsSinceEpoch());
        };
        std::vector<GameRecord> games{
            stop(30, PressInput::Mouse, "2024-03-30T22:30:00Z"),  // 23:30 CET, 30 March
            stop(26, PressInput::Mouse, "2024-03-30T23:10:00Z"),  // 00:10 CET
            stop(20, PressInput::Mouse, "2024-03-31T00:30:00Z"),  // 01:30 CET
            stop(24, PressInput::Mouse, "2024-03-31T01:30:00Z"),  // 03:30 CEST
            stop(28, PressInput::Mouse, "2024-03-31T02:30:00Z"),  // 04:30 CEST
            stop(22, PressInput::Mouse, "2024-03-31T03:59:00Z"),  // 05:59 CEST
            stop(40, PressInput::Enter, "2024-03-31T04:00:00Z"),  // 06:00 CEST: morning
            stop(50, PressInput::Mouse, "2024-03-31T03:00:00Z"),  // 23:00 in New York
            stop(21, PressInput::Space, "2024-04-01T10:00:00Z"),  // 12:00 CEST, 1 April
            GameRecord::Foul(PressInput::Space, PressTiming::EventStamp,
                             QDateTime(QDate(2024, 4, 1), QTime(13, 0)).toMSecsSinceEpoch()),
        };
        // The clocks changed at 01:00 UTC. The stop at 00:30 UTC still has one hour, the one at
        // 01:30 UTC has two. This also shows that the zone set above took effect.
        QCOMPARE(games[2].utcOffsetS, 3600);
        QCOMPARE(games[3].utcOffsetS, 7200);
        // Overrides the Berlin offset taken when the record was made: 03:00 UTC less four hours is
        // 23:00 on 30 March.
        games[7].utcOffsetS = -4 * 3600;
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY(store.Append(games));
        const HistoryFigures figures = FiguresOf(store);

        // Every input and every part of the day has an entry, with or without stops, so the fixed
        // indexes below are valid.
        QCOMPARE(figures.inputs.size(), std::size_t(kInputCount));
        QCOMPARE(figures.parts.size(), std::size_t(kDayPartCount));
        // Mouse: 20 22 24 26 28 30 50.
        const SpreadFigures& mouse = figures.inputs[0];
        QCOMPARE(mouse.stops, 7);
        CompareFigure("mouse median", mouse.median, 26.0);
        CompareFigure("mouse best", mouse.best, 20.0);
        // None of these stops has a measured reaction, so their figures are in hundredths.
        QCOMPARE(mouse.unit, TimeUnit::Hundredths);
        // One stop each for Space and Enter: too few for a figure.
        QCOMPARE(figures.inputs[1].stops, 1);
        CompareFigure("Space median", figures.inputs[1].median, kNone);
        QCOMPARE(figures.inputs[2].stops, 1);
        CompareFigure("Enter best", figures.inputs[2].best, kNone);
        // Night: 00:10, 01:30, 03:30, 04:30 and 05:59 on the short day.
        QCOMPARE(figures.parts[0].stops, 5);
        // The five stops are 20 22 24 26 28, in order of time 26 20 24 28 22. The 05:59 stop is
        // still night and the one at 06:00 is already morning.
        CompareFigure("night median", figures.parts[0].median, 24.0);
        CompareFigure("night best", figures.parts[0].best, 20.0);
        QCOMPARE(figures.parts[1].stops, 1);
        CompareFigure("morning median", figures.parts[1].median, kNone);
        // The stop at 12:00 on 1 April. The foul an hour later is not counted, as these are
        // numbers of stops.
        QCOMPARE(figures.parts[2].stops, 1);
        // Evening: Berlin's 23:30 and New York's 23:00.
        QCOMPARE(figures.parts[3].stops, 2);

        // The days in Berlin's time: New York's 23:00 is 05:00 on 31 March there.
        const auto days = store.StopsByDay(QTimeZone("Europe/Berlin"));
        QVERIFY2(days, days.Reason().c_str());
        const std::vector<DayMedian> expected{
            {QDate(2024, 3, 30), 30.0, true},  // 30
            {QDate(2024, 3, 31), 26.0, true},  // 20 22 24 26 28 40 50; 20 beats 30
            {QDate(2024, 4, 1), 21.0, false},  // 21 is no new best
        };
        // The star follows the fastest stop of all the days before, not just of the previous one
        // with games, and compares it with the day's fastest stop, not its median.
        QCOMPARE(DailyMedians(*days), expected);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHistoryStats)
#include "tst_historystats.moc"
