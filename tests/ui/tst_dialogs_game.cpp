// SPDX-License-Identifier: MIT
// The dialogs inside the real main window: a qualifying game, then Show Times.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogFakes.h"
#include "ModalScript.h"
#include "WindowRig.h"

namespace {

// Plays games in the main window and checks the dialogs that follow. Each test starts with a new
// window and a stepped table, and sets up a ModalScript before the action that opens a dialog. The
// script's handlers check the dialogs while they are open; the test then looks at the flags they
// set, the saves and the window's display. Game time is moved by Advance(), so a result is exact
// to the tick.
QString LabelText(QWidget& dialog, const QString& name) {
    return FindChild<QLabel>(dialog, name)->text();
}

}  // namespace

class TestDialogsInTheGame : public QObject, private WindowRig {
    Q_OBJECT

    // Plays a game stopped after the given number of ticks.
    void PlayTicks(int ticks) {
        random.next = 0.0f;  // 250 ms wait
        Click();
        Advance(250);
        // A tick is 10 ms, so 250 ticks advance 2500 ms, which the table shows as 0:02.50.
        Advance(10 * ticks);
        QCOMPARE(win->Rules().Count(), Ticks(ticks));
        // This click ends the game. For a time with a place, the modal dialogs run inside it, so
        // PlayTicks() returns after they have closed.
        Click();
    }
    // Outer rectangles centred on each other, to the pixel the division rounds to.
    bool CentredOverWindow(const QWidget& dialog) {
        const QPoint offset = dialog.frameGeometry().center() - win->frameGeometry().center();
        return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
    }

private slots:
    void init() {
        OpenWindow();
        // The times go up in steps of 100 ticks, from 100 for P1 to 1000 in tenth place, so a test
        // can pick a time for the place it wants.
        table = SteppedTable();
    }
    void cleanup() { CloseWindow(); }

    void qualifyingGameEntersTheNameThenShowsIt() {
        bool entryChecked = false;
        bool tableChecked = false;
        // The handlers stand in the order the dialogs open. The script must exist before the game
        // ends, because the click that ends it blocks while a dialog is open.
        ModalScript script{
            [&](QDialog& entry) {
                QCOMPARE(entry.objectName(), QStringLiteral("HiEntry"));
                // Under a window manager the frame, and the final place, come a moment after
                // activation.
                QTRY_VERIFY(CentredOverWindow(entry));
                QCOMPARE(Display(), QStringLiteral("!Well Done!"));
                QCOMPARE(LabelText(entry, QStringLiteral("PlaceText")),
                         QStringLiteral("Congratulations you have placed 3rd"));
                QTest::keyClicks(FindChild<QLineEdit>(entry, QStringLiteral("PlayerName")), "Zed");
                QTest::mouseClick(FindChild<QPushButton>(entry, QStringLiteral("CloseButton")),
                                  Qt::LeftButton);
                // Set last: a failed check returns from the handler alone, and the flag left false
                // then fails the test itself.
                entryChecked = true;
            },
            [&](QDialog& hall) {
                QCOMPARE(hall.objectName(), QStringLiteral("HiTable"));
                QTRY_VERIFY(CentredOverWindow(hall));
                QCOMPARE(LabelText(hall, QStringLiteral("HName2")), QStringLiteral("P2"));
                QCOMPARE(LabelText(hall, QStringLiteral("HName3")), QStringLiteral("Zed"));
                QCOMPARE(LabelText(hall, QStringLiteral("Score3")), QStringLiteral("0:02.50"));
                // The new third entry pushes the later ones down a place: P3 is now fourth and P9
                // tenth, and the old tenth entry is gone.
                QCOMPARE(LabelText(hall, QStringLiteral("HName4")), QStringLiteral("P3"));
                QCOMPARE(LabelText(hall, QStringLiteral("HName10")), QStringLiteral("P9"));
                QTest::mouseClick(FindChild<QPushButton>(hall, QStringLiteral("CmdOK")),
                                  Qt::LeftButton);
                tableChecked = true;
            }};
        PlayTicks(250);  // between 200 and 300: third place
        QVERIFY(entryChecked);
        QVERIFY(tableChecked);
        QCOMPARE(script.unexpected, 0);
        // The typed text replaced the selected prompt; the file holds the new table.
        QCOMPARE(file->saves.size(), size_t{1});
        QCOMPARE(file->saves[0].names[3], std::string("Zed"));
        QCOMPARE(file->saves[0].times[3], Ticks{250});
        // The saved copy and the live table must agree in every place, not just the new one.
        QCOMPARE(file->saves[0].names, table.names);
        QCOMPARE(file->saves[0].times, table.times);
        QCOMPARE(Display(), QStringLiteral("!! Zaprion !!"));
        QCOMPARE(win->Rules().Count(), Ticks{0});
    }

    void timeWithoutAPlaceOpensNoDialog() {
        ModalScript script{};
        PlayTicks(1000);  // equal to the tenth time: no place
        // Runs the event loop for a moment, so that a dialog opened late would still be noticed.
        QTest::qWait(30);
        QCOMPARE(script.unexpected, 0);
        QVERIFY(file->saves.empty());
    }

    void showTimesOpensTheHallOfFame() {
        bool checked = false;
        ModalScript script{[&](QDialog& hall) {
            QCOMPARE(hall.objectName(), QStringLiteral("HiTable"));
            QTRY_VERIFY(CentredOverWindow(hall));
            QCOMPARE(LabelText(hall, QStringLiteral("HName1")), QStringLiteral("P1"));
            QCOMPARE(LabelText(hall, QStringLiteral("Score10")), QStringLiteral("0:10.00"));
            checked = true;
        }};
        // The modal dialog runs inside trigger(), so the flag is settled when it returns.
        win->findChild<QAction*>(QStringLiteral("Zapr_Show"))->trigger();
        QVERIFY(checked);
        QCOMPARE(script.unexpected, 0);
        QVERIFY(file->saves.empty());
    }
};

QTEST_MAIN(TestDialogsInTheGame)
#include "tst_dialogs_game.moc"
