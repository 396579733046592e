// SPDX-License-Identifier: MIT
#include <QAction>
#include <QPushButton>
#include <QTest>

#include "ModalScript.h"
#include "WindowRig.h"
#include "ui/shell/WindowPlacement.h"

// Opens each help dialog from its button and from the Help menu of a fresh main window, and checks
// which dialog came, its title, its place and that it is modal. The row's opener is found by
// object name and clicked or triggered. A ModalScript notes what it sees while the dialog is open,
// and the test compares the notes once the opener has returned.
class TestHelpFromZaprWin : public QObject, WindowRig {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void opensCentredAndModal_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("isMenuItem");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        QTest::newRow("How to Play button") << "OpenHowTo" << false << "HowTo"
                                            << "How to Play";
        QTest::newRow("Help menu, How to play") << "Help_Play" << true << "HowTo"
                                                << "How to Play";
        QTest::newRow("About Zaprion button") << "ZaprAbout" << false << "ZaprAboutW"
                                              << "About Zaprion";
        QTest::newRow("Help menu, About Zaprion") << "Help_About" << true << "ZaprAboutW"
                                                  << "About Zaprion";
    }
    void opensCentredAndModal() {
        QFETCH(QString, opener);
        QFETCH(bool, isMenuItem);
        QFETCH(QString, dialog);
        QFETCH(QString, title);

        QString name;
        QString shownTitle;
        QPoint at;
        QPoint centred;
        bool modal = false;
        // Must exist before the opener is used. The notes go to variables outside it, since they
        // are compared after the dialog has gone.
        ModalScript script{[&](QDialog& opened) {
            name = opened.objectName();
            shownTitle = opened.windowTitle();
            // Under a window manager the frame, and the final place, come a moment later.
            auto place = [&] {
                at = opened.frameGeometry().topLeft();
                centred = CentredPosition(win->frameGeometry(), opened.frameGeometry().size());
                return at == centred;
            };
            // Calls place() again on each try, so both positions are taken afresh as the frame
            // settles. On a timeout it leaves only this function, and modal stays false for the
            // check below to catch.
            QTRY_VERIFY(place());
            modal = opened.isModal() && QApplication::activeModalWidget() == &opened;
        }};
        if (isMenuItem) {
            win->findChild<QAction*>(opener)->trigger();
        } else {
            QTest::mouseClick(Child<QPushButton>(opener), Qt::LeftButton);
        }
        QCOMPARE(name, dialog);
        QCOMPARE(shownTitle, title);
        QVERIFY(modal);
        QCOMPARE(at, centred);
        // Once the opener returns, no modal window may be left to block the main one.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TestHelpFromZaprWin)
#include "tst_helpfromzaprwin.moc"
