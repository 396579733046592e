// SPDX-License-Identifier: MIT
// Input reaching the target button: the press that stops a game is taken as it comes, and a
// game starts on a click, whatever form the input takes.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "WindowRig.h"

namespace {

// Records the mouse events as the button receives them.
struct EventLog : QObject {
    QList<QEvent::Type> types;
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                types << event->type();
                break;
            default:
                break;
        }
        return false;
    }
};

using Sender = std::function<void(ZaprWin&, QPushButton&)>;

// What the window system hands a widget for two quick clicks: press, release, double-click
// (in place of the second press), release. Going through the window lets Qt detect the
// double click itself.
void ThroughTheWindow(ZaprWin& win, QPushButton& hit) {
    QWindow* window = win.windowHandle();
    const QPoint pos = window->mapFromGlobal(hit.mapToGlobal(hit.rect().center()));
    QTest::mouseDClick(window, Qt::LeftButton, {}, pos);
}

// The same sequence built from raw events, delivered straight to the button.
void RawEvents(ZaprWin&, QPushButton& hit) {
    const QPointF local = hit.rect().center();
    const QPointF global = hit.mapToGlobal(local);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&hit, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

}  // namespace

Q_DECLARE_METATYPE(Sender)

class TestInput : public QObject, private WindowRig {
    Q_OBJECT

    QPushButton* TargetButton() { return Child<QPushButton>(QStringLiteral("HitBtn")); }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void doubleClickIsTwoClicks_data() {
        QTest::addColumn<Sender>("send");
        QTest::newRow("through the window system") << Sender(ThroughTheWindow);
        QTest::newRow("raw events to the button") << Sender(RawEvents);
    }
    // While counting, the first press of a double click stops the game at its time and the
    // second click starts the next game: neither press is lost.
    void doubleClickIsTwoClicks() {
        QFETCH(Sender, send);
        random.next = 0.0f;  // 250 ms wait
        QTest::mouseClick(TargetButton(), Qt::LeftButton);
        Advance(250);
        QVERIFY(Counting());
        now += 65430 * kMs;  // not yet delivered: the first click catches up

        EventLog log;
        TargetButton()->installEventFilter(&log);
        QStringList shown;
        connect(win->findChild<QLineEdit*>(QStringLiteral("TimerDisp")), &QLineEdit::textChanged,
                this, [&](const QString& text) { shown << text; });
        int clicks = 0;
        connect(TargetButton(), &QPushButton::clicked, this, [&] { ++clicks; });

        send(*win, *TargetButton());

        // The sequence really held a double click, and no second plain press.
        QCOMPARE(log.types,
                 (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
        // The first press stopped the game by itself; the second press and release are a click.
        QCOMPARE(clicks, 1);
        // The first press stopped the game at its time before the second started the next.
        const qsizetype idle = shown.indexOf(QStringLiteral("!! Zaprion !!"));
        QVERIFY(idle > 0);
        QCOMPARE(shown[idle - 1], QStringLiteral("1:05.43"));
        QVERIFY(Playing());
        QVERIFY(!Counting());
        QCOMPARE(win->Rules().Count(), Ticks{0});
        Advance(250);
        QVERIFY(Counting());
    }
};

// How the target is pressed and for how long before it is let go.
struct Press {
    enum Kind { Mouse, Space, Enter } kind;
    int holdMs;
};
Q_DECLARE_METATYPE(Press)

enum class Repeats { Marked, UnmarkedRelease, PressesOnly };

class TestPressTiming : public QObject, private WindowRig {
    Q_OBJECT

    QPushButton* TargetButton() { return Child<QPushButton>(QStringLiteral("HitBtn")); }
    void pressDown(Press::Kind kind) {
        if (kind == Press::Mouse) {
            QTest::mousePress(TargetButton(), Qt::LeftButton);
        } else {
            QTest::keyPress(TargetButton(), kind == Press::Space ? Qt::Key_Space : Qt::Key_Return);
        }
    }
    void letGo(Press::Kind kind) {
        if (kind == Press::Mouse) {
            QTest::mouseRelease(TargetButton(), Qt::LeftButton);
        } else {
            QTest::keyRelease(TargetButton(),
                              kind == Press::Space ? Qt::Key_Space : Qt::Key_Return);
        }
    }
    // Starts a game; the green light is set 250 ms later.
    void startAndTurnGreen() {
        random.next = 0.0f;
        QTest::mouseClick(TargetButton(), Qt::LeftButton);
        Advance(250);
        QVERIFY(Counting());
    }
    // The last time the display showed before it went back to idle.
    QStringList shown;
    QString stoppedAt() const {
        const qsizetype idle = shown.lastIndexOf(QStringLiteral("!! Zaprion !!"));
        return idle > 0 ? shown[idle - 1] : QString();
    }

private slots:
    void init() {
        OpenWindow();
        // No time takes a place, so no dialog opens.
        table.times.fill(0);
        shown.clear();
        connect(Child<QLineEdit>(QStringLiteral("TimerDisp")), &QLineEdit::textChanged, this,
                [this](const QString& text) { shown << text; });
    }
    void cleanup() { CloseWindow(); }

    void theTimeIsThePressNotTheRelease_data() {
        QTest::addColumn<Press>("press");
        QTest::newRow("mouse tapped") << Press{Press::Mouse, 0};
        QTest::newRow("mouse held 100 ms") << Press{Press::Mouse, 100};
        QTest::newRow("Space tapped") << Press{Press::Space, 0};
        QTest::newRow("Space held 100 ms") << Press{Press::Space, 100};
        QTest::newRow("Enter tapped") << Press{Press::Enter, 0};
        QTest::newRow("Enter held 100 ms") << Press{Press::Enter, 100};
    }
    void theTimeIsThePressNotTheRelease() {
        QFETCH(Press, press);
        startAndTurnGreen();
        now += 234 * kMs;
        pressDown(press.kind);
        QCOMPARE(stoppedAt(), QStringLiteral("0:00.23"));
        now += press.holdMs * kMs;
        letGo(press.kind);
        // The release starts nothing.
        QCOMPARE(win->Rules().State(), GameState::Idle);
        QCOMPARE(shown.count(QStringLiteral("!! Zaprion !!")), 1);
        QCOMPARE(win->LastPressInput(), press.kind == Press::Mouse   ? PressInput::Mouse
                                        : press.kind == Press::Space ? PressInput::Space
                                                                     : PressInput::Enter);
        // A test's own clock is never compared with event stamps.
        QCOMPARE(win->LastPressTiming(), PressTiming::Arrival);
    }

    void aPressDuringGetReadyIsAFoulWheneverItIsReleased_data() {
        QTest::addColumn<Press>("press");
        QTest::newRow("mouse") << Press{Press::Mouse, 400};
        QTest::newRow("Space") << Press{Press::Space, 400};
        QTest::newRow("Enter") << Press{Press::Enter, 400};
    }
    void aPressDuringGetReadyIsAFoulWheneverItIsReleased() {
        QFETCH(Press, press);
        random.next = 0.0f;
        QTest::mouseClick(TargetButton(), Qt::LeftButton);
        Advance(100);
        pressDown(press.kind);
        QCOMPARE(win->Rules().State(), GameState::FoulPause);
        Advance(press.holdMs);  // past the moment green was due
        letGo(press.kind);
        QCOMPARE(win->Rules().State(), GameState::FoulPause);
        QCOMPARE(Display(), QStringLiteral("!! F O U L !!"));
    }

    // Space held down since it started the game repeats: the repeats are no press.
    void keyRepeatIsNoPress() {
        random.next = 0.0f;
        QTest::keyClick(TargetButton(), Qt::Key_Space);
        QCOMPARE(win->Rules().State(), GameState::Waiting);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         true);
        QApplication::sendEvent(TargetButton(), &repeat);
        QCOMPARE(win->Rules().State(), GameState::Waiting);
        Advance(250);
        QApplication::sendEvent(TargetButton(), &repeat);
        QCOMPARE(win->Rules().State(), GameState::Counting);
    }

    // How a window system hands over a key held down: the repeats marked as such; a repeat
    // whose release was read before its press had arrived, so neither is marked but both carry
    // one stamp; or presses with no releases between them.
    void aHeldKeyIsOnePress_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("repeats");
        const struct {
            const char* key;
            int code;
        } keys[] = {{"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return}};
        for (const auto& key : keys) {
            QTest::addRow("%s, repeats marked", key.key) << key.code << int(Repeats::Marked);
            QTest::addRow("%s, a repeat's release unmarked", key.key)
                << key.code << int(Repeats::UnmarkedRelease);
            QTest::addRow("%s, presses without releases", key.key)
                << key.code << int(Repeats::PressesOnly);
        }
    }
    // Held 1.2 s to start a game, let go, and pressed again 1.5 s later: one game, stopped by
    // that last press, with no foul and no stop by a repeat.
    void aHeldKeyIsOnePress() {
        QFETCH(int, key);
        QFETCH(int, repeats);
        random.next = 0.0f;  // 250 ms wait
        quint64 stamp = 1000;
        auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
            event.setTimestamp(stamp);
            QApplication::sendEvent(TargetButton(), &event);
        };
        send(QEvent::KeyPress, false);
        // The first repeat after 500 ms, then one every 40 ms.
        for (int heldMs = 500; heldMs <= 1200; heldMs += 40) {
            Advance(heldMs == 500 ? 500 : 40);
            stamp = 1000 + heldMs;
            switch (Repeats(repeats)) {
                case Repeats::Marked:
                    send(QEvent::KeyRelease, true);
                    send(QEvent::KeyPress, true);
                    break;
                case Repeats::UnmarkedRelease:
                    send(QEvent::KeyRelease, false);
                    send(QEvent::KeyPress, false);
                    break;
                case Repeats::PressesOnly:
                    send(QEvent::KeyPress, false);
                    break;
            }
            QVERIFY(win->Rules().State() != GameState::FoulPause);
        }
        Advance(20);
        stamp += 20;
        send(QEvent::KeyRelease, false);
        QVERIFY(Playing());
        Advance(1500);
        QVERIFY(Counting());
        stamp += 1500;
        send(QEvent::KeyPress, false);
        QCOMPARE(win->Rules().State(), GameState::Idle);
        QCOMPARE(shown.count(QString::fromLatin1(kFoulText)), 0);
        QCOMPARE(shown.count(QString::fromLatin1(kIdleText)), 1);
        QCOMPARE(win->LastPressInput(),
                 key == Qt::Key_Space ? PressInput::Space : PressInput::Enter);
        stamp += 80;
        send(QEvent::KeyRelease, false);
        QCOMPARE(win->Rules().State(), GameState::Idle);
    }

    // Focus gone elsewhere takes the key's release with it: the next press is a press.
    void aKeyLetGoElsewherePressesAgain() {
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win.get()));
        random.next = 0.0f;
        QTest::mouseClick(TargetButton(), Qt::LeftButton);
        Advance(250);
        QVERIFY(Counting());
        QTest::keyPress(TargetButton(), Qt::Key_Space);
        QCOMPARE(win->Rules().State(), GameState::Idle);
        Child<QLineEdit>(QStringLiteral("TimerDisp"))->setFocus();
        TargetButton()->setFocus();
        QTest::mouseClick(TargetButton(), Qt::LeftButton);
        Advance(250);
        QVERIFY(Counting());
        QTest::keyPress(TargetButton(), Qt::Key_Space);
        QCOMPARE(win->Rules().State(), GameState::Idle);
    }

    // The green frame reached the window system 30 ms after it was set (a busy loop): the time
    // counts from the frame.
    void theCountStartsWhenTheGreenFrameIsFlushed() {
        startAndTurnGreen();
        now += 30 * kMs;
        QTest::qWait(20);  // the paint and flush happen now, on the fake clock's 280 ms
        now += 500 * kMs;
        QTest::keyClick(TargetButton(), Qt::Key_Space);
        QCOMPARE(stoppedAt(), QStringLiteral("0:00.50"));
        // No compositor to ask here: the record says the onset was the flush.
        QCOMPARE(win->LastOnset().source, OnsetSource::Flushed);
        QCOMPARE(win->LastOnset().ns, 280 * kMs);
    }

    // No frame can show green on a hidden window: the time counts from when it was set.
    void aHiddenWindowCountsFromTheMomentGreenWasSet() {
        startAndTurnGreen();
        win->hide();
        now += 30 * kMs;
        QTest::qWait(20);
        now += 500 * kMs;
        QTest::keyClick(TargetButton(), Qt::Key_Space);
        QCOMPARE(stoppedAt(), QStringLiteral("0:00.53"));
        QCOMPARE(win->LastOnset().source, OnsetSource::Flushed);
        QCOMPARE(win->LastOnset().ns, 250 * kMs);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestInput input;
    TestPressTiming timing;
    return QTest::qExec(&input, argc, argv) | QTest::qExec(&timing, argc, argv);
}
#include "tst_input.moc"
