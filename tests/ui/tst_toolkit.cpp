// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include "ModalScript.h"
#include "UnderWine.h"

#include "ui/Controls.h"
#include "ui/Toolkit.h"

class TestToolkit : public QObject {
    Q_OBJECT

private slots:
    void twipsToPixels_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("client width") << 4935 << 329;
        QTest::newRow("rounds to nearest") << 22 << 1;
        QTest::newRow("half rounds up") << 23 << 2;
    }
    void twipsToPixels() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(Px(twips), pixels);
    }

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
        const QPoint designed(359, 270);
        QTest::newRow("1280x1024 at 1: where it was designed")
            << QSize(1280, 1024) << 1.0 << QMargins() << designed;
        QTest::newRow("1280x1024 at 1.25: still fits")
            << QSize(1280, 1024) << 1.25 << QMargins() << designed;
        QTest::newRow("1280x1024 at 2: moved left and up just enough")
            << QSize(1280, 1024) << 2.0 << QMargins() << QPoint(309, 230);
        QTest::newRow("1920x1080 at 1.5: fits")
            << QSize(1920, 1080) << 1.5 << QMargins() << designed;
        QTest::newRow("1366x768 at 2: moved")
            << QSize(1366, 768) << 2.0 << QMargins() << QPoint(352, 102);
        QTest::newRow("800x600 at 1.5: moved")
            << QSize(800, 600) << 1.5 << QMargins() << QPoint(202, 118);
        QTest::newRow("640x480 at 1 with a 32 px panel below: above the panel")
            << QSize(640, 480) << 1.0 << QMargins(0, 0, 0, 32) << QPoint(309, 166);
        QTest::newRow("1024x768 at 1 with a 40 px panel on top: untouched")
            << QSize(1024, 768) << 1.0 << QMargins(0, 40, 0, 0) << designed;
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
        const QRect available =
            QRect(QPoint(0, 0), (QSizeF(screen) / scale).toSize()).marginsRemoved(panels);
        const QMargins frame(1, 20, 1, 1);
        const int menu = 21;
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
        main.move(where == "middle"  ? middle
                  : where == "edge"  ? QPoint(screen.left() + 20, middle.y())
                  : where == "left"  ? QPoint(screen.left() - 150, middle.y())
                  : where == "right" ? QPoint(screen.right() - 150, middle.y())
                                     : QPoint(middle.x(), screen.bottom() - 50));
        CentreOver(dialog, main);
        const QRect placed(dialog.pos(), dialog.size());
        QVERIFY(screen.contains(placed));
        QCOMPARE(placed.topLeft() == CentredPosition(main.geometry(), dialog.size()), centred);
        if (!centred) {
            // Just enough: one edge of the dialog lies on the screen's edge.
            QVERIFY(placed.left() == screen.left() || placed.right() == screen.right() ||
                    placed.bottom() == screen.bottom());
        }
    }

    void messageHasOnlyAPlainOk() {
        QString title;
        QString text;
        QStringList captions;
        bool anyIcon = true;
        QMessageBox::Icon icon = QMessageBox::Warning;
        ModalScript script{[&](QDialog& opened) {
            auto& box = static_cast<QMessageBox&>(opened);
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            anyIcon = false;
            for (QAbstractButton* button : box.buttons()) {
                captions << button->text().remove(QLatin1Char('&'));
                anyIcon = anyIcon || !button->icon().isNull();
            }
        }};
        ShowMessage(nullptr, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(title, QStringLiteral("Zaprion"));
        QCOMPARE(text, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(captions, QStringList{QStringLiteral("OK")});
        QVERIFY2(!anyIcon, "a button of the message carries a picture");
    }

    // Whatever the message, the box shows no word wider and no more lines than its room holds;
    // what it had to leave out is under "Show Details...", which then holds the whole message.
    void messageFitsItsRoom_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("shown");  // empty: only the rules above are checked
        QTest::addColumn<QString>("details");
        const QString head = QStringLiteral("The game history could not be read from\n/home/a");
        const QString path = QStringLiteral("/home/player/") + QString(4000, u'x') +
                             QStringLiteral("/history.sqlite");
        QStringList hundred;
        for (int i = 1; i <= 100; ++i) {
            hundred << QStringLiteral("row %1 missing from index games_finished").arg(i);
        }
        QTest::newRow("a short message is shown whole")
            << head << QStringList{} << head << QString();
        QTest::newRow("one reason is shown with no count")
            << head << QStringList{"disk I/O error"} << head + "\n\ndisk I/O error" << QString();
        QTest::newRow("many reasons: the first, how many more, and all in the details")
            << head << QStringList{"page 3 is never used", "page 4 is never used", "row 9 missing"}
            << head + "\n\npage 3 is never used, and 2 more"
            << head + "\n\npage 3 is never used\npage 4 is never used\nrow 9 missing";
        QTest::newRow("a hundred reasons")
            << head << hundred << head + "\n\nrow 1 missing from index games_finished, and 99 more"
            << head + "\n\n" + hundred.join(u'\n');
        QTest::newRow("a 4000-character path keeps both its ends")
            << QStringLiteral("The history could not be exported to\n%1\n\nReason: No space")
                   .arg(path)
            << QStringList{} << QString()
            << QStringLiteral("The history could not be exported to\n%1\n\nReason: No space")
                   .arg(path);
        QTest::newRow("a hundred lines are cut to the room's height")
            << hundred.join(u'\n') << QStringList{} << QString() << hundred.join(u'\n');
    }
    void messageFitsItsRoom() {
        QFETCH(QString, text);
        QFETCH(QStringList, reasons);
        QFETCH(QString, shown);
        QFETCH(QString, details);
        const QFontMetrics metrics(QApplication::font());
        const QSize room(400, 20 * metrics.lineSpacing());
        const MessageText fitted = FitMessage(text, reasons, metrics, room);
        if (!shown.isEmpty()) {
            QCOMPARE(fitted.shown, shown);
        }
        QCOMPARE(fitted.details, details);
        for (const QString& word : fitted.shown.split(QRegularExpression(QStringLiteral("\\s")))) {
            QVERIFY2(metrics.horizontalAdvance(word) <= room.width(), qPrintable(word));
        }
        QVERIFY(
            metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, fitted.shown)
                .height() <= room.height());
        // The box still names what went wrong: the message's first line comes first.
        QVERIFY(fitted.shown.startsWith(text.section(u'\n', 0, 0)));
        if (text.contains(QStringLiteral("/home/player/"))) {
            QVERIFY(fitted.shown.contains(QStringLiteral("/home/player/")));
            QVERIFY(fitted.shown.contains(QStringLiteral("/history.sqlite")));
        }
    }

    // Even expanded to show its details, the box lies inside the available area.
    void messageBoxStaysOnTheScreen() {
        if (UnderWine()) {
            QSKIP(
                "wine frames and places windows its own way on an X server with no window manager");
        }
        QStringList lines;
        for (int i = 1; i <= 200; ++i) {
            lines << QStringLiteral("row %1 missing from index games_finished").arg(i);
        }
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect collapsed;
        QRect expanded;
        ModalScript script{[&](QDialog& opened) {
            auto& box = static_cast<QMessageBox&>(opened);
            QTRY_VERIFY(area.contains(collapsed = box.frameGeometry()));
            QAbstractButton* showDetails = nullptr;
            for (QAbstractButton* button : box.buttons()) {
                if (box.buttonRole(button) == QMessageBox::ActionRole) {
                    showDetails = button;
                }
            }
            QVERIFY(showDetails != nullptr);
            showDetails->click();
            QTRY_VERIFY(box.frameGeometry().height() > collapsed.height());
            QTRY_VERIFY(area.contains(expanded = box.frameGeometry()));
        }};
        ShowMessage(nullptr, QStringLiteral("The game history is damaged:\n") + lines.join(u'\n'));
        QCOMPARE(script.handled, 1);
        QVERIFY(area.contains(collapsed));
        QVERIFY(area.contains(expanded));
    }
};

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
