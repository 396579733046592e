// SPDX-License-Identifier: MIT
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "ui/shell/Controls.h"
#include "ui/shell/WindowPlacement.h"

// Checks where windows are put, in two stages. CentredPosition and KeptInside are pure arithmetic
// and are tried on made-up rectangles and screens, so their expected results are exact numbers.
// CentreOver works on real widgets, so its test builds positions from the primary screen's
// available area and checks relations instead: wholly on the screen, and centred only if that
// needed no move.
class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    // The dialog's corner is the window's corner plus half the difference in size, for example 360
    // + (331 - 313) / 2 = 369. The difference may be negative, as in the last row, and a half
    // rounds up: 25.5 gives 26.
    void centring_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("smaller dialog")
            << QRect(360, 280, 331, 280) << QSize(313, 160) << QPoint(369, 340);
        QTest::newRow("odd difference keeps the fraction")
            << QRect(0, 0, 101, 101) << QSize(50, 50) << QPoint(26, 26);
        QTest::newRow("dialog larger than the window, off the screen")
            << QRect(-50, -20, 100, 40) << QSize(300, 200) << QPoint(-150, -100);
    }
    void centring() {
        QFETCH(QRect, main);
        QFETCH(QSize, dialog);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CentredPosition(main, dialog), topLeft);
    }

    // The main window's designed outer rectangle, with a frame like openbox's (1 px border,
    // 20 px title bar) and a 21 px menu bar, on screens of these sizes and scales.
    void startPosition_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QMargins>("panels");
        QTest::addColumn<QPoint>("topLeft");
        // The designed place of a window of 331 x 282, frame included; it holds as long as the
        // area reaches x = 690 and y = 552.
        const QPoint designed(359, 270);
        QTest::newRow("1280x1024 at 1: where it was designed")
            << QSize(1280, 1024) << 1.0 << QMargins() << designed;
        QTest::newRow("1280x1024 at 1.25: still fits")
            << QSize(1280, 1024) << 1.25 << QMargins() << designed;
        QTest::newRow("1280x1024 at 2: moved left and up just enough")
            << QSize(1280, 1024) << 2.0 << QMargins() << QPoint(309, 230);
        QTest::newRow("1920x1080 at 1.5: fits")
            << QSize(1920, 1080) << 1.5 << QMargins() << designed;
        // The area is 683 x 384, so both directions move: 683 - 331 = 352 and 384 - 282 = 102.
        QTest::newRow("1366x768 at 2: moved")
            << QSize(1366, 768) << 2.0 << QMargins() << QPoint(352, 102);
        QTest::newRow("800x600 at 1.5: moved")
            << QSize(800, 600) << 1.5 << QMargins() << QPoint(202, 118);
        QTest::newRow("640x480 at 1 with a 32 px panel below: above the panel")
            << QSize(640, 480) << 1.0 << QMargins(0, 0, 0, 32) << QPoint(309, 166);
        // The panel ends at y = 40, well above the window's top at 270, so there is nothing to
        // correct.
        QTest::newRow("1024x768 at 1 with a 40 px panel on top: untouched")
            << QSize(1024, 768) << 1.0 << QMargins(0, 40, 0, 0) << designed;
        // Both directions are too small, and the near edge wins over the far one; aligning the far
        // edges would give 320 - 331 = -11 and hide the left border.
        QTest::newRow("320x240 at 1, smaller than the window: its top-left corner on screen")
            << QSize(320, 240) << 1.0 << QMargins() << QPoint(0, 0);
        QTest::newRow("1280x1024 at 2 with a 48 px panel on the left and 32 px on top")
            << QSize(1280, 1024) << 2.0 << QMargins(48, 32, 0, 0) << QPoint(309, 230);
    }
    void startPosition() {
        QFETCH(QSize, screen);
        QFETCH(qreal, scale);
        QFETCH(QMargins, panels);
        QFETCH(QPoint, topLeft);
        // Sizes are divided by the scale and rounded first; the panels are then taken off
        // unscaled.
        const QRect available =
            QRect(QPoint(0, 0), (QSizeF(screen) / scale).toSize()).marginsRemoved(panels);
        const QMargins frame(1, 20, 1, 1);
        const int menu = 21;
        // The client area is 329 x 261 at (360, 290): the menu bar's 21 pixels are added to the
        // height and taken off the top, so the bottom edge doesn't move.
        const QRect client(Px(5400), Px(4665) - menu, Px(4935), Px(3600) + menu);
        const QRect outer = client.marginsAdded(frame);
        const QPoint at = KeptInside(outer, available);
        QCOMPARE(at, topLeft);
        QVERIFY(available.contains(QRect(at, outer.size())) || outer.width() > available.width() ||
                outer.height() > available.height());
    }

    // Where the main window lies, relative to the screen's available area.
    void centredDialogIsMovedOnlyWhenPartlyOff_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("centred");
        QTest::newRow("in the middle: centred") << "middle" << true;
        QTest::newRow("dialog whole but touching the left edge: centred") << "edge" << true;
        QTest::newRow("half off the left edge: moved right onto the screen") << "left" << false;
        QTest::newRow("half off the right edge: moved left onto the screen") << "right" << false;
        QTest::newRow("below the bottom: moved up onto the screen") << "below" << false;
    }
    void centredDialogIsMovedOnlyWhenPartlyOff() {
        QFETCH(QString, where);
        QFETCH(bool, centred);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main;
        QWidget dialog(&main, Qt::Dialog);
        main.resize(300, 200);
        dialog.resize(340, 160);
        const QPoint middle = screen.center() - QPoint(150, 100);
        // Centring shifts the dialog by (300 - 340) / 2 = -20 across and (200 - 160) / 2 = 20
        // down. So "edge" starts exactly at the screen's left, and the last case would start 30
        // above the bottom with a height of 160.
        main.move(where == "middle"  ? middle
                  : where == "edge"  ? QPoint(screen.left() + 20, middle.y())
                  : where == "left"  ? QPoint(screen.left() - 150, middle.y())
                  : where == "right" ? QPoint(screen.right() - 150, middle.y())
                                     : QPoint(middle.x(), screen.bottom() - 50));
        CentreOver(dialog, main);
        const QRect placed(dialog.pos(), dialog.size());
        QVERIFY(screen.contains(placed));
        // Compares two truths, so a dialog that stayed centred where it had to move fails just
        // like one that moved without need.
        QCOMPARE(placed.topLeft() == CentredPosition(main.geometry(), dialog.size()), centred);
        if (!centred) {
            // Just enough: one edge of the dialog lies on the screen's edge.
            QVERIFY(placed.left() == screen.left() || placed.right() == screen.right() ||
                    placed.bottom() == screen.bottom());
        }
    }
};

// The test class is defined in this source file, so the code moc generates for it is included
// below, after the class.
QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
