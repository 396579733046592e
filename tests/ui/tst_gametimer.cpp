// SPDX-License-Identifier: MIT
#include <QTest>
#include <QThread>

#include "platform/MonotonicClock.h"
#include "ui/main/GameTimer.h"

namespace {
// Checks how many intervals fall due between clock readings, first on TickSchedule alone and then
// on GameTimer. The GameTimer tests but the last give it a clock that returns the member now, so
// time moves only when a test sets it, and CatchUp then delivers what is due. The last test runs
// on the real clock and event loop. Clock readings are in nanoseconds and intervals in
// milliseconds, hence this factor.
constexpr std::int64_t kMs = 1'000'000;
}

class TestGameTimer : public QObject {
    Q_OBJECT

    std::int64_t now = 0;
    int fired = 0;

private slots:
    // Runs before each test and each data row, so none starts with another's clock or count.
    void init() {
        now = 0;
        fired = 0;
    }

    void scheduleCountsElapsedIntervals_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<qint64>>("readingsMs");
        QTest::addColumn<QList<qint64>>("due");
        QTest::newRow("just before and at the first interval")
            << 10 << QList<qint64>{9, 10} << QList<qint64>{0, 1};
        // At 55 ms the intervals ending at 20, 30, 40 and 50 are due, and at 1055 ms the hundred
        // from 60 to 1050.
        QTest::newRow("a stall delivers every missed interval")
            << 10 << QList<qint64>{10, 55, 1055} << QList<qint64>{1, 4, 100};
        QTest::newRow("no reading twice counts twice")
            << 10 << QList<qint64>{35, 35, 36} << QList<qint64>{3, 0, 0};
        QTest::newRow("random wait")
            << 737 << QList<qint64>{736, 737, 1474} << QList<qint64>{0, 1, 1};
    }
    void scheduleCountsElapsedIntervals() {
        QFETCH(int, interval);
        QFETCH(QList<qint64>, readingsMs);
        QFETCH(QList<qint64>, due);
        TickSchedule schedule;
        // Starting at 5 ms shows that counting runs from the start given: the first row's 9 ms is
        // a reading of 14 ms and still gives 0.
        schedule.Restart(5 * kMs, interval);
        for (int i = 0; i < readingsMs.size(); ++i) {
            QCOMPARE(schedule.TakeDue(5 * kMs + readingsMs[i] * kMs), due[i]);
        }
    }

    void catchUpDeliversDueFiringsAndFollowsANewInterval() {
        GameTimer timer(nullptr, [this] { return now; });
        connect(&timer, &GameTimer::Fired, this, [&] {
            ++fired;
            // Changes the interval from inside the firing, while CatchUp is still at work.
            if (timer.Interval() == 300) {
                timer.SetInterval(10);  // as the end of the random wait does
            }
        });
        timer.SetInterval(300);
        timer.SetEnabled(true);
        now = 299 * kMs;
        timer.CatchUp();
        QCOMPARE(fired, 0);
        now = 2000 * kMs;  // the loop was stalled past the wait: only one wait ends
        timer.CatchUp();
        QCOMPARE(fired, 1);
        // The new interval counts from the reading of 2000 ms, so 2010 to 2050 add five firings to
        // the one before.
        now = 2055 * kMs;
        timer.CatchUp();
        QCOMPARE(fired, 6);
    }

    void zeroIntervalOrDisabledNeverFires() {
        GameTimer timer(nullptr, [this] { return now; });
        connect(&timer, &GameTimer::Fired, this, [&] { ++fired; });
        timer.SetEnabled(true);
        // No interval has been set yet, so a whole second brings no firing.
        now = 1000 * kMs;
        timer.CatchUp();
        timer.SetInterval(10);
        timer.SetEnabled(false);
        now = 2000 * kMs;
        timer.CatchUp();
        QCOMPARE(fired, 0);
        timer.SetEnabled(true);  // counts from the moment it is enabled again
        // Enabled again at 2000 ms, so only 2010 and 2020 are due; the time spent disabled is not
        // made up.
        now = 2025 * kMs;
        timer.CatchUp();
        QCOMPARE(fired, 2);
    }

    void handlerThatDisablesStopsTheBurst() {
        GameTimer timer(nullptr, [this] { return now; });
        connect(&timer, &GameTimer::Fired, this, [&] {
            // Ten firings are due at 100 ms; disabling in the third drops the other seven.
            if (++fired == 3) {
                timer.SetEnabled(false);
            }
        });
        timer.SetInterval(10);
        timer.SetEnabled(true);
        now = 100 * kMs;
        timer.CatchUp();
        QCOMPARE(fired, 3);
    }

    // On the real event loop, with the GUI thread stalled now and then, every elapsed
    // interval is delivered: none lost, none invented.
    void noIntervalLostWhenTheLoopStalls() {
        GameTimer timer;
        connect(&timer, &GameTimer::Fired, this, [&] {
            if (++fired % 7 == 0) {
                QThread::msleep(35);
            }
        });
        timer.SetInterval(10);
        // The timer takes its own start between these two readings, so they give the longest and
        // the shortest span it can have measured.
        const std::int64_t startBefore = platform::MonotonicNanoseconds();
        timer.SetEnabled(true);
        const std::int64_t startAfter = platform::MonotonicNanoseconds();
        QTest::qWait(400);
        const std::int64_t endBefore = platform::MonotonicNanoseconds();
        timer.CatchUp();
        const std::int64_t endAfter = platform::MonotonicNanoseconds();
        timer.SetEnabled(false);
        // At least the whole intervals in the shortest span, and at most those in the longest.
        QVERIFY(fired >= (endBefore - startAfter) / (10 * kMs));
        QVERIFY(fired <= (endAfter - startBefore) / (10 * kMs));
    }
};

QTEST_MAIN(TestGameTimer)
#include "tst_gametimer.moc"
