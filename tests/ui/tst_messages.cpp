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

#include "ui/shell/Messages.h"

// Checks the message box from two sides: the box that ShowMessage opens, and the shortening of
// long messages by FitMessage, which is called directly with a room of fixed size. ShowMessage
// returns only when its box is closed, so each test that opens one sets up a ModalScript first.
// The script's handler examines the open box and copies what it finds into local variables, which
// the test compares after the call.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void messageHasOnlyAPlainOk() {
        QString title;
        QString text;
        QStringList captions;
        // This and the Warning icon below start at values that fail the comparisons, so the test
        // can't pass if the handler never runs.
        bool anyIcon = true;
        QMessageBox::Icon icon = QMessageBox::Warning;
        ModalScript script{[&](QDialog& opened) {
            auto& box = static_cast<QMessageBox&>(opened);
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            anyIcon = false;
            for (QAbstractButton* button : box.buttons()) {
                // Button captions may carry an ampersand for their shortcut key, which is not part
                // of the text the player reads.
                captions << button->text().remove(QLatin1Char('&'));
                anyIcon = anyIcon || !button->icon().isNull();
            }
        }};
        ShowMessage(nullptr, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(title, QStringLiteral("Zaprion"));
        QCOMPARE(text, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        // Comparing the whole list also proves that there is no second button.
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
        // 4028 characters without a space, so word wrapping finds no place to break it.
        const QString path = QStringLiteral("/home/player/") + QString(4000, u'x') +
                             QStringLiteral("/history.sqlite");
        // Used twice below: as a hundred reasons, and as one text of a hundred lines.
        QStringList hundred;
        for (int i = 1; i <= 100; ++i) {
            hundred << QStringLiteral("row %1 missing from index games_finished").arg(i);
        }
        // Nothing is left out, so the details must be empty.
        QTest::newRow("a short message is shown whole")
            << head << QStringList{} << head << QString();
        QTest::newRow("one reason is shown with no count")
            << head << QStringList{"disk I/O error"} << head + "\n\ndisk I/O error" << QString();
        // Three reasons give the first one and "2 more". The details repeat the head and then list
        // all three, so they can be read on their own.
        QTest::newRow("many reasons: the first, how many more, and all in the details")
            << head << QStringList{"page 3 is never used", "page 4 is never used", "row 9 missing"}
            << head + "\n\npage 3 is never used, and 2 more"
            << head + "\n\npage 3 is never used\npage 4 is never used\nrow 9 missing";
        QTest::newRow("a hundred reasons")
            << head << hundred << head + "\n\nrow 1 missing from index games_finished, and 99 more"
            << head + "\n\n" + hundred.join(u'\n');
        // The exact cut depends on the font, so the shown text is left empty here and
        // messageFitsItsRoom checks the two ends of the path instead.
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
        // 400 pixels wide and 20 lines high in the application's font, whatever the screen. The
        // row of a hundred lines is five times too high for it.
        const QSize room(400, 20 * metrics.lineSpacing());
        const MessageText fitted = FitMessage(text, reasons, metrics, room);
        if (!shown.isEmpty()) {
            QCOMPARE(fitted.shown, shown);
        }
        // Compared for every row, so an empty value demands that there are no details.
        QCOMPARE(fitted.details, details);
        for (const QString& word : fitted.shown.split(QRegularExpression(QStringLiteral("\\s")))) {
            QVERIFY2(metrics.horizontalAdvance(word) <= room.width(), qPrintable(word));
        }
        // The rectangle is over a million pixels high, so only its width shapes the wrapped text
        // and the height measured is what the text really needs.
        QVERIFY(
            metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, fitted.shown)
                .height() <= room.height());
        // The box still names what went wrong: the message's first line comes first.
        QVERIFY(fitted.shown.startsWith(text.section(u'\n', 0, 0)));
        // Only the row with the long path contains this folder; the head used by the other rows
        // names /home/a.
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
        // The available area leaves out panels and task bars, so it can be smaller than the
        // screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect collapsed;
        QRect expanded;
        ModalScript script{[&](QDialog& opened) {
            auto& box = static_cast<QMessageBox&>(opened);
            // The assignment stands inside the condition so that each retry reads the geometry
            // afresh, as the window system may still be placing the box. The frame's geometry
            // counts the title bar and borders too.
            QTRY_VERIFY(area.contains(collapsed = box.frameGeometry()));
            QAbstractButton* showDetails = nullptr;
            for (QAbstractButton* button : box.buttons()) {
                // Found by its role, not by its caption, which may change with the language or
                // when the details open.
                if (box.buttonRole(button) == QMessageBox::ActionRole) {
                    showDetails = button;
                }
            }
            QVERIFY(showDetails != nullptr);
            showDetails->click();
            // Waits for the box to grow first. Otherwise the next check could pass on the box's
            // old, collapsed geometry.
            QTRY_VERIFY(box.frameGeometry().height() > collapsed.height());
            QTRY_VERIFY(area.contains(expanded = box.frameGeometry()));
        }};
        ShowMessage(nullptr, QStringLiteral("The game history is damaged:\n") + lines.join(u'\n'));
        QCOMPARE(script.handled, 1);
        // A failed check inside the handler ends only the handler. A rectangle it never set is
        // null, and contains() is false for a null one, so the test fails here as well.
        QVERIFY(area.contains(collapsed));
        QVERIFY(area.contains(expanded));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
