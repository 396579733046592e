// SPDX-License-Identifier: MIT
// An input storm on the real main window: thousands of seeded random events (clicks on the
// target in every state, timer firings on a fake clock, Clear Times, the dialogs opened from
// the menu and the buttons and worked at random, Exit attempts that are refused), with the
// real best-times file in a temporary folder. After every event the window must show the
// look of its state and the table and the file must agree.
//
// ZAPRION_STORM_SEED replays a run; ZAPRION_STORM_EVENTS sets the number of events.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <random>

#include "FileBestTimes.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"
#include "core/game/Reaction.h"
#include "ui/besttimes/BestTimesTeller.h"
#include "ui/besttimes/HiEntry.h"
#include "ui/besttimes/HiTable.h"
#include "ui/main/ImageStore.h"
#include "ui/main/ZaprWin.h"

namespace {

// Nanoseconds in a millisecond. The fake clock now_ counts nanoseconds, so 10 * kMs is one tick of
// the game's count.
constexpr std::int64_t kMs = 1'000'000;
// Each foul waits two seconds of real time: a few are enough to storm inside the pause.
constexpr int kFouls = 2;
// Once a pause has taken this many events and no dialog is open, Step stops rolling new ones and
// only polls, so one pause cannot use up the whole event budget.
constexpr int kEventsPerPause = 400;

// An unset or non-numeric variable leaves ok false, and a fresh random seed is taken instead; the
// test prints it so that a failing run can be repeated.
std::uint64_t SeedFromEnvironment() {
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("ZAPRION_STORM_SEED").toULongLong(&ok);
    return ok ? seed : std::random_device{}();
}

// Compares names and times only, where the other table checks use the table's own ==.
bool SameEntries(const BestTimesTable& a, const BestTimesTable& b) {
    return a.names == b.names && a.times == b.times;
}

// QImage's == also looks at the format, so both sides of a picture comparison are brought to one
// format first and only the pixels decide.
QImage Shown(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Waits drawn from the storm's own seed, so a run replays exactly.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    // Does nothing on purpose: fresh seeding in the middle of a run would make the waits differ on
    // replay.
    void Reseed() override {}
    // The top 24 of the engine's 32 bits fit a float exactly, so the result stays below 1: the
    // largest draw, 0xFFFFFFFF, becomes 16777215 / 16777216. Scaling all 32 bits could round up to
    // 1.
    float Next() override { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

private:
    // Takes only the low 32 bits of the seed it is given.
    std::mt19937 engine_;
};

// Exit, the Exit menu item and close() all end in a close event; the storm refuses them so
// that it can go on.
class CloseRefuser : public QObject {
public:
    int refused = 0;

protected:
    // Returning true keeps the close event from the window's own handler, and ignoring it makes
    // close() leave the window visible. The filter is installed on the main window alone, so
    // dialogs still close as usual. RefusedExit reads the count to see that one attempt gave
    // exactly one close event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            ++refused;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

using State = GameState;

const char* Name(State state) {
    switch (state) {
        case State::Idle:
            return "idle";
        case State::Waiting:
            return "waiting";
        case State::Counting:
            return "counting";
        case State::FoulPause:
            return "foul";
        case State::Result:
            return "result";
    }
    return "?";
}

}  // namespace

// The storm is a chain of queued Steps run by the window's own event loop. Each Step acts on the
// modal dialog if there is one, else on the window, and Check then compares the window with a
// small model kept here: the game state, now_, greenAt_ and resultTime_. The first failure sets
// the remaining events to zero, which turns the chain to WindDown; that closes what is open and
// ends Run. Exactly one Step is pending at a time, so each branch must post one successor or call
// done_.
class Storm : public QObject {
public:
    // Events and waits draw from two generators, so the number of waits the game asks for does not
    // shift the storm's own choices.
    Storm(std::uint64_t seed, int events, const QString& folder)
        : rng_(seed), random_(seed ^ 0x5eed), eventsLeft_(events) {
        const QString prog = folder + "/prog";
        QDir().mkpath(prog);
        // Whatever the player would be told lands in told_, and CheckTable treats any message
        // there as a failure.
        file_ = std::make_unique<FileBestTimes>(
            table_, BestTimesTeller([this](const QString& message) { told_ << message; }), prog);
        // The window reads time from now_, which moves only in Advance; the same seed therefore
        // gives the same reaction times however slow the machine is.
        win_ = std::make_unique<ZaprWin>(*file_, random_, [this] { return now_; });
        win_->installEventFilter(&refuser_);
        win_->show();
        if (!QTest::qWaitForWindowExposed(win_.get())) {
            failure_ = QStringLiteral("the window was never shown");
        }
        // The widgets are found by object name here and in the handlers below, so these strings
        // must match the names set in the window.
        hit_ = win_->findChild<QPushButton*>("HitBtn");
        light_ = win_->findChild<QLabel*>("ZaprLight");
        disp_ = win_->findChild<QLineEdit*>("TimerDisp");
        // Renders each picture once as the button and once as the light would show it, for
        // TargetShows and LightShows to compare with. Keys start at 1, which leaves the zero value
        // Picture{} free to mean that nothing matched.
        for (int n = 1; n <= ImageStore::kCount; ++n) {
            const auto picture = static_cast<Picture>(n);
            targets_[picture] = Shown(images_.Icon(picture).pixmap(hit_->iconSize()));
            lights_[picture] = Shown(images_.Pixmap(picture, win_->devicePixelRatioF()));
        }
    }

    // Runs the storm to its end; false with the reason when an invariant broke.
    bool Run(QString* failure) {
        Check("after start-up");
        QEventLoop loop;
        // The lambda holds a reference to the local loop, so done_ may be called only while Run is
        // executing.
        done_ = [&loop] { loop.quit(); };
        // Queued, so that the first Step runs inside exec(); a quit() before exec() would be lost.
        QMetaObject::invokeMethod(this, &Storm::Step, Qt::QueuedConnection);
        loop.exec();
        *failure = failure_;
        return failure_.isEmpty();
    }

    int eventsRun = 0;
    int foulsRun = 0;
    int gamesFinished = 0;
    int namesStored = 0;
    // The largest number of Steps that were on the stack at once.
    int deepest = 0;
    std::map<QString, int> counts;

private:
    // One event. The next one is posted first: a click or a menu item may not return until a
    // dialog closes or the foul pause is over, and the storm goes on inside it.
    void Step() {
        // Counts the Steps on the stack. A click that ends a game runs the result's dialogs before
        // it returns, so the Step that types the name runs at depth 2.
        ++depth_;
        deepest = std::max(deepest, depth_);
        if (eventsLeft_ <= 0) {
            WindDown();
        } else if (StateNow() == State::FoulPause && Modal() == nullptr &&
                   eventsInPause_ >= kEventsPerPause) {
            // Enough inside this pause: let it run out.
            PostLater();
        } else {
            --eventsLeft_;
            ++eventsRun;
            // Only events inside the pause count here; Click sets the counter back to zero at each
            // foul.
            if (StateNow() == State::FoulPause) {
                ++eventsInPause_;
            }
            Post();
            if (QWidget* modal = Modal()) {
                OnDialog(*modal);
            } else {
                OnWindow();
            }
        }
        --depth_;
    }

    void Post() { QMetaObject::invokeMethod(this, &Storm::Step, Qt::QueuedConnection); }
    // While the foul pause runs out on the real clock.
    void PostLater() { QTimer::singleShot(20, this, &Storm::Step); }

    // Closes what is open; once nothing is, the storm is over.
    void WindDown() {
        if (QWidget* modal = Modal()) {
            // The empty branch is deliberate: ConfirmedClear has already answered the box, and
            // only the Post below is left to do.
            if (ConfirmedClear(*modal)) {
            } else if (auto* entry = qobject_cast<HiEntry*>(modal)) {
                // The name entry is closed with its own button because it stays open on Escape, as
                // OnHiEntry checks.
                entry->findChild<QPushButton*>("CloseButton")->click();
            } else {
                static_cast<QDialog*>(modal)->done(QDialog::Rejected);
            }
            // One Step closes one dialog. Closing it may bring up another, such as the Hall of
            // Fame after the name entry, which the next Step then finds.
            Post();
        } else if (depth_ > 1) {
            // An outer Step has not returned yet, for example a click that is between two dialogs.
            // Keep posting until it has, so that the storm does not end in the middle of an event.
            Post();
        } else if (StateNow() == State::FoulPause) {
            PostLater();
        } else {
            done_();
        }
    }

    void OnWindow() {
        // One roll from 0 to 99 picks the event by range, so the width of a range is its
        // percentage: 30 for a click, 40 for the clock, 4 for Clear Times. A call that opens a
        // dialog comes back only after nested Steps have closed it, so the Check behind it sees
        // the window after the dialog.
        const int roll = Roll(100);
        if (roll < 30) {
            Click();
        } else if (roll < 70) {
            Advance();
        } else if (roll < 74) {
            Count("Clear Times");
            // The confirmation box is answered by a nested Step before Trigger returns, so the
            // table can be compared with the defaults straight away.
            Trigger("Zapr_Clear");
            if (Fail(!SameAsDefaults(), "Clear Times left the table as it was")) {
                return;
            }
            Check("after Clear Times");
        } else if (roll < 80) {
            Count("Show Times");
            Trigger("Zapr_Show");
            Check("after the Hall of Fame closed");
        } else if (roll < 84) {
            Count("How to play");
            // The menu item and the button lead to the same dialog; the roll covers both ways in.
            Roll(2) ? Trigger("Help_Play") : win_->findChild<QPushButton*>("OpenHowTo")->click();
            Check("after How to play");
        } else if (roll < 88) {
            Count("About");
            Roll(2) ? Trigger("Help_About") : win_->findChild<QPushButton*>("ZaprAbout")->click();
            Check("after About");
        } else if (roll < 94) {
            RefusedExit();
        } else {
            Count("pending events handled");
            // The next Step is already in the queue, so it can run here, nested in this one, and
            // may open dialogs of its own.
            QCoreApplication::processEvents();
            Check("after handling pending events");
        }
    }

    // Clearing asks first; the storm always answers Yes, so a clear is a clear.
    static bool ConfirmedClear(QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        // The object name tells this box from any other message box, which is left to the ordinary
        // dismissal. The result tells the caller whether the dialog has been dealt with.
        if (box == nullptr || modal.objectName() != QStringLiteral("ConfirmClear")) {
            return false;
        }
        box->button(QMessageBox::Yes)->click();
        return true;
    }

    // The confirmation is answered before any roll, so a clear cannot be dismissed by chance. Of
    // the other events, 25 in 100 move the clock under the open dialog, 8 in 100 of the remaining
    // 75 (6 in all) click behind it, and the other 69 work the dialog itself.
    void OnDialog(QWidget& modal) {
        if (ConfirmedClear(modal)) {
            Count("clearing confirmed");
            return;
        }
        if (Roll(100) < 25) {
            Advance();
            return;
        }
        if (Roll(100) < 8) {
            BlockedClick();
            return;
        }
        if (auto* entry = qobject_cast<HiEntry*>(&modal)) {
            OnHiEntry(*entry);
        } else if (auto* hallOfFame = qobject_cast<HiTable*>(&modal)) {
            OnHiTable(*hallOfFame);
        } else {
            Count(QStringLiteral("%1 dismissed").arg(modal.objectName()));
            if (Roll(2)) {
                QTest::keyClick(&modal, Qt::Key_Escape);
            }
            // Escape may already have closed the dialog; done() is for one that stayed open.
            if (modal.isVisible()) {
                static_cast<QDialog&>(modal).done(QDialog::Rejected);
            }
            Check("after a dialog was dismissed");
        }
    }

    void OnHiEntry(HiEntry& entry) {
        auto* name = entry.findChild<QLineEdit*>("PlayerName");
        const int roll = Roll(100);
        if (roll < 35) {
            Count("name typed");
            QTest::keyClicks(name, RandomText(12, false));
        } else if (roll < 50) {
            Count("name pasted");
            // insert() puts the whole text in at once, without key events, as a paste does. One
            // paste in twenty may run to 10000 picks, far past the name length that CheckTable
            // allows.
            name->insert(RandomText(Roll(20) == 0 ? 10000 : 40, true));
        } else if (roll < 58) {
            Count("name cleared");
            name->clear();
        } else if (roll < 68) {
            Count("Escape in the name entry");
            QTest::keyClick(&entry, Qt::Key_Escape);
            if (Fail(!entry.isVisible(), "Escape closed the name entry")) {
                return;
            }
        } else if (roll < 82) {
            Count("name entry OK");
            // Counted before the click; closing the entry by the window frame further down counts
            // as a stored name too.
            ++namesStored;
            entry.findChild<QPushButton*>("CloseButton")->click();
        } else if (roll < 90) {
            // A click queued behind OK reaches the window before the Hall of Fame opens.
            Count("name entry OK, then a click on the target at once");
            ++namesStored;
            entry.findChild<QPushButton*>("CloseButton")->click();
            // The Click that opened the entry is still on the stack and the game is still in
            // Result. With the entry gone no dialog blocks the target, so the game itself has to
            // ignore this press.
            ClickTarget();
            if (Fail(StateNow() != State::Result,
                     "a click between the result's dialogs started a game")) {
                return;
            }
        } else {
            Count("name entry closed");
            ++namesStored;
            entry.close();
        }
        Check("in the name entry");
    }

    void OnHiTable(HiTable& hallOfFame) {
        const int roll = Roll(100);
        if (roll < 20) {
            Count("Reset Times");
            hallOfFame.findChild<QPushButton*>("CmdReset")->click();
            // Tells the Click waiting further out that its time may rightly be gone from the
            // table. When the Hall of Fame came from Show Times the flag does no harm, because
            // Click clears it before each qualifying press.
            resetDuringResult_ = true;
            if (Fail(!SameAsDefaults(), "Reset Times left the table as it was")) {
                return;
            }
        } else if (roll < 60) {
            Count("Hall of Fame O.K");
            hallOfFame.findChild<QPushButton*>("CmdOK")->click();
        } else if (roll < 80) {
            Count("Hall of Fame Escape");
            QTest::keyClick(&hallOfFame, Qt::Key_Escape);
            if (hallOfFame.isVisible()) {
                hallOfFame.done(QDialog::Rejected);
            }
        } else {
            Count("Hall of Fame closed");
            hallOfFame.close();
        }
        Check("in the Hall of Fame");
    }

    void Click() {
        const State before = StateNow();
        // Every foul costs real seconds. With none left, the click becomes one second of fake
        // time, which costs nothing and brings green nearer.
        if (before == State::Waiting && foulsLeft_ == 0) {
            // No foul left to spend: wait for green instead.
            Advance(1000);
            return;
        }
        Count(QStringLiteral("click while %1").arg(Name(before)));
        // A stopping press is judged from the green frame's onset to the press.
        const Ticks time = before == State::Counting
                               ? ReactionTicks(now_, win_->GreenOnsetNs()).value_or(-1)
                               : win_->Rules().Count();
        // The expected outcome is worked out before the press, because ClickTarget may run the
        // result's dialogs and many nested Steps, and the table has changed by the time it
        // returns. Places count from 1, so a FindPlace above 0 means the time gets in.
        const BestTimesTable tableBefore = table_;
        const bool qualifies = before == State::Counting && table_.FindPlace(time) > 0;
        // Booked before the press, so that Steps of the new pause start from a fresh count.
        if (before == State::Waiting) {
            --foulsLeft_;
            ++foulsRun;
            eventsInPause_ = 0;
        }
        // Must be set before the press: nested Checks in Result compare the game's count with
        // resultTime_ while the dialogs are still open.
        if (qualifies) {
            resultTime_ = time;
            resetDuringResult_ = false;
        }
        ClickTarget();
        // A nested Step may have failed and wound the storm down; the state found now would say
        // nothing about this click.
        if (!failure_.isEmpty()) {
            return;
        }

        const State after = StateNow();
        switch (before) {
            case State::Idle:
                Fail(after != State::Waiting, "a click did not start a game");
                break;
            case State::Waiting:
                Fail(after != State::FoulPause, "a foul did not start the foul pause");
                break;
            case State::Counting:
                ++gamesFinished;
                Fail(after != State::Idle, "a finished game did not end idle");
                // The time may have been in the table before, so finding it is not enough; it must
                // occur once more than it did. If 57 was there once, it has to be there at least
                // twice now. Index 0 is not a place and is skipped.
                if (qualifies && !resetDuringResult_) {
                    Fail(std::count(table_.times.begin() + 1, table_.times.end(), time) <
                             std::count(tableBefore.times.begin() + 1, tableBefore.times.end(),
                                        time) +
                                 1,
                         "a qualifying time was not stored");
                } else if (!qualifies) {
                    Fail(!SameEntries(table_, tableBefore),
                         "a time that takes no place changed the table");
                }
                break;
            case State::FoulPause:
            case State::Result:
                Fail(after != before, "a click during the foul pause changed the game");
                break;
        }
        Check(QStringLiteral("after a click while %1").arg(Name(before)));
    }

    // Through the window system, as the player's click comes, so that a modal dialog blocks
    // it (a click sent to the widget itself would go past the dialog). QTest's window click
    // would also handle pending events afterwards, running the storm's next event inside it.
    void ClickTarget() {
        // The window system delivers to a window, not a widget, so the centre of the target is
        // turned into window and then screen coordinates.
        QWindow* window = win_->windowHandle();
        const QPointF local = hit_->mapTo(win_.get(), hit_->rect().center());
        const QPointF global = window->mapToGlobal(local);
        mouseTime_ += 1000;  // far apart, so never a double click
        // The first button argument is what is held after the event, the second the button that
        // changed: left and left for the press, none and left for the release.
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, mouseTime_);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, mouseTime_);
    }

    // A click on the target while a dialog is modal must not reach the game.
    void BlockedClick() {
        Count("click blocked by a dialog");
        const State state = StateNow();
        // The clock stands still during the click, so any difference in the count comes from the
        // click itself.
        const Ticks time = win_->Rules().Count();
        ClickTarget();
        Fail(StateNow() != state || win_->Rules().Count() != time,
             "a click went past a modal dialog");
        Check("after a click on the target behind a dialog");
    }

    void RefusedExit() {
        const int refusedBefore = refuser_.refused;
        const State before = StateNow();
        // All three routes must end in exactly one close event and leave the window visible and
        // the game state as it was; a route that sent none or two would fail the count below.
        switch (Roll(3)) {
            case 0:
                Count("Exit button refused");
                win_->findChild<QPushButton*>("ExitBtn")->click();
                break;
            case 1:
                Count("Exit menu item refused");
                Trigger("Zapr_Quit");
                break;
            default:
                Count("window close refused");
                win_->close();
                break;
        }
        if (Fail(
                refuser_.refused != refusedBefore + 1 || !win_->isVisible() || StateNow() != before,
                "a refused Exit changed something")) {
            return;
        }
        Check("after a refused Exit");
    }

    void Advance(std::int64_t ms = -1) {
        // A negative ms means a random step: 60 in 100 move 0 to 29 ms, around a tick or two; 38
        // move up to 1199 ms; 2 jump 300 to 400 seconds, for very long counts. A step of 0 is
        // possible and must change nothing.
        if (ms < 0) {
            const int kind = Roll(100);
            ms = kind < 60 ? Roll(30) : kind < 98 ? Roll(1200) : 300'000 + Roll(100'000);
        }
        Count("clock advanced");
        const bool wasCounting = StateNow() == State::Counting;
        now_ += ms * kMs;
        // Delivers the timer firings that the new time has made due, so the window is up to date
        // before Check looks at it.
        win_->Timer().CatchUp();
        // Green is set inside CatchUp, when the clock already shows the new time. The model
        // therefore takes now_ as the start, even if the step went well past the end of the wait.
        if (!wasCounting && StateNow() == State::Counting) {
            greenAt_ = now_;
        }
        Check("after the clock moved on");
    }

    State StateNow() const { return win_->Rules().State(); }

    // The display counts from the green frame's onset when that came before the first tick
    // (the clock moves only in Advance, which delivers ticks at once), else from green's set.
    std::int64_t DisplayBase() const {
        // With green set at 500 ms, an onset at 504 ms lies within the first 10 ms tick and
        // becomes the base; an onset at 530 ms comes too late, and the display goes on counting
        // from 500.
        const std::int64_t onset = win_->GreenOnsetNs();
        return onset - greenAt_ < 10 * kMs ? onset : greenAt_;
    }

    // The invariants, after every event.
    void Check(const QString& when) {
        // After a failure the storm is only winding down, and further checks would add nothing to
        // the first reason.
        if (!failure_.isEmpty()) {
            return;
        }
        const State state = StateNow();
        // These are the expectations for Idle; each case below changes only what differs. Waiting,
        // for instance, keeps the red light, the idle text and a count of 0.
        Picture target = Picture::Start;
        Picture light = Picture::LightRed;
        QString text = QString::fromLatin1(kIdleText);
        Ticks time = 0;
        switch (state) {
            case State::Idle:
                break;
            case State::Waiting:
                target = Picture::Ready;
                break;
            case State::Counting:
                target = Picture::Target;
                light = Picture::LightGreen;
                // Whole ticks only: with the base at 500 ms and the clock at 1234 ms, 734 ms make
                // 73 ticks. The count stops at kMaxTicks, and until the first full tick the
                // display keeps the idle text.
                time = static_cast<Ticks>(
                    std::min<std::int64_t>((now_ - DisplayBase()) / (10 * kMs), kMaxTicks));
                if (time > 0) {
                    text = QString::fromStdString(FormatTime(time));
                }
                break;
            case State::FoulPause:
                target = Picture::Foul;
                text = QString::fromLatin1(kFoulText);
                break;
            case State::Result:
                target = Picture::Target;
                light = Picture::LightGreen;
                text = QString::fromLatin1(kWellDoneText);
                time = resultTime_;
                break;
        }
        const QString in = when + QStringLiteral(" (%1)").arg(Name(state));
        const Ticks count = win_->Rules().Count();
        // The chain stops at the first mismatch, so the later comparisons, and the table check
        // after them, are skipped once one has failed.
        if (Fail(count != time,
                 in + QStringLiteral(": count %1, expected %2").arg(count).arg(time)) ||
            Fail(disp_->text() != text, in + ": TimerDisp reads " + disp_->text()) ||
            Fail(!TargetShows(target),
                 in + QStringLiteral(": target not picture %1").arg(static_cast<int>(target))) ||
            Fail(!LightShows(light),
                 in + QStringLiteral(": light not picture %1").arg(static_cast<int>(light)))) {
            return;
        }
        CheckTable(in);
    }

    void CheckTable(const QString& in) {
        // Saving and loading are expected to work throughout, so even one message to the player is
        // a failure.
        if (Fail(!told_.isEmpty(), in + ": the player was told: " + told_.join("\n"))) {
            return;
        }
        for (int i = 1; i <= kPlaces; ++i) {
            const std::string& name = table_.names[i];
            const bool badByte = std::any_of(name.begin(), name.end(), [](char c) {
                // char may be signed: 0xE9 would then be -23 and pass for a control character. As
                // an unsigned byte only 0x00 to 0x1F and 0x7F are refused.
                const auto byte = static_cast<unsigned char>(c);
                return byte < 0x20 || byte == 0x7F;
            });
            // Times must not fall from one place to the next, but equal times are allowed. The
            // first place has no neighbour above it, hence i > 1.
            if (Fail(table_.times[i] < 0, in + ": a negative time in the table") ||
                Fail(i > 1 && table_.times[i] < table_.times[i - 1],
                     in + ": the table is out of order") ||
                Fail(badByte || name.size() > sizeof kDefaultName - 1,
                     in + QStringLiteral(": place %1 holds a bad name").arg(i))) {
                return;
            }
        }
        // The file is read afresh at every check, so a change to the table that was not saved
        // shows up at the event that caused it.
        QFile file(file_->Path());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const auto decoded = DecodeTable(std::string_view(bytes.constData(), bytes.size()));
        // Starts as a copy, so anything StoreIn leaves untouched cannot count as a difference.
        BestTimesTable fromFile = table_;
        if (decoded) {
            decoded->StoreIn(fromFile);
        }
        Fail(!decoded || !(fromFile == table_), in + ": the file does not hold the table");
    }

    bool TargetShows(Picture picture) {
        const QIcon icon = hit_->icon();
        // Rendering an icon and comparing it with each picture is slow for a check made after
        // every event, so the answer is kept per cache key, which Qt changes when the icon
        // changes.
        const auto known = targetKeys_.find(icon.cacheKey());
        if (known != targetKeys_.end()) {
            return known->second == picture;
        }
        const QImage shown = Shown(icon.pixmap(hit_->iconSize()));
        // Stays at the zero value when nothing matches, which no expected picture equals. The last
        // match wins, so the pictures must all render differently.
        Picture found{};
        for (const auto& [n, image] : targets_) {
            if (image == shown) {
                found = n;
            }
        }
        targetKeys_[icon.cacheKey()] = found;
        return found == picture;
    }

    bool LightShows(Picture picture) {
        const QPixmap pixmap = light_->pixmap();
        // Only the latest pixmap is remembered. A label without a picture has key 0, the same as
        // lightKey_ at the start, and so matches no picture.
        if (pixmap.cacheKey() != lightKey_) {
            lightKey_ = pixmap.cacheKey();
            const QImage shown = Shown(pixmap);
            lightShown_ = Picture{};
            for (const auto& [n, image] : lights_) {
                if (image == shown) {
                    lightShown_ = n;
                }
            }
        }
        return lightShown_ == picture;
    }

    bool SameAsDefaults() const {
        // The reset is done on a copy of the current table, so only what ResetTimes sets is
        // compared and table_ itself stays as it is.
        BestTimesTable defaults = table_;
        defaults.ResetTimes();
        return defaults == table_;
    }

    // Typed: what QTest can type, printable ASCII. Pasted: code-page characters, characters
    // outside the code page and outside the BMP, controls and line breaks as well.
    QString RandomText(int length, bool pasted) {
        static const QString typable = QStringLiteral("abcXYZ019 !?-~");
        // Picked from one UTF-16 unit at a time, so every character here must fit in one. The
        // emoji needs two and is therefore added whole in a branch of its own.
        static const QString pool =
            typable + QString::fromUtf8(
                          "\u00e9\u00eb\u00df\u00ff\u20ac\u0152\u2122\u03a9\u4e2d\u0416\t\x01\x7f");
        QString text;
        // The number of picks, from 0 to length. A pasted text can come out longer, since a line
        // break or an emoji adds two units for one pick.
        const int n = Roll(length + 1);
        for (int i = 0; i < n; ++i) {
            const int pick = Roll(100);
            if (!pasted) {
                text += typable.at(Roll(static_cast<int>(typable.size())));
            } else if (pick < 5) {
                text += QStringLiteral("\r\n");
            } else if (pick < 8) {
                text += QString::fromUtf8("\U0001F600");
            } else {
                text += pool.at(Roll(static_cast<int>(pool.size())));
            }
        }
        return text;
    }

    void Trigger(const char* action) {
        QAction* item = win_->findChild<QAction*>(QString::fromLatin1(action));
        // A missing or renamed menu item ends the storm with its name in the reason instead of a
        // null call.
        if (item == nullptr) {
            Fail(true, QStringLiteral("no menu item %1").arg(action));
            return;
        }
        item->trigger();
    }

    QWidget* Modal() const { return QApplication::activeModalWidget(); }
    // Gives 0 to n - 1; n must be above 0. Each call uses up one draw, so adding, removing or
    // reordering rolls changes what an old seed replays.
    int Roll(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    void Count(const QString& what) { ++counts[what]; }

    // Records the first failure and ends the storm.
    bool Fail(bool failed, const QString& why) {
        // Only the first reason is kept, but the result is the condition itself, so a caller can
        // return early even when an earlier failure is already on record.
        if (failed && failure_.isEmpty()) {
            failure_ = QStringLiteral("event %1: %2").arg(eventsRun).arg(why);
            eventsLeft_ = 0;
        }
        return failed;
    }

    std::mt19937_64 rng_;
    SeededRandom random_;
    int eventsLeft_;
    int foulsLeft_ = kFouls;
    int eventsInPause_ = 0;
    int depth_ = 0;
    int mouseTime_ = 0;
    bool resetDuringResult_ = false;
    // The last qualifying time, which the game's count must show for as long as it is in Result.
    Ticks resultTime_ = 0;
    std::int64_t now_ = 0;
    std::int64_t greenAt_ = 0;
    QString failure_;
    std::function<void()> done_;

    // Order matters from here to win_: members are destroyed from the last to the first, so the
    // window goes before the close filter and the file it uses, and the file before the table and
    // the messages it refers to.
    BestTimesTable table_;
    QStringList told_;
    std::unique_ptr<FileBestTimes> file_;
    CloseRefuser refuser_;
    std::unique_ptr<ZaprWin> win_;
    QPushButton* hit_ = nullptr;
    QLabel* light_ = nullptr;
    QLineEdit* disp_ = nullptr;

    ImageStore images_{qApp->devicePixelRatio()};
    std::map<Picture, QImage> targets_;
    std::map<Picture, QImage> lights_;
    std::map<qint64, Picture> targetKeys_;
    qint64 lightKey_ = 0;
    Picture lightShown_{};
};

class TestStorm : public QObject {
    Q_OBJECT

private slots:
    void stormKeepsEveryInvariant() {
        const std::uint64_t seed = SeedFromEnvironment();
        bool ok = false;
        int events = qEnvironmentVariableIntValue("ZAPRION_STORM_EVENTS", &ok);
        if (!ok) {
            events = 5000;
        }
        qInfo("seed %llu (replay with ZAPRION_STORM_SEED=%llu), %d events", qulonglong(seed),
              qulonglong(seed), events);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        // Built after the temporary folder and so destroyed before it, which closes the window and
        // the file before the folder is removed.
        Storm storm(seed, events, dir.path());
        QElapsedTimer clock;
        clock.start();
        QString failure;
        const bool passed = storm.Run(&failure);
        // The tallies are printed before the verdict because QVERIFY2 leaves the function on
        // failure, and a failed run needs them most.
        qInfo("%d events in %.1f s: %d games finished, %d fouls, %d names stored, nested %d deep",
              storm.eventsRun, clock.elapsed() / 1000.0, storm.gamesFinished, storm.foulsRun,
              storm.namesStored, storm.deepest);
        for (const auto& [what, count] : storm.counts) {
            qInfo("  %5d  %s", count, qPrintable(what));
        }
        QVERIFY2(passed, qPrintable(failure));
    }
};

// Real widgets need a QApplication, which this macro creates before the test runs.
QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
