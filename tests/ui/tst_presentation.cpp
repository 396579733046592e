// SPDX-License-Identifier: MIT
// The real window on a real Wayland compositor: the count starts when the compositor says the
// green frame was presented. Offscreen and on X11 there is no compositor to ask, and the test
// is skipped; tools/wayland-smoke.sh runs it under weston.
#include <QGuiApplication>
#include <QTest>

#include "GameFakes.h"
#include "ui/ZaprWin.h"

namespace {
constexpr std::int64_t kMs = 1'000'000;
}  // namespace

class TestPresentation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            QSKIP("needs a Wayland compositor (tools/wayland-smoke.sh runs this under weston)");
        }
    }

    void onsetIsTheMomentTheCompositorPresentedGreen() {
        BestTimesTable table;
        MemoryTimesFile file(table);
        FakeRandom random;
        random.next = 0;  // the shortest wait
        ZaprWin win(table, file, random);
        // No time takes a place, so no dialog opens after the press.
        table.times.fill(0);
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));

        win.PressTarget();
        QTRY_VERIFY_WITH_TIMEOUT(win.rules().State() == GameState::Counting, 10'000);
        // A few frames of the count, so the compositor has shown the green one and said so.
        QTest::qWait(300);
        const std::int64_t flushNs = win.greenOnsetNs();
        win.PressTarget();

        const Onset onset = win.lastOnset();
        QCOMPARE(onset.source, OnsetSource::Presented);
        QVERIFY2(onset.ns >= flushNs, qPrintable(QStringLiteral("presented %1 ms before the flush")
                                                     .arg(double(flushNs - onset.ns) / kMs)));
        QVERIFY2(onset.ns <= flushNs + 100 * kMs,
                 qPrintable(QStringLiteral("presented %1 ms after the flush")
                                .arg(double(onset.ns - flushNs) / kMs)));
        QTRY_COMPARE_WITH_TIMEOUT(win.rules().State(), GameState::Idle, 10'000);
    }
};

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
