// SPDX-License-Identifier: MIT
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <cstring>

#include "ModalScript.h"
#include "ui/help/HowTo.h"

namespace {

// Written out whole, not assembled from pieces, so that a lost or doubled blank shows.
const char kExpectedRules[] =
    "Zaprion is a simple reaction timer. To start a new game, just hit the target button. "
    "After a short random period the light will turn green. The aim of the game is to hit the "
    "target button as quickly as possible. If you get a top ten time it will be recorded with "
    "your name on the scores screen. You will score a foul if you hit the target before the "
    "timer starts and your time will be discarded.";

// Takes a plain QWidget so that it serves both a HowTo and the QDialog a ModalScript hands over.
// The dialog owns the result.
QPlainTextEdit* Play(QWidget& dialog) {
    return dialog.findChild<QPlainTextEdit*>(QStringLiteral("play"));
}

QPushButton* ExitBtn(QWidget& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("ExitBtn"));
}

// One key stroke in a row of keys_data; {} as modifiers means none.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

}  // namespace

// Lets QTest keep a list of keys in a data column and fetch it again. It must stand outside the
// namespace and before the first use of that column.
Q_DECLARE_METATYPE(QList<Key>)

class TestHowTo : public QObject {
    Q_OBJECT

private slots:
    void rulesTextIsTheOneParagraph() {
        // strlen leaves out the closing zero. A lost or doubled blank shows here as a number,
        // before the long texts are compared.
        QCOMPARE(std::strlen(kRulesText), std::size_t{395});
        QCOMPARE(QByteArray(kRulesText), QByteArray(kExpectedRules));
    }

    void loadReplacesEveryDesignTimeText() {
        // Never shown: the constructor alone must have put the texts in place.
        HowTo dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("How to Play"));
        QCOMPARE(ExitBtn(dialog)->text(), QStringLiteral("O.K"));
        QCOMPARE(Play(dialog)->toPlainText().toLatin1(), QByteArray(kExpectedRules));
        // A line break in the text would start a second block; lines made by wrapping do not
        // count.
        QCOMPARE(Play(dialog)->document()->blockCount(), 1);
        QVERIFY(!dialog.windowIcon().isNull());
    }

    // The expected values are pixels, as geometry() reports them.
    void layoutInTwips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("play") << "play" << QRect(8, 16, 297, 153);
        QTest::newRow("ExitBtn") << "ExitBtn" << QRect(112, 184, 73, 25);
    }
    void layoutInTwips() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        HowTo dialog;
        QCOMPARE(dialog.findChild<QWidget*>(name)->geometry(), rect);
        QCOMPARE(dialog.size(), QSize(312, 220));
        // The size is fixed: the smallest and largest allowed are the same.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    // Its own taskbar button needs a normal window, which on X11 is not transient.
    void isANormalWindowWithOnlyACloseButton() {
        // Declared before the dialog so that it is destroyed after it; the other way round, the
        // owner would delete a child that lives on the stack.
        QWidget owner;
        HowTo dialog(&owner);
        // Compares the whole type. Qt::Dialog contains the bit of Qt::Window, so testing that flag
        // alone would accept a dialog window too.
        QCOMPARE(dialog.windowType(), Qt::Window);
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    }

    void textBoxIsLockedWrappedAndShowsAllOfIt() {
        HowTo dialog;
        dialog.show();
        // The line count and the viewport height below need a window that has been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPlainTextEdit* play = Play(dialog);
        QVERIFY(play->isReadOnly());
        // Read-only must not cost the player the selection of text with the mouse.
        QVERIFY(play->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QCOMPARE(play->wordWrapMode(), QTextOption::WordWrap);
        QCOMPARE(play->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(play->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(play->textCursor().position(), 0);
        // Switching the bar off only hides it; the text could still be scrolled down, with its
        // first lines out of sight.
        QCOMPARE(play->verticalScrollBar()->value(), 0);
        // With no scroll bar the wrapped paragraph must fit the box.
        const QTextBlock block = play->document()->firstBlock();
        // Makes sure that the paragraph has been laid out and wrapped, since a single line would
        // fit the box whatever its width.
        QVERIFY(block.layout()->lineCount() > 1);
        // The margin counts at top and bottom: a margin of 4 adds 8 to the height of the text.
        const qreal needed =
            block.layout()->boundingRect().height() + 2 * play->document()->documentMargin();
        QVERIFY2(needed <= play->viewport()->height(), "the rules text is cut off");
    }

    void keys_data() {
        // The keys of a row are sent in order, and only Space or Enter on the button closes the
        // dialog. Rows that close leave focusAfter empty, as it is not checked for them.
        QTest::addColumn<QList<Key>>("keys");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("Enter in the text box")
            << QList<Key>{{Qt::Key_Return, {}}} << false << "play";
        // The keypad sends Qt::Key_Enter, a different code from Qt::Key_Return, so it needs a row
        // of its own.
        QTest::newRow("keypad Enter in the text box")
            << QList<Key>{{Qt::Key_Enter, Qt::KeypadModifier}} << false << "play";
        QTest::newRow("Escape in the text box")
            << QList<Key>{{Qt::Key_Escape, {}}} << false << "play";
        QTest::newRow("Space in the text box")
            << QList<Key>{{Qt::Key_Space, {}}} << false << "play";
        // Tab has to move on from the text box instead of being swallowed by it.
        QTest::newRow("Tab reaches O.K") << QList<Key>{{Qt::Key_Tab, {}}} << false << "ExitBtn";
        // A QDialog closes on Escape by default; this one must stay open wherever the focus is.
        QTest::newRow("Escape on O.K")
            << QList<Key>{{Qt::Key_Tab, {}}, {Qt::Key_Escape, {}}} << false << "ExitBtn";
        QTest::newRow("Tab then Space")
            << QList<Key>{{Qt::Key_Tab, {}}, {Qt::Key_Space, {}}} << true << "";
        QTest::newRow("Tab then Enter")
            << QList<Key>{{Qt::Key_Tab, {}}, {Qt::Key_Return, {}}} << true << "";
    }
    void keys() {
        QFETCH(QList<Key>, keys);
        QFETCH(bool, closes);
        QFETCH(QString, focusAfter);
        QString focusAtStart;
        QString focus;
        bool open = false;
        QString textAfter;
        // Must exist before exec(), which blocks. Everything is sampled in here, because exec()
        // returns only once the dialog is closed, and isVisible() would then be false in every
        // row.
        ModalScript script{[&](QDialog& dialog) {
            focusAtStart =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            for (const Key& key : keys) {
                // Looked up again for each key, since a key may move the focus: in "Tab then
                // Space", Tab goes to play and Space to ExitBtn.
                QWidget* target =
                    QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
                QTest::keyClick(target, key.key, key.modifiers);
            }
            open = dialog.isVisible();
            focus =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            textAfter = Play(dialog)->toPlainText();
        }};
        QWidget owner;
        HowTo dialog(&owner);
        dialog.exec();
        QCOMPARE(focusAtStart, QStringLiteral("play"));
        QCOMPARE(!open, closes);
        if (!closes) {
            QCOMPARE(focus, focusAfter);
        }
        // Holds for every row: Enter and Space in the text box must not have edited the rules.
        QCOMPARE(textAfter.toLatin1(), QByteArray(kExpectedRules));
    }

    // Qt blinks a caret in text that takes keyboard selection: none until the player clicks.
    void caretOnlyAfterAClickIntoTheText() {
        HowTo dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPlainTextEdit* play = Play(dialog);
        // The text box has the focus from the start, so a missing caret is not due to missing
        // focus.
        QCOMPARE(QApplication::focusWidget(), play);
        QVERIFY(!play->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        // With keyboard selection on, Shift+End would mark the text up to the end of the line.
        QTest::keyClick(play, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(!play->textCursor().hasSelection());

        // The viewport receives the mouse in a scrolling widget. Near the top left corner, there
        // is still text to the right of the cursor for the next Shift+End to select.
        QTest::mouseClick(play->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(play->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        // The click adds keyboard selection and keeps selection by mouse.
        QVERIFY(play->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QTest::keyClick(play, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(play->textCursor().hasSelection());
        QCOMPARE(play->toPlainText().toLatin1(), QByteArray(kExpectedRules));
    }

    void typingChangesNothing() {
        HowTo dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(Play(dialog), QStringLiteral("xyz"));
        QTest::keyClick(Play(dialog), Qt::Key_Backspace);
        // With the cursor at the start of the text, Backspace would have nothing to remove, but
        // Delete would take the first letter.
        QTest::keyClick(Play(dialog), Qt::Key_Delete);
        QCOMPARE(Play(dialog)->toPlainText().toLatin1(), QByteArray(kExpectedRules));
    }

    void exitButtonClosesTheDialog() {
        // Starts as true, so the test cannot pass without the script having run.
        bool open = true;
        ModalScript script{[&](QDialog& dialog) {
            QTest::mouseClick(ExitBtn(dialog), Qt::LeftButton);
            // Read before exec() returns, so that it shows the effect of the click itself.
            open = dialog.isVisible();
        }};
        HowTo dialog;
        dialog.exec();
        QVERIFY(!open);
    }
};

QTEST_MAIN(TestHowTo)
#include "tst_howto.moc"
