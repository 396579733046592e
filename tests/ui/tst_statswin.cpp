// SPDX-License-Identifier: MIT
// The Statistics window from a small fixture history: its figures, charts and table, the
// empty states, the CSV bytes it exports, and Clear History asking first with No as default.
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>

#include "FileFixtures.h"
#include "FindChild.h"
#include "HistoryRaw.h"
#include "ModalScript.h"
#include "core/history/HistoryCsv.h"
#include "core/history/HistoryRecorder.h"
#include "ui/statistics/StatsChart.h"
#include "ui/statistics/StatsWin.h"

namespace {

// Evening of 1 June 2024, UTC, so that the table's times read the same anywhere.
QDateTime Now() {
    return QDateTime(QDate(2024, 6, 1), QTime(18, 0), QTimeZone::utc());
}

qint64 At(int month, int day, int hour, int minute) {
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), QTimeZone::utc())
        .toMSecsSinceEpoch();
}

// A regular file, under which no folder or file can be made.
void PlaceFile(const QString& path) {
    QFile file(path);
    // A failed QVERIFY returns from this helper only. The test that called it is marked as failed
    // but runs on.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
}

// Two stops yesterday evening, then today two fouls among four stops.
std::vector<GameRecord> Fixture() {
    // Oldest first, the order the export keeps and the table reverses. The number before the
    // finishing time is the place taken, 0 for none. The stops are 60, 51, 25, 28, 22 and 44
    // ticks, and the expected figures in the tests below are worked out from these, so a change
    // here changes them too.
    return {
        GameRecord::Stop(60, PressInput::Mouse, PressTiming::EventStamp, 0, At(5, 31, 19, 0)),
        GameRecord::Stop(51, PressInput::Mouse, PressTiming::Arrival, 0, At(5, 31, 20, 0)),
        GameRecord::Foul(PressInput::Space, PressTiming::EventStamp, At(6, 1, 9, 0)),
        GameRecord::Stop(25, PressInput::Mouse, PressTiming::EventStamp, 3, At(6, 1, 9, 1)),
        GameRecord::Stop(28, PressInput::Enter, PressTiming::Arrival, 0, At(6, 1, 9, 2)),
        GameRecord::Stop(22, PressInput::Space, PressTiming::EventStamp, 1, At(6, 1, 9, 3)),
        GameRecord::Foul(PressInput::Mouse, PressTiming::Arrival, At(6, 1, 9, 4)),
        GameRecord::Stop(44, PressInput::Mouse, PressTiming::EventStamp, 0, At(6, 1, 9, 5)),
    };
}

template <class T>
T* Child(QWidget& parent, const char* name) {
    return FindChild<T>(parent, QString::fromLatin1(name));
}

QString Text(QWidget& window, const char* name) {
    return Child<QLabel>(window, name)->text();
}

QString Cell(QTableView& table, int row, int column) {
    // Asks the model and not the view, so it works whether or not the row is scrolled into sight.
    return table.model()->index(row, column).data().toString();
}

QString Tip(QTableView& table, int row, int column) {
    return table.model()->index(row, column).data(Qt::ToolTipRole).toString();
}

// The legend entries a chart shows, by line name.
QStringList Legend(const StatsChart& chart) {
    QStringList names;
    for (const StatsChart::Line& line : chart.Drawn().lines) {
        names << line.name;
    }
    return names;
}

// The text of each tick the chart holds, before any are thinned out for want of room. DrawnXLabels
// gives those that are really painted.
QStringList Texts(const std::vector<StatsChart::Tick>& ticks) {
    QStringList texts;
    for (const StatsChart::Tick& tick : ticks) {
        texts << tick.text;
    }
    return texts;
}

}  // namespace

// Each test, and each row of a test's data, runs on an empty history in a folder of its own. The
// window gets its clock and its file chooser from Services, so today's date is fixed and no file
// dialog opens.
class TestStatsWin : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Declared after the folder it lives in, so it is also destroyed before it.
    std::unique_ptr<HistoryStore> store;
    // The paths the window proposed for its exports, in the order it asked.
    QStringList suggested;
    QString chosen;

    // The lambda holds `this` and reads `chosen` when it is called, so a test may set the answer
    // after the window is made. Without a `read` of the test's own, the figures are already in the
    // window when its constructor returns; tests that need them late set `read` first.
    StatsWin::Services Services() {
        return {[this](QWidget*, const QString& path) {
                    suggested << path;
                    return chosen;
                },
                [] { return Now(); },
                {}};
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        store = std::make_unique<HistoryStore>(dir->path());
        // A failure here makes Qt Test skip the test function, so the tests may use the store
        // without asking again.
        QVERIFY(store->IsOpen());
        suggested.clear();
        chosen.clear();
    }
    void cleanup() {
        // The store goes first, so its file is closed before the folder is removed from under it.
        store.reset();
        dir.reset();
    }

    void figuresOfTheFixture() {
        QVERIFY(store->Append(Fixture()));
        StatsWin window(*store, nullptr, Services());
        QCOMPARE(window.objectName(), QStringLiteral("StatsWin"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Statistics"));
        // Laid out and resizable: larger than its minimum, which the player may make it.
        QVERIFY(window.maximumSize().width() > window.width());
        QVERIFY(window.maximumSize().height() > window.height());
        QVERIFY(window.width() > window.minimumWidth());
        QVERIFY(window.height() > window.minimumHeight());

        QCOMPARE(Text(window, "StatPlayed"), QStringLiteral("8"));
        // Two fouls in eight games. The times below are of the six stops alone.
        QCOMPARE(Text(window, "StatFouls"), QStringLiteral("2 (25.0 %)"));
        QCOMPARE(Text(window, "StatBest"), QStringLiteral("0:00.22"));
        // 230 ticks over 6 stops is 38.3. The median takes the middle two of 22, 25, 28, 44, 51,
        // 60, and (28 + 44) / 2 is 36.
        QCOMPARE(Text(window, "StatMean"), QStringLiteral("0:00.38"));
        QCOMPARE(Text(window, "StatMedian"), QStringLiteral("0:00.36"));
        // The squared distances from the mean sum to about 1213. Divided by 5, one less than the
        // number of stops, the root is 15.6 and shows as 16; dividing by 6 would give 14.
        QCOMPARE(Text(window, "StatDeviation"), QStringLiteral("0:00.16"));
        // The last five stops are 51, 25, 28, 22 and 44, 170 in all, so 34. Today's four make 119,
        // and 29.75 rounds to 30.
        QCOMPARE(Text(window, "StatLastFive"), QStringLiteral("0:00.34"));
        QCOMPARE(Text(window, "StatToday"), QStringLiteral("0:00.30"));
        // A screen reader names each figure by its caption.
        QCOMPARE(Child<QLabel>(window, "StatToday")->accessibleName(),
                 QStringLiteral("Today's average"));
        QCOMPARE(Child<QLabel>(window, "StatDeviation")->accessibleName(),
                 QStringLiteral("Standard deviation"));

        // isVisible is false for a child until its window is shown, so the checks from here on
        // need this.
        window.show();
        auto* histogram = Child<StatsChart>(window, "StatHistogram");
        auto* trend = Child<StatsChart>(window, "StatTrend");
        auto* weeks = Child<StatsChart>(window, "StatWeeks");
        QVERIFY(histogram->isVisible() && trend->isVisible() && weeks->isVisible());
        QCOMPARE(histogram->accessibleName(), QStringLiteral("Histogram of stopped times"));
        // The bars' counts in words: 25 and 28 share a bar.
        QVERIFY2(histogram->accessibleDescription().contains(QStringLiteral("0:00.25: 2")),
                 qPrintable(histogram->accessibleDescription()));
        // The latest average of five, the same 34 ticks as the figure above.
        QVERIFY2(trend->accessibleDescription().contains(QStringLiteral("0:00.34")),
                 qPrintable(trend->accessibleDescription()));
        // The times and their average: six stops are enough for the second line, which starts with
        // the fifth.
        QCOMPARE(trend->Drawn().lines.size(), 2);
        // A screen reader meets each chart as a chart, with its name and what it shows.
        for (StatsChart* chart : {histogram, trend, weeks}) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(chart);
            QVERIFY(read != nullptr);
            QCOMPARE(read->role(), QAccessible::Chart);
            QVERIFY(!read->text(QAccessible::Name).isEmpty());
            QCOMPARE(read->text(QAccessible::Description), chart->accessibleDescription());
        }
        // Yesterday's median 0:00.555 (51, 60) and today's 0:00.265 (22, 25, 28, 44), each day
        // with a new best; two days are too few to leave one above the axis.
        QCOMPARE(weeks->accessibleName(), QStringLiteral("Median time of each day"));
        QCOMPARE(Texts(weeks->Drawn().xTicks), (QStringList{"31 May", "1 Jun"}));
        // 51 is the best of the first day and 22 beats it on the second, so both days carry a
        // mark.
        QCOMPARE(weeks->Drawn().marks.size(), 2);
        QVERIFY(weeks->Drawn().note.isEmpty());
        // The medians fall on half a tick, and both are rounded up in words: 26.5 becomes 27 and
        // 55.5 becomes 56.
        QVERIFY2(weeks->accessibleDescription().contains(
                     QStringLiteral("fastest 0:00.27 on 1 Jun, slowest 0:00.56 on 31 May")),
                 qPrintable(weeks->accessibleDescription()));
        QVERIFY2(weeks->accessibleDescription().contains(
                     QStringLiteral("new bests were set on 31 May, 1 Jun")),
                 qPrintable(weeks->accessibleDescription()));
        QVERIFY(!Child<QLabel>(window, "StatNote")->isVisible());

        auto* table = Child<QTableView>(window, "StatTable");
        QVERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 8);
        QStringList headers;
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            headers << table->model()->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(headers, (QStringList{"Finished", "Result", "Time", "Input", "Place"}));
        // The newest game is in row 0, so these are the last three of the fixture: the stop at
        // 09:05, the foul at 09:04 and the stop at 09:03. A foul has no time, and a place of 0 is
        // left blank, not written as a number.
        const QStringList newest{"2024-06-01 09:05:00", "Stop", "0:00.44", "Mouse", ""};
        const QStringList best{"2024-06-01 09:03:00", "Stop", "0:00.22", "Space", "1"};
        const QStringList foul{"2024-06-01 09:04:00", "Foul", "", "Mouse", ""};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(Cell(*table, 0, c), newest[c]);
            QCOMPARE(Cell(*table, 1, c), foul[c]);
            QCOMPARE(Cell(*table, 2, c), best[c]);
        }
        // How each press was timed is there for the curious, on every cell of its row.
        for (int c = 0; c < 5; ++c) {
            // Row 0 was timed by EventStamp and row 1 by Arrival, and the words looked for tell
            // the two apart.
            QVERIFY2(Tip(*table, 0, c).contains(QStringLiteral("stamp")),
                     qPrintable(Tip(*table, 0, c)));
            QVERIFY2(Tip(*table, 1, c).contains(QStringLiteral("reached")),
                     qPrintable(Tip(*table, 1, c)));
        }
        // The columns take what their contents need and Finished the rest.
        const int place = table->model()->columnCount() - 1;
        // Qt would otherwise widen the last column to fill the table, and the room would go to
        // Place instead of Finished.
        QCOMPARE(table->horizontalHeader()->stretchLastSection(), false);
        QVERIFY(table->columnWidth(place) <= table->horizontalHeader()->sectionSizeHint(place));
        for (int c = 1; c <= place; ++c) {
            QVERIFY2(table->columnWidth(0) > table->columnWidth(c), qPrintable(QString::number(c)));
        }
        QCOMPARE(Cell(*table, 7, 0), QStringLiteral("2024-05-31 19:00:00"));
        QVERIFY(Child<QPushButton>(window, "CmdExport")->isEnabled());
        QVERIFY(Child<QPushButton>(window, "CmdClear")->isEnabled());
        QCOMPARE(Child<QPushButton>(window, "CmdOK")->text(), QStringLiteral("O.K"));

        // Tab reaches the charts (read by their descriptions), the table and the buttons, and
        // nothing else.
        QStringList stops;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // A widget with a focus proxy hands its focus on to another widget, which is counted
            // in its own right. The policy is masked because StrongFocus and WheelFocus include
            // TabFocus among their bits.
            if (widget->isVisible() && widget->isEnabled() && widget->focusProxy() == nullptr &&
                (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
                stops << widget->objectName();
            }
        }
        // findChildren follows the tree of widgets, not the alphabet. Sorting makes the comparison
        // independent of how the window is put together.
        stops.sort();
        QCOMPARE(stops, (QStringList{"CmdClear", "CmdExport", "CmdOK", "StatHistogram", "StatTable",
                                     "StatTrend", "StatWeeks"}));
    }

    // The window is on the screen before its figures: it says it is counting, in words a
    // screen reader reads with its title, and fills in when they arrive. An answer that comes
    // after a later request, or after the window has gone, is dropped.
    void figuresArriveAfterTheWindowOpens() {
        QVERIFY(store->Append(Fixture()));
        // The callbacks are kept and not called, so the test decides when each request is answered
        // and in what order.
        std::vector<StatsWin::Services::Arrive> asked;
        StatsWin::Services services = Services();
        services.read = [&asked](const QDateTime&, StatsWin::Services::Arrive arrive) {
            asked.push_back(std::move(arrive));
        };
        auto window = std::make_unique<StatsWin>(*store, nullptr, services);
        QCOMPARE(asked.size(), std::size_t(1));
        QVERIFY(Text(*window, "StatPlayed").isEmpty());
        QCOMPARE(Text(*window, "StatNote"), QStringLiteral("Counting your games..."));
        QCOMPARE(window->accessibleDescription(), QStringLiteral("Counting your games..."));
        QVERIFY(!Child<QPushButton>(*window, "CmdExport")->isEnabled());
        QVERIFY(!Child<QPushButton>(*window, "CmdClear")->isEnabled());

        // Answers the first request on the spot. The window must fill in during this call, as no
        // events are processed before the checks.
        asked[0](store->Snapshot(Now()));
        QCOMPARE(Text(*window, "StatPlayed"), QStringLiteral("8"));
        QVERIFY(window->accessibleDescription().isEmpty());
        QVERIFY(Child<QPushButton>(*window, "CmdExport")->isEnabled());

        // Cleared: the answer to the first request, arriving late, does not bring them back.
        ModalScript script{
            [](QDialog& box) { static_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click(); }};
        QTest::mouseClick(Child<QPushButton>(*window, "CmdClear"), Qt::LeftButton);
        // Clearing makes the window ask for its figures again, which turns the first request into
        // an outdated one.
        QCOMPARE(asked.size(), std::size_t(2));
        HistoryAggregates stale;
        // Had this been taken, the three fouls would show up among the games played. The field has
        // to stay empty until the second request is answered.
        stale.fouls = 3;
        asked[0](stale);
        QVERIFY(Text(*window, "StatPlayed").isEmpty());
        asked[1](store->Snapshot(Now()));
        QCOMPARE(Text(*window, "StatNote"),
                 QStringLiteral("No games yet.\nThe games you play will be counted here."));

        window.reset();
        // The window is gone, so the callback must notice that by itself and touch nothing of it.
        asked[1](store->Snapshot(Now()));
    }

    // While another copy of the game holds the history's write lock, the window opens at once
    // with the recorder still waiting; the game recorded before it counts once the lock passes.
    // A window closed before its figures arrive is simply gone when they do.
    void opensAtOnceWhileTheRecorderWaitsOnALock() {
        QVERIFY(store->Append(Fixture()));
        HistoryRecorder recorder(dir->path(), {});
        // Waits until the recorder is done with what it had before the lock is taken, so that what
        // it waits for below is the new game.
        QVERIFY(recorder.Flush());
        StatsWin::Services services = Services();
        services.read = StatsWin::ReadThrough(recorder);
        {
            RawHistory other(store->Path());
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write of its own, and
            // holds it until the ROLLBACK. Others can still read meanwhile, but the recorder
            // cannot store its game.
            QVERIFY(other.Exec(QStringLiteral("BEGIN IMMEDIATE")));
            recorder.Record(GameRecord::Stop(30, PressInput::Mouse, PressTiming::EventStamp, 0,
                                             At(6, 1, 10, 0)));
            StatsWin window(*store, nullptr, services);
            window.show();
            // A second window with a request of its own, closed below while the answer is still
            // outstanding.
            auto closed = std::make_unique<StatsWin>(*store, nullptr, services);
            // qWait runs the event loop, so figures that had been ready would have reached the
            // window by now. The empty field afterwards shows that they are really held up.
            QTest::qWait(300);
            QVERIFY(Text(window, "StatPlayed").isEmpty());
            QCOMPARE(Text(window, "StatNote"), QStringLiteral("Counting your games..."));
            closed.reset();
            QVERIFY(other.Exec(QStringLiteral("ROLLBACK")));
            // Nine is the fixture's eight and the game recorded under the lock, which shows that
            // the figures are read after that game is stored. The limit is four times the busy
            // timeout, so that a recorder in the middle of a wait has time to finish it.
            QTRY_COMPARE_WITH_TIMEOUT(Text(window, "StatPlayed"), QStringLiteral("9"),
                                      4 * kHistoryBusyTimeoutMs);
        }
        // The answer for the closed window may still be on its way. The flush lets the recorder
        // finish, and processEvents delivers what it posted while this test can still see a crash.
        QVERIFY(recorder.Flush());
        QCoreApplication::processEvents();
    }

    void tableFetchesOlderGamesAsItScrolls() {
        std::vector<GameRecord> games;
        for (int i = 0; i < 250; ++i) {
            // Each game ends a millisecond after the one before, so the newest-first order is
            // settled without ties. The first game, at i = 0, has 20 ticks and must end up in the
            // last row.
            games.push_back(GameRecord::Stop(static_cast<Ticks>(20 + i % 30), PressInput::Mouse,
                                             PressTiming::EventStamp, 0, At(6, 1, 9, 0) + i));
        }
        QVERIFY(store->Append(games));
        StatsWin window(*store, nullptr, Services());
        auto* table = Child<QTableView>(window, "StatTable");
        QAbstractItemModel* model = table->model();
        // The first page alone. 250 is not a multiple of it, so fetching must also cope with a
        // last page that is not full.
        QCOMPARE(model->rowCount(), 100);
        while (model->canFetchMore({})) {
            model->fetchMore({});
        }
        QCOMPARE(model->rowCount(), 250);
        QCOMPARE(Cell(*table, 249, 2), QStringLiteral("0:00.20"));
    }

    void axesReachPastTheLongestTimeWithoutWrapping() {
        // The longest time that can be recorded, with another long one and a short one beside it.
        QVERIFY(store->Append(
            {GameRecord::Stop(kMaxTicks, PressInput::Mouse, PressTiming::EventStamp, 0,
                              At(6, 1, 9, 0)),
             GameRecord::Stop(30000, PressInput::Mouse, PressTiming::EventStamp, 0, At(6, 1, 9, 1)),
             GameRecord::Stop(100, PressInput::Mouse, PressTiming::EventStamp, 0,
                              At(6, 1, 9, 2))}));
        StatsWin window(*store, nullptr, Services());
        const QStringList labels = Texts(Child<StatsChart>(window, "StatTrend")->Drawn().yTicks);
        QVERIFY(!labels.isEmpty());
        // Steps of 1:40.00 from 0, so the top line lies past 5:27.67.
        QCOMPARE(labels.last(), QStringLiteral("6:40.00"));
        for (const QString& label : labels) {
            QVERIFY2(!label.startsWith(QLatin1Char('-')), qPrintable(labels.join(' ')));
        }
    }

    void trendLegendNamesOnlyTheLinesItDraws_data() {
        QTest::addColumn<int>("stops");
        QTest::addColumn<QStringList>("legend");
        // Four and five stops are the two sides of the limit: a line without a point must not be
        // named in the legend.
        QTest::newRow("four stops: no average yet") << 4 << QStringList{"Time"};
        QTest::newRow("five stops: the first average") << 5 << QStringList{"Time", "Average of 5"};
    }
    void trendLegendNamesOnlyTheLinesItDraws() {
        QFETCH(int, stops);
        QFETCH(QStringList, legend);
        std::vector<GameRecord> games;
        for (int i = 0; i < stops; ++i) {
            games.push_back(GameRecord::Stop(static_cast<Ticks>(30 + i), PressInput::Mouse,
                                             PressTiming::EventStamp, 0, At(6, 1, 9, i)));
        }
        QVERIFY(store->Append(games));
        StatsWin window(*store, nullptr, Services());
        window.show();
        QCOMPARE(Legend(*Child<StatsChart>(window, "StatTrend")), legend);
    }

    // Never a row of elided labels: as many as fit, the overflow bar's always among them.
    void histogramLabelsStayReadable_data() {
        QTest::addColumn<int>("width");   // of the window; 0: its smallest, -1: as it opens
        QTest::addColumn<int>("fewest");  // labels drawn
        QTest::newRow("a wide window") << 2400 << 7;
        QTest::newRow("as it opens") << -1 << 3;
        QTest::newRow("the smallest window") << 0 << 2;
    }
    void histogramLabelsStayReadable() {
        QFETCH(int, width);
        QFETCH(int, fewest);
        // 13 bars of 0:00.05 and the overflow bar.
        std::vector<GameRecord> games;
        for (int i = 0; i < 80; ++i) {
            // The first game, 14 ticks, falls into the bar that starts at 10, and the last, 900,
            // into the overflow bar. The 78 between them are spread over 30 to 56, since the
            // remainder by 27 runs from 0 to 26. Together they give bars from 10 up to 75 and the
            // one beyond.
            const int ticks = i == 0 ? 14 : i == 79 ? 900 : 30 + (i - 1) * 7 % 27;
            games.push_back(GameRecord::Stop(static_cast<Ticks>(ticks), PressInput::Mouse,
                                             PressTiming::EventStamp, 0, At(6, 1, 9, 0) + i));
        }
        QVERIFY(store->Append(games));
        StatsWin window(*store, nullptr, Services());
        if (width != -1) {
            // With 0 the window's own minimum is used. A given width keeps the height the window
            // opened with.
            window.resize(width == 0 ? window.minimumSize() : QSize(width, window.height()));
        }
        window.show();
        // The chart gets its final width from the layout once the window is exposed, and the
        // number of labels that fit depends on that width.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* histogram = Child<StatsChart>(window, "StatHistogram");
        const QStringList labels = Texts(histogram->Drawn().xTicks);
        // The chart holds a label for each bar at whatever width, 13 and the overflow bar's.
        // Thinning happens when they are drawn, so DrawnXLabels is checked apart from this.
        QCOMPARE(labels.size(), 14);
        QCOMPARE(labels.last(), QStringLiteral("0:00.75+"));
        QVERIFY(histogram->Drawn().lastBarApart);
        const QStringList drawn = histogram->DrawnXLabels();
        QVERIFY2(drawn.size() >= fewest, qPrintable(drawn.join(' ')));
        QCOMPARE(drawn.last(), labels.last());
    }

    // One slow game among quick ones: the time axis stops short of it and the chart says so.
    void oneSlowStopDoesNotFlattenTheTrend() {
        std::vector<GameRecord> games;
        for (int i = 0; i < 20; ++i) {
            // Nineteen stops lie between 25 and 30 ticks and the eleventh takes 30 seconds. An
            // axis that reached it would press the others flat against the bottom.
            games.push_back(GameRecord::Stop(static_cast<Ticks>(i == 10 ? 3000 : 25 + i % 6),
                                             PressInput::Mouse, PressTiming::EventStamp, 0,
                                             At(6, 1, 9, i)));
        }
        QVERIFY(store->Append(games));
        StatsWin window(*store, nullptr, Services());
        auto* trend = Child<StatsChart>(window, "StatTrend");
        // In ticks. The quick games need 30, so 40 leaves room for a round step above them and is
        // still far below 3000.
        QVERIFY2(trend->Drawn().yHigh <= 40, qPrintable(QString::number(trend->Drawn().yHigh)));
        QVERIFY2(trend->Drawn().note.startsWith(QStringLiteral("1 stop slower than")),
                 qPrintable(trend->Drawn().note));
        QVERIFY(trend->accessibleDescription().contains(trend->Drawn().note));
        // The slow time is still told in words.
        QVERIFY(trend->accessibleDescription().contains(QStringLiteral("0:30.00")));
    }

    void noGamesSaysSoInsteadOfCharts() {
        StatsWin window(*store, nullptr, Services());
        window.show();
        QVERIFY(Child<QLabel>(window, "StatNote")->isVisible());
        QVERIFY2(Text(window, "StatNote").startsWith(QStringLiteral("No games yet.")),
                 qPrintable(Text(window, "StatNote")));
        QVERIFY(!Child<StatsChart>(window, "StatHistogram")->isVisible());
        QVERIFY(!Child<QTableView>(window, "StatTable")->isVisible());
        // Counts are 0 but times are "none", as there is nothing to take a best or a median of.
        // The fouls carry no percentage here, since there are no games to divide by.
        QCOMPARE(Text(window, "StatPlayed"), QStringLiteral("0"));
        QCOMPARE(Text(window, "StatFouls"), QStringLiteral("0"));
        QCOMPARE(Text(window, "StatBest"), QStringLiteral("none"));
        QCOMPARE(Text(window, "StatMedian"), QStringLiteral("none"));
        QVERIFY(!Child<QPushButton>(window, "CmdExport")->isEnabled());
        QVERIFY(!Child<QPushButton>(window, "CmdClear")->isEnabled());
    }

    void foulsOnlyListsTheGamesButDrawsNoChart() {
        // The two fouls of the fixture. There are games to list and to count, but no time that a
        // chart could show.
        QVERIFY(store->Append({Fixture()[2], Fixture()[6]}));
        StatsWin window(*store, nullptr, Services());
        window.show();
        QCOMPARE(Text(window, "StatFouls"), QStringLiteral("2 (100.0 %)"));
        // This note stands in for the charts alone. The table stays in use, unlike in a history
        // with no games at all.
        QVERIFY(Child<QLabel>(window, "StatChartsNote")->isVisible());
        QVERIFY(!Child<StatsChart>(window, "StatTrend")->isVisible());
        QVERIFY(!Child<StatsChart>(window, "StatWeeks")->isVisible());
        QCOMPARE(Child<QTableView>(window, "StatTable")->model()->rowCount(), 2);
    }

    void anUnreadableHistorySaysWhy() {
        PlaceFile(dir->filePath("file"));
        // The folder would have to be made below a regular file, which fails whatever rights the
        // test runs with. The store is still an object the window can be given, only not an open
        // one.
        HistoryStore broken(dir->filePath("file/below"));
        QVERIFY(!broken.IsOpen());
        StatsWin window(broken, nullptr, Services());
        window.show();
        QVERIFY(Child<QLabel>(window, "StatNote")->isVisible());
        QVERIFY2(Text(window, "StatNote").contains(QStringLiteral("could not be read")),
                 qPrintable(Text(window, "StatNote")));
        QVERIFY(!Child<QPushButton>(window, "CmdClear")->isEnabled());
    }

    // A history a newer version wrote is shown whole; the window says why nothing is added.
    void aHistoryReadButNotWrittenShowsItsFiguresAndWhy() {
        QVERIFY(store->Append(Fixture()));
        // Closed before the file is changed from outside, so that the store does not hold it open
        // meanwhile.
        store.reset();
        // Its own times may be longer than this version can show.
        QVERIFY(InsertPastConstraints(dir->filePath(QLatin1String(kHistoryFileName)),
                                      QString::number(At(6, 1, 9, 6)) +
                                          ", 'stop', 40000, 'mouse', 'event_stamp', 0, 'flushed'"));
        {
            // In a block of its own, so this connection is closed before the store opens the file.
            // SQLite keeps user_version for the program's own use, and here a number above this
            // version's makes the store open read-only.
            RawHistory raw(dir->filePath(QLatin1String(kHistoryFileName)));
            QVERIFY(raw.Exec("PRAGMA user_version = 99"));
        }
        HistoryStore newer(dir->path());
        QVERIFY(newer.IsOpen() && newer.ReadOnly());
        StatsWin window(newer, nullptr, Services());
        window.show();
        // Eight of the nine rows: the one with 40000 ticks is left out of the figures and the
        // table and is counted in StatLeftOut instead.
        QCOMPARE(Text(window, "StatPlayed"), QStringLiteral("8"));
        QCOMPARE(Child<QTableView>(window, "StatTable")->model()->rowCount(), 8);
        QCOMPARE(Text(window, "StatBest"), QStringLiteral("0:00.22"));
        QVERIFY(Child<QLabel>(window, "StatLeftOut")->isVisible());
        QVERIFY2(Text(window, "StatLeftOut").startsWith(QStringLiteral("One game")),
                 qPrintable(Text(window, "StatLeftOut")));
        QVERIFY(Child<QLabel>(window, "StatReadOnly")->isVisible());
        QVERIFY2(Text(window, "StatReadOnly").contains(QStringLiteral("newer version")),
                 qPrintable(Text(window, "StatReadOnly")));
        // Exporting only reads the history, so it stays possible. Clearing would have to write to
        // it.
        QVERIFY(Child<QPushButton>(window, "CmdExport")->isEnabled());
        QVERIFY(!Child<QPushButton>(window, "CmdClear")->isEnabled());
    }

    void aWritableHistoryHasNoReadOnlyNotice() {
        QVERIFY(store->Append(Fixture()));
        StatsWin window(*store, nullptr, Services());
        window.show();
        QVERIFY(!Child<QLabel>(window, "StatReadOnly")->isVisible());
        QVERIFY(!Child<QLabel>(window, "StatLeftOut")->isVisible());
    }

    // Times this version cannot show, among good games: the window opens with the good games'
    // figures, table and export, and says how many it left out.
    void rowsThisVersionCannotShowAreCountedAndLeftOut() {
        QVERIFY(store->Append(Fixture()));
        store.reset();
        const QString path = dir->filePath(QLatin1String(kHistoryFileName));
        // A number out of range, a text, a number far too large for an integer, and no value.
        // SQLite lets a column hold values of other types, so reading has to check each of them.
        for (const char* ticks : {"40000", "'abc'", "1e30", "NULL"}) {
            QVERIFY(InsertPastConstraints(
                path, QStringLiteral("%1, 'stop', %2, 'mouse', 'event_stamp', 0, 'flushed'")
                          .arg(At(6, 1, 9, 6))
                          .arg(QLatin1String(ticks))));
        }
        store = std::make_unique<HistoryStore>(dir->path());
        // Rows that cannot be shown must not make the whole history count as damaged.
        QVERIFY(store->IsOpen() && !store->Damaged());
        StatsWin window(*store, nullptr, Services());
        window.show();
        QCOMPARE(Text(window, "StatPlayed"), QStringLiteral("8"));
        QCOMPARE(Text(window, "StatBest"), QStringLiteral("0:00.22"));
        QCOMPARE(Text(window, "StatMean"), QStringLiteral("0:00.38"));
        QVERIFY(Child<QLabel>(window, "StatLeftOut")->isVisible());
        QVERIFY2(Text(window, "StatLeftOut").startsWith(QStringLiteral("4 games")),
                 qPrintable(Text(window, "StatLeftOut")));
        auto* table = Child<QTableView>(window, "StatTable");
        QCOMPARE(table->model()->rowCount(), 8);
        // The rows left out finished at 09:06, later than the fixture's games. Row 0 is still the
        // stop at 09:05, so they leave no gap at the top of the table.
        QCOMPARE(Cell(*table, 0, 1), QStringLiteral("Stop"));
        QCOMPARE(Cell(*table, 0, 2), QStringLiteral("0:00.44"));
        chosen = dir->filePath("out.csv");
        QTest::mouseClick(Child<QPushButton>(window, "CmdExport"), Qt::LeftButton);
        // The file must equal the one made from the fixture alone, so the rows left out are
        // missing from the export too.
        QCOMPARE(ReadBytes(chosen), GamesCsv(Fixture()));
    }

    void exportWritesTheFixtureAsCsv() {
        QVERIFY(store->Append(Fixture()));
        StatsWin window(*store, nullptr, Services());
        window.show();
        const QString path = dir->filePath("out.csv");
        // Cancelled: nothing is written.
        QTest::mouseClick(Child<QPushButton>(window, "CmdExport"), Qt::LeftButton);
        // init left `chosen` empty, so this first click was a cancelled one. The path was proposed
        // all the same, with the date of the window's clock in its name.
        QCOMPARE(suggested.size(), 1);
        QVERIFY2(suggested[0].endsWith(QStringLiteral("/zaprion-history-2024-06-01.csv")),
                 qPrintable(suggested[0]));
        QVERIFY(!QFile::exists(path));

        chosen = path;
        QTest::mouseClick(Child<QPushButton>(window, "CmdExport"), Qt::LeftButton);
        // Compared byte by byte: lines end in CR LF, the oldest game comes first, and a foul
        // leaves ticks and time empty but keeps its place of 0. The reaction_us column is empty in
        // these rows, which shows as two commas in a row.
        QCOMPARE(
            ReadBytes(path),
            QByteArray(
                "finished_utc,outcome,ticks,time,input,timing,onset,place,"
                "reaction_us,finished_local\r\n"
                "2024-05-31T19:00:00.000Z,stop,60,0:00.60,mouse,event_stamp,flushed,0,,2024-05-31 "
                "19:00:00\r\n"
                "2024-05-31T20:00:00.000Z,stop,51,0:00.51,mouse,arrival,flushed,0,,2024-05-31 "
                "20:00:00\r\n"
                "2024-06-01T09:00:00.000Z,foul,,,space,event_stamp,flushed,0,,2024-06-01 "
                "09:00:00\r\n"
                "2024-06-01T09:01:00.000Z,stop,25,0:00.25,mouse,event_stamp,flushed,3,,2024-06-01 "
                "09:01:00\r\n"
                "2024-06-01T09:02:00.000Z,stop,28,0:00.28,enter,arrival,flushed,0,,2024-06-01 "
                "09:02:00\r\n"
                "2024-06-01T09:03:00.000Z,stop,22,0:00.22,space,event_stamp,flushed,1,,2024-06-01 "
                "09:03:00\r\n"
                "2024-06-01T09:04:00.000Z,foul,,,mouse,arrival,flushed,0,,2024-06-01 09:04:00\r\n"
                "2024-06-01T09:05:00.000Z,stop,44,0:00.44,mouse,event_stamp,flushed,0,,2024-06-01 "
                "09:05:00\r\n"));
    }

    void exportIntoAnUnwritablePlaceSaysWhy_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("words");
        QTest::newRow("a folder that is a regular file") << "file/out.csv"
                                                         << "Not a directory";
        QTest::newRow("a FIFO, named and left alone") << "fifo.csv"
                                                      << "is a FIFO, not a regular file";
    }
    void exportIntoAnUnwritablePlaceSaysWhy() {
        QFETCH(QString, target);
        QFETCH(QString, words);
        QVERIFY(store->Append(Fixture()));
        PlaceFile(dir->filePath("file"));
        // Opening a FIFO to write normally blocks until someone reads from it. An export that
        // merely opened its target would hang here and never get to the message.
        QCOMPARE(mkfifo(QFile::encodeName(dir->filePath("fifo.csv")).constData(), 0600), 0);
        chosen = dir->filePath(target);
        StatsWin window(*store, nullptr, Services());
        window.show();
        QString message;
        ModalScript script{
            [&message](QDialog& box) { message = static_cast<QMessageBox&>(box).text(); }};
        QTest::mouseClick(Child<QPushButton>(window, "CmdExport"), Qt::LeftButton);
        // The click returns after the message has been closed. Exactly one must have appeared, or
        // the text checked below could be missing or belong to another box.
        QCOMPARE(script.handled, 1);
        QVERIFY2(message.contains(QDir::toNativeSeparators(chosen)), qPrintable(message));
        QVERIFY2(message.contains(words), qPrintable(message));
        // The FIFO must still be there and still not be a regular file, so the export has neither
        // removed it nor put its own file in its place.
        QVERIFY(QFileInfo(dir->filePath("fifo.csv")).exists() &&
                !QFileInfo(dir->filePath("fifo.csv")).isFile());
    }

    void clearAsksFirstWithNoAsTheDefault_data() {
        QTest::addColumn<int>("key");  // 0: the Yes button clicked
        QTest::addColumn<bool>("cleared");
        QTest::newRow("Escape is No") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter takes the default, No") << int(Qt::Key_Return) << false;
        QTest::newRow("Yes clicked") << 0 << true;
    }
    void clearAsksFirstWithNoAsTheDefault() {
        QFETCH(int, key);
        QFETCH(bool, cleared);
        QVERIFY(store->Append(Fixture()));
        StatsWin window(*store, nullptr, Services());
        window.show();
        QString question;
        bool noIsDefault = false;
        ModalScript script{[&](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            question = box.text();
            // The two are set separately in a QMessageBox: the default button answers Enter and
            // the escape button answers Escape. Both must be No, so that neither key can clear the
            // history.
            noIsDefault = box.defaultButton() == box.button(QMessageBox::No) &&
                          box.escapeButton() == box.button(QMessageBox::No);
            // Yes is reached by a click alone. The other rows send their key to the box itself, as
            // it would arrive from the keyboard.
            if (key == 0) {
                box.button(QMessageBox::Yes)->click();
            } else {
                QTest::keyClick(&box, static_cast<Qt::Key>(key));
            }
        }};
        QTest::mouseClick(Child<QPushButton>(window, "CmdClear"), Qt::LeftButton);
        QCOMPARE(script.handled, 1);
        QVERIFY(noIsDefault);
        QVERIFY2(question.contains(QStringLiteral("all 8 games")), qPrintable(question));
        // Asks the store and not the window, so this shows what is really left in the history. The
        // two checks after it show that the window agrees.
        QCOMPARE(store->AllGames()->size(), std::size_t(cleared ? 0 : 8));
        QCOMPARE(Child<QLabel>(window, "StatNote")->isVisible(), cleared);
        QCOMPARE(Text(window, "StatPlayed"), QString::number(cleared ? 0 : 8));
    }

    void textsFitInBothFonts_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("DejaVu Sans") << "DejaVu Sans";
        QTest::newRow("Liberation Sans") << "Liberation Sans";
    }
    void textsFitInBothFonts() {
        QFETCH(QString, family);
        QVERIFY(store->Append(Fixture()));
        const QFont old = QApplication::font();
        QFont font(family);
        font.setPointSizeF(8.0);
        QApplication::setFont(font);
        // Qt silently uses another font when a family is not installed. Without this check the
        // widths of that other font would be measured under the wrong name.
        QVERIFY2(QFontInfo(font).family() == family, qPrintable(QFontInfo(font).family()));
        {
            StatsWin window(*store, nullptr, Services());
            window.show();
            for (QLabel* label : window.findChildren<QLabel*>()) {
                // A label that wraps its words may be narrower than its hint, as the text goes on
                // in the next line. The others would have their text cut off.
                if (label->isVisible() && !label->wordWrap()) {
                    QVERIFY2(label->width() >= label->sizeHint().width(),
                             qPrintable(label->objectName() + label->text()));
                }
            }
            for (QPushButton* button : window.findChildren<QPushButton*>()) {
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            }
            // The longest figure a value label can hold.
            auto* fouls = Child<QLabel>(window, "StatFouls");
            // The fixture's own text, 2 (25.0 %), is much shorter, so the check above says nothing
            // about whether a long history's figure would fit.
            QVERIFY(fouls->width() >=
                    fouls->fontMetrics().horizontalAdvance(QStringLiteral("99999 (100.0 %)")));
        }
        // Done after the block has destroyed the window, so the old font does not set off a new
        // layout of it, and the tests that follow get the font they started with.
        QApplication::setFont(old);
    }
};

QTEST_MAIN(TestStatsWin)
#include "tst_statswin.moc"
