// SPDX-License-Identifier: MIT
#include <QTest>

#include "GameFakes.h"
#include "core/game/GameRules.h"

using Log = std::vector<std::string>;

namespace {

// A value outside the four looks comes out as "?", so a log then reads "target ?" and fails its
// comparison. With no default case, a compiler that checks switches over enums can point out a
// look that has no name here.
const char* Name(TargetLook look) {
    switch (look) {
        case TargetLook::Target:
            return "target";
        case TargetLook::StartNewGame:
            return "start";
        case TargetLook::Foul:
            return "foul";
        case TargetLook::GetReady:
            return "ready";
    }
    return "?";
}

// The looks and texts of a transition in order, as the player sees them.
Log Looks(const Commands& commands) {
    // Commands of a kind not tested for below, such as StartTimer and StopTimer, leave no entry.
    // An empty log therefore means that nothing visible changed, not that there were no commands;
    // tests check the timer through TimerState.
    Log log;
    for (const Command& c : commands) {
        if (const auto* target = std::get_if<command::ShowTarget>(&c)) {
            log.push_back(std::string("target ") + Name(target->look));
        } else if (const auto* light = std::get_if<command::ShowLight>(&c)) {
            log.push_back(light->look == LightLook::Green ? "light green" : "light red");
        } else if (const auto* text = std::get_if<command::ShowText>(&c)) {
            log.push_back("text " + text->text);
        } else if (const auto* result = std::get_if<command::ShowResult>(&c)) {
            log.push_back("result " + std::to_string(result->time));
        } else if (const auto* pause = std::get_if<command::StartFoulPause>(&c)) {
            log.push_back("pause " + std::to_string(pause->milliseconds));
        }
    }
    return log;
}

}  // namespace

// What the game timer would be doing after carrying out the commands.
struct TimerState {
    int interval = 0;
    bool enabled = false;
    void Apply(const Commands& commands) {
        for (const Command& c : commands) {
            if (const auto* start = std::get_if<command::StartTimer>(&c)) {
                // The state carries over from one transition to the next. A later start replaces
                // the interval, while a stop leaves it standing, so the interval says nothing
                // about whether the timer runs.
                interval = start->intervalMs;
                enabled = true;
            } else if (std::holds_alternative<command::StopTimer>(c)) {
                enabled = false;
            }
        }
    }
};

// Drives GameRules by hand, without a window or a real clock. Each press, timer event or end of a
// pause goes through Carry, which applies the commands to the modelled timer and returns what the
// player would see. The tests then compare that log, the state, the count and the timer.
class TestGameRules : public QObject {
    Q_OBJECT

    BestTimesTable table;
    FakeRandom random;
    TimerState timer;
    // Declared last, so it is destroyed before the table and the random source. Tests change both
    // after the rules are built and expect the rules to notice.
    std::unique_ptr<GameRules> rules;

    Log Press() { return Carry(rules->Press()); }
    Log Fire() { return Carry(rules->TimerFired()); }
    // Every transition must pass through here, or the modelled timer falls out of step with the
    // rules.
    Log Carry(const Commands& commands) {
        timer.Apply(commands);
        return Looks(commands);
    }
    // Starts a game and turns the light green.
    void PlayToGreen() {
        // Needs an idle game. The press arms the wait and the first timer event only ends it, so
        // the count is still 0 afterwards and Tick(n) then brings it to n.
        Press();
        Fire();
    }
    void Tick(int n) {
        for (int i = 0; i < n; ++i) {
            // Fires whether or not the modelled timer is enabled, which lets tests deliver events
            // that come late, and drops the logs.
            Fire();
        }
    }

private slots:
    // Qt Test calls this before every test function and every data row, so none sees the state
    // another left. The table and random source are ready before the rules are built on them.
    void init() {
        table = BestTimesTable{};
        table.ResetTimes();
        random = FakeRandom{};
        timer = TimerState{};
        rules = std::make_unique<GameRules>(table, random);
    }

    // The rows fit 250 plus the whole part of r * 751: r = 0.5 gives 375.5, cut to 375, hence 625.
    void waitInterval_data() {
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("interval");
        QTest::newRow("r = 0 gives the shortest wait") << 0.0f << 250;
        QTest::newRow("r = 0.5 rounds down") << 0.5f << 625;
        // The product stays just below 751, so 750 is added and the wait ends at exactly 1000.
        QTest::newRow("largest float below 1 gives 1000") << 0.99999994f << 1000;
        // The float nearest to 2/751 lies slightly below it, so the product falls short of 2 and
        // only 1 is added.
        QTest::newRow("2/751 gives 251") << static_cast<float>(2.0 / 751.0) << 251;
    }
    void waitInterval() {
        QFETCH(float, r);
        QFETCH(int, interval);
        QCOMPARE(GameRules::WaitInterval(r), interval);
    }

    void randomWaitsStayWithinBounds() {
        ClockSeededRandom source;
        for (int i = 0; i < 20000; ++i) {
            source.Reseed();
            const float r = source.Next();
            // The upper end must be excluded: by the formula of the rows above, r = 1 would give
            // 1001.
            QVERIFY(r >= 0.0f && r < 1.0f);
            const int wait = GameRules::WaitInterval(r);
            QVERIFY2(wait >= 250 && wait <= 1000, qPrintable(QString::number(wait)));
        }
    }

    void startChangesOnlyTheTargetAndArmsTheWait() {
        random.next = 0.25f;
        QCOMPARE(Press(), (Log{"target ready"}));
        QCOMPARE(rules->State(), GameState::Waiting);
        // 0.25 * 751 is 187.75, so the wait is 437 ms.
        QCOMPARE(timer.interval, GameRules::WaitInterval(0.25f));
        QVERIFY(timer.enabled);
        QCOMPARE(random.reseeds, 1);
        QCOMPARE(rules->Count(), Ticks{0});
    }

    void everyGameReseedsAndDrawsAfresh() {
        PlayToGreen();
        Press();  // stop, a time with a place
        // The stop at 0 ticks earned a place, so the game rests in Result; without this call the
        // next press would be ignored.
        Carry(rules->ResultShown());
        random.next = 0.9f;
        Press();
        QCOMPARE(random.reseeds, 2);
        // The timer still held the 10 ms of the first game's count, so a match proves that it was
        // armed anew.
        QCOMPARE(timer.interval, GameRules::WaitInterval(0.9f));
    }

    void endOfWaitTurnsGreenWithoutTouchingTheDisplay() {
        Press();
        QCOMPARE(Fire(), (Log{"target target", "light green"}));
        QCOMPARE(rules->State(), GameState::Counting);
        // One tick is a hundredth of a second. The event that turns the light green is not
        // counted; the next one makes the count 1.
        QCOMPARE(timer.interval, 10);
        QVERIFY(timer.enabled);
        QCOMPARE(Fire(), (Log{"text 0:00.01"}));
        QCOMPARE(rules->Count(), Ticks{1});
    }

    void timerWhileIdleChangesNothing() {
        Tick(3);
        QCOMPARE(Fire(), Log{});
        QCOMPARE(rules->State(), GameState::Idle);
        QCOMPARE(rules->Count(), Ticks{0});
    }

    void foulShowsForTwoSecondsThenIdles() {
        Press();
        QCOMPARE(Press(), (Log{"target foul", "text !! F O U L !!", "light red", "pause 2000"}));
        // During the pause the game is at rest.
        QCOMPARE(rules->State(), GameState::FoulPause);
        QVERIFY(!timer.enabled);
        // Nothing here runs the 2000 ms, so the test itself reports the end of the pause.
        QCOMPARE(Carry(rules->FoulPauseOver()), (Log{"target start", "text !! Zaprion !!"}));
        QCOMPARE(rules->Count(), Ticks{0});
        QCOMPARE(rules->State(), GameState::Idle);
    }

    void pressAndTimerDuringFoulPauseAreNoTransition() {
        Press();
        Press();
        QCOMPARE(Press(), Log{});
        QCOMPARE(Fire(), Log{});
        QCOMPARE(rules->State(), GameState::FoulPause);
        QVERIFY(!timer.enabled);
        // Still 1: the ignored press drew no new wait.
        QCOMPARE(random.reseeds, 1);
        // Once the pause is over a press starts a game again.
        Carry(rules->FoulPauseOver());
        Press();
        QCOMPARE(rules->State(), GameState::Waiting);
    }

    // A click queued before the name entry closed can reach the window before the Hall of
    // Fame opens.
    void pressBetweenTheResultDialogsStartsNoGame() {
        PlayToGreen();
        Tick(10);
        Press();
        QCOMPARE(rules->State(), GameState::Result);
        QCOMPARE(Press(), Log{});
        QCOMPARE(rules->State(), GameState::Result);
        QVERIFY(!timer.enabled);
        QCOMPARE(random.reseeds, 1);
        Carry(rules->ResultShown());
        Press();
        QCOMPARE(rules->State(), GameState::Waiting);
    }

    void endsOfPausesAndResultsThatAreNotDueChangeNothing() {
        QCOMPARE(Carry(rules->FoulPauseOver()), Log{});
        QCOMPARE(Carry(rules->ResultShown()), Log{});
        PlayToGreen();
        QCOMPARE(Carry(rules->FoulPauseOver()), Log{});
        QCOMPARE(Carry(rules->ResultShown()), Log{});
        QCOMPARE(rules->State(), GameState::Counting);
    }

    void stop_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("qualifies");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click before the first tick") << 0 << true << "0:00.00";
        QTest::newRow("quick time") << 250 << true << "0:02.50";
        QTest::newRow("one tick under the default") << 5999 << true << "0:59.99";
        // A place needs a time strictly below the tenth, so a tie at 6000 ticks, one minute, is
        // turned away.
        QTest::newRow("equal to the tenth time") << 6000 << false << "1:00.00";
        QTest::newRow("slow time") << 7000 << false << "1:10.00";
    }
    // A time with a place ends in two transitions, with the count kept until ResultShown. Any
    // other time is shown and reset by the press alone, so its log holds both parts.
    void stop() {
        QFETCH(int, ticks);
        QFETCH(bool, qualifies);
        QFETCH(QString, shown);
        PlayToGreen();
        Tick(ticks);
        Log log = Press();
        Log expected{"text " + shown.toStdString()};
        if (qualifies) {
            // The dialogs see the finished time, the green light and the plain target.
            expected.insert(expected.end(),
                            {"text !Well Done!", "result " + std::to_string(ticks)});
            QCOMPARE(log, expected);
            QCOMPARE(rules->Count(), Ticks(ticks));
            QVERIFY(!timer.enabled);
            log = Carry(rules->ResultShown());
            // The first part has been compared already; the log now holds only the reset.
            expected.clear();
        }
        expected.insert(expected.end(), {"text !! Zaprion !!", "light red", "target start"});
        QCOMPARE(log, expected);
        QCOMPARE(rules->Count(), Ticks{0});
        QCOMPARE(rules->State(), GameState::Idle);
        QVERIFY(!timer.enabled);
    }

    void judgedAgainstTheTableAsItIsAtTheClick() {
        PlayToGreen();
        // Too slow for the fresh table, whose limit is 6000. Only the entry changed below, 8000,
        // lets 7000 in, so the rules must look at the table at the click and not just at its last
        // time.
        Tick(7000);
        table.times[4] = 8000;  // out of order, as a loaded file may be
        Press();
        QCOMPARE(rules->State(), GameState::Result);
    }

    void countHoldsAtItsLimit() {
        PlayToGreen();
        Tick(kMaxTicks - 1);
        // 5:27.67 is 32767 ticks, the value of kMaxTicks.
        QCOMPARE(Fire(), (Log{"text 5:27.67"}));
        QCOMPARE(rules->Count(), kMaxTicks);
        Tick(5);
        QCOMPARE(rules->Count(), kMaxTicks);
        QVERIFY(!timer.enabled);
        // The timer has stopped, yet the game still waits for the press that ends it.
        QCOMPARE(rules->State(), GameState::Counting);
        Press();
        QCOMPARE(rules->Count(), Ticks{0});
        QCOMPARE(rules->State(), GameState::Idle);
    }
};

QTEST_GUILESS_MAIN(TestGameRules)
#include "tst_gamerules.moc"
