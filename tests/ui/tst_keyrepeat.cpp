// SPDX-License-Identifier: MIT
// A key held down on the target, with the X server's own auto-repeat (XTest): one press, however
// many repeats the server sends. Needs an X server (tools/test-openbox.sh runs it under
// openbox); elsewhere it is skipped.
#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QTest>

#include "WindowRig.h"
#include "XTestKeyboard.h"

namespace {

// Counts the repeats the window system hands the program, marked or not: a press of a key that
// is already down.
class Repeats : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat() || down_.contains(key->key())) {
                ++seen;
            }
            down_.insert(key->key());
        } else if (event->type() == QEvent::KeyRelease &&
                   !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            down_.remove(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }

private:
    QSet<int> down_;
};

}  // namespace

class TestKeyRepeat : public QObject, WindowRig {
    Q_OBJECT

    std::unique_ptr<XTestKeyboard> keyboard_;

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("the server's auto-repeat needs an X server (tools/test-openbox.sh)");
        }
        keyboard_ = std::make_unique<XTestKeyboard>();
        QVERIFY2(keyboard_->IsOpen(), "no XTest on the X server");
    }
    void init() {
        OpenWindow();
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win.get()));
        QCOMPARE(QApplication::focusWidget(), Child<QWidget>(QStringLiteral("HitBtn")));
        table.times.fill(0);  // no time takes a place: no dialog
    }
    void cleanup() { CloseWindow(); }

    void aHeldKeyStartsOnceAndStopsOnTheNextPress_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("input");
        QTest::newRow("Space") << QByteArray("space") << int(PressInput::Space);
        QTest::newRow("Enter") << QByteArray("Return") << int(PressInput::Enter);
    }
    // Held 1.2 s to start, let go, pressed again once green: that press stops the game; no
    // repeat fouls it or stops it first.
    void aHeldKeyStartsOnceAndStopsOnTheNextPress() {
        QFETCH(QByteArray, key);
        QFETCH(int, input);
        random.next = 0.0f;  // 250 ms of the fake clock
        Repeats repeats;
        qApp->installEventFilter(&repeats);
        QStringList shown;
        connect(Child<QLineEdit>(QStringLiteral("TimerDisp")), &QLineEdit::textChanged, this,
                [&](const QString& text) { shown << text; });

        keyboard_->Press(key.constData());
        QTest::qWait(1200);
        keyboard_->Release(key.constData());
        QTRY_VERIFY(Playing());
        QTest::qWait(100);  // anything still on its way
        QVERIFY2(repeats.seen > 0, "the X server sent no repeats");
        QCOMPARE(win->Rules().State(), GameState::Waiting);
        Advance(250);
        QVERIFY(Counting());

        keyboard_->Tap(key.constData());
        QTRY_COMPARE(win->Rules().State(), GameState::Idle);
        QCOMPARE(win->LastPressInput(), PressInput(input));
        QCOMPARE(shown.count(QString::fromLatin1(kFoulText)), 0);
        QCOMPARE(shown.count(QString::fromLatin1(kIdleText)), 1);
        qApp->removeEventFilter(&repeats);
    }
};

QTEST_MAIN(TestKeyRepeat)
#include "tst_keyrepeat.moc"
