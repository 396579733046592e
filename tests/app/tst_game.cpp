#include <QTest>

#include "GameFakes.h"

using Log = std::vector<std::string>;

class TestGame : public QObject {
    Q_OBJECT

    ZaprMod table;
    FakeView view;
    FakeTimer timer;
    FakeRandom random;
    std::unique_ptr<Game> game;

    // Starts a game and turns the light green; the log is cleared afterwards.
    void playToGreen() {
        game->HitBtnClick();
        game->GameTimerTimer();
        view.log.clear();
    }
    void tick(int n) {
        for (int i = 0; i < n; ++i) {
            game->GameTimerTimer();
        }
    }

private slots:
    void init() {
        table = ZaprMod{};
        table.ResetTimes();
        view = FakeView{};
        timer = FakeTimer{};
        random = FakeRandom{};
        game = std::make_unique<Game>(table, view, timer, random);
    }

    void waitInterval_data() {
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("interval");
        QTest::newRow("r = 0 gives the shortest wait") << 0.0f << 250;
        QTest::newRow("r = 0.5 rounds down") << 0.5f << 625;
        QTest::newRow("largest float below 1 gives 1000") << 0.99999994f << 1000;
        QTest::newRow("2/751 gives 251") << static_cast<float>(2.0 / 751.0) << 251;
    }
    void waitInterval() {
        QFETCH(float, r);
        QFETCH(int, interval);
        QCOMPARE(Game::WaitInterval(r), interval);
    }

    void randomWaitsStayWithinBounds() {
        ClockSeededRandom source;
        for (int i = 0; i < 20000; ++i) {
            source.Reseed();
            const float r = source.Next();
            QVERIFY(r >= 0.0f && r < 1.0f);
            const int wait = Game::WaitInterval(r);
            QVERIFY2(wait >= 250 && wait <= 1000, qPrintable(QString::number(wait)));
        }
    }

    void startChangesOnlyTheTargetAndArmsTheWait() {
        random.next = 0.25f;
        game->HitBtnClick();
        QCOMPARE(view.log, (Log{"target 4"}));
        QVERIFY(game->Playing());
        QVERIFY(!game->Running());
        QCOMPARE(timer.interval, Game::WaitInterval(0.25f));
        QVERIFY(timer.enabled);
        QCOMPARE(random.reseeds, 1);
        QCOMPARE(table.CurTime, Ticks{0});
    }

    void everyGameReseedsAndDrawsAfresh() {
        playToGreen();
        game->HitBtnClick();  // stop
        random.next = 0.9f;
        game->HitBtnClick();
        QCOMPARE(random.reseeds, 2);
        QCOMPARE(timer.interval, Game::WaitInterval(0.9f));
    }

    void endOfWaitTurnsGreenWithoutTouchingTheDisplay() {
        game->HitBtnClick();
        view.log.clear();
        game->GameTimerTimer();
        QCOMPARE(view.log, (Log{"target 1", "light 6"}));
        QVERIFY(game->Running());
        QCOMPARE(timer.interval, 10);
        QVERIFY(timer.enabled);
        game->GameTimerTimer();
        QCOMPARE(view.log.back(), std::string("text 0:00.01"));
        QCOMPARE(table.CurTime, Ticks{1});
    }

    void timerWhileIdleChangesNothing() {
        tick(3);
        QVERIFY(view.log.empty());
        QVERIFY(!game->Playing());
        QCOMPARE(table.CurTime, Ticks{0});
    }

    void foulShowsForTwoSecondsThenIdles() {
        game->HitBtnClick();
        view.log.clear();
        view.onPause = [&](double) {
            // During the pause the game is at rest.
            [&] {
                QVERIFY(!game->Playing());
                QVERIFY(!timer.enabled);
            }();
            return true;
        };
        game->HitBtnClick();
        QCOMPARE(view.log, (Log{"target 3", "text !! F O U L !!", "light 5", "pause 2", "target 2",
                                "text !! Zaprion !!"}));
        QCOMPARE(table.CurTime, Ticks{0});
        QVERIFY(!game->Playing() && !game->Running());
    }

    void clickDuringFoulPauseStartsNoGame() {
        game->HitBtnClick();
        view.onPause = [&](double) {
            game->HitBtnClick();
            game->GameTimerTimer();
            return true;
        };
        game->HitBtnClick();
        QVERIFY(!game->Playing());
        QVERIFY(!timer.enabled);
        QCOMPARE(random.reseeds, 1);
        // Once the pause is over a click starts a game again.
        game->HitBtnClick();
        QVERIFY(game->Playing());
    }

    // A click queued before the name entry closed can reach the window before the Hall of
    // Fame opens.
    void clickBetweenTheResultDialogsStartsNoGame() {
        playToGreen();
        tick(10);
        bool inResult = false;
        view.onQualified = [&] {
            inResult = game->InResult();
            game->HitBtnClick();
        };
        game->HitBtnClick();
        QVERIFY(inResult);
        QVERIFY(!game->InResult());
        QVERIFY(!game->Playing());
        QVERIFY(!timer.enabled);
        QCOMPARE(random.reseeds, 1);
        game->HitBtnClick();
        QVERIFY(game->Playing());
    }

    void windowClosedDuringFoulPauseIsLeftAlone() {
        game->HitBtnClick();
        view.log.clear();
        view.onPause = [](double) { return false; };
        game->HitBtnClick();
        QCOMPARE(view.log.back(), std::string("pause 2"));
    }

    void stop_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("qualifies");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click before the first tick") << 0 << true << "0:00.00";
        QTest::newRow("quick time") << 250 << true << "0:02.50";
        QTest::newRow("one tick under the default") << 5999 << true << "0:59.99";
        QTest::newRow("equal to the tenth time") << 6000 << false << "1:00.00";
        QTest::newRow("slow time") << 7000 << false << "1:10.00";
    }
    void stop() {
        QFETCH(int, ticks);
        QFETCH(bool, qualifies);
        QFETCH(QString, shown);
        playToGreen();
        tick(ticks);
        view.log.clear();
        bool sawGameTime = false;
        view.onQualified = [&] {
            // The dialogs see the finished time, the green light and the plain target.
            sawGameTime = table.CurTime == ticks && !game->Playing() && !timer.enabled;
        };
        game->HitBtnClick();
        Log expected{"text " + shown.toStdString()};
        if (qualifies) {
            expected.insert(expected.end(), {"text !Well Done!", "qualified"});
        }
        expected.insert(expected.end(), {"text !! Zaprion !!", "light 5", "target 2"});
        QCOMPARE(view.log, expected);
        QCOMPARE(sawGameTime, qualifies);
        QCOMPARE(table.CurTime, Ticks{0});
        QVERIFY(!game->Playing() && !game->Running());
        QVERIFY(!timer.enabled);
    }

    void judgedAgainstTheTableAsItIsAtTheClick() {
        playToGreen();
        tick(7000);
        table.HiTimes[4] = 8000;  // out of order, as a loaded file may be
        bool qualified = false;
        view.onQualified = [&] { qualified = true; };
        game->HitBtnClick();
        QVERIFY(qualified);
    }

    void countHoldsAtItsLimit() {
        playToGreen();
        table.CurTime = kMaxTicks - 1;
        tick(1);
        QCOMPARE(table.CurTime, kMaxTicks);
        QCOMPARE(view.log.back(), std::string("text 5:27.67"));
        tick(5);
        QCOMPARE(table.CurTime, kMaxTicks);
        QVERIFY(!timer.enabled);
        QVERIFY(game->Running());
        game->HitBtnClick();
        QCOMPARE(table.CurTime, Ticks{0});
        QVERIFY(!game->Playing());
    }
};

QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
