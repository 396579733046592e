// Input reaching the target button: whatever form a press takes, it is a click of HitBtn.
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

    QPushButton* hitBtn() { return child<QPushButton>(QStringLiteral("HitBtn")); }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void doubleClickIsTwoClicks_data() {
        QTest::addColumn<Sender>("send");
        QTest::newRow("through the window system") << Sender(ThroughTheWindow);
        QTest::newRow("raw events to the button") << Sender(RawEvents);
    }
    // While counting, the first click of a double click stops the game at its time and the
    // second starts the next game: neither press is lost.
    void doubleClickIsTwoClicks() {
        QFETCH(Sender, send);
        random.next = 0.0f;  // 250 ms wait
        QTest::mouseClick(hitBtn(), Qt::LeftButton);
        advance(250);
        QVERIFY(counting());
        now += 65430 * kMs;  // not yet delivered: the first click catches up

        EventLog log;
        hitBtn()->installEventFilter(&log);
        QStringList shown;
        connect(win->findChild<QLineEdit*>(QStringLiteral("TimerDisp")), &QLineEdit::textChanged,
                this, [&](const QString& text) { shown << text; });
        int clicks = 0;
        connect(hitBtn(), &QPushButton::clicked, this, [&] { ++clicks; });

        send(*win, *hitBtn());

        // The sequence really held a double click, and no second plain press.
        QCOMPARE(log.types,
                 (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
        QCOMPARE(clicks, 2);
        // The first click stopped the game at its time before the second started the next.
        const qsizetype idle = shown.indexOf(QStringLiteral("!! Zaprion !!"));
        QVERIFY(idle > 0);
        QCOMPARE(shown[idle - 1], QStringLiteral("1:05.43"));
        QVERIFY(playing());
        QVERIFY(!counting());
        QCOMPARE(win->rules().Count(), Ticks{0});
        advance(250);
        QVERIFY(counting());
    }
};

QTEST_MAIN(TestInput)
#include "tst_input.moc"
