// SPDX-License-Identifier: MIT
// The real window on a real display: the count starts when the window system says the green
// frame was on the screen. On Wayland, the compositor's presented moment (tools/wayland-smoke.sh
// runs this under weston); on X11 with no compositing manager, the moment the X server drew it
// (tools/test-openbox.sh runs it on Xvfb). Offscreen there is nothing to ask, and it is skipped.
#include <QGuiApplication>
#include <QTest>

#include "GameFakes.h"
#include "ui/main/ZaprWin.h"

namespace {
constexpr std::int64_t kMs = 1'000'000;
}  // namespace

class TestPresentation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        wayland_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (!wayland_ && QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs a Wayland compositor or an X server");
        }
    }

    void onsetIsWhenTheWindowSystemShowedGreen() {
        BestTimesTable table;
        MemoryTimesFile file(table);
        FakeRandom random;
        random.next = 0;  // the shortest wait
        ZaprWin win(file, random);
        // No time takes a place, so no dialog opens after the press.
        table.times.fill(0);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));

        win.PressTarget();
        QTRY_VERIFY_WITH_TIMEOUT(win.Rules().State() == GameState::Counting, 10'000);
        // A few frames of the count, so the compositor has shown the green one and said so.
        QTest::qWait(300);
        const std::int64_t flushNs = win.GreenOnsetNs();
        win.PressTarget();

        const Onset onset = win.LastOnset();
        QCOMPARE(onset.source, wayland_ ? OnsetSource::Presented : OnsetSource::Drawn);
        // The X server may draw before the update that sent the frame has returned, and it
        // stamps whole milliseconds.
        const std::int64_t earliest = wayland_ ? flushNs : flushNs - 2 * kMs;
        QVERIFY2(onset.ns >= earliest, qPrintable(QStringLiteral("presented %1 ms before the flush")
                                                      .arg(double(flushNs - onset.ns) / kMs)));
        QVERIFY2(onset.ns <= flushNs + 100 * kMs,
                 qPrintable(QStringLiteral("presented %1 ms after the flush")
                                .arg(double(onset.ns - flushNs) / kMs)));
        QTRY_COMPARE_WITH_TIMEOUT(win.Rules().State(), GameState::Idle, 10'000);
    }

private:
    bool wayland_ = false;
};

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
