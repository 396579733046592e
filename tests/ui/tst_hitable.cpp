// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FindChild.h"

#include "DialogFakes.h"
#include "ModalScript.h"
#include "ui/besttimes/HiTable.h"
#include "ui/besttimes/SpokenRow.h"

// Drives a HiTable dialog over an in-memory times file and checks what it shows, speaks, saves and
// leaves alone. QTest runs init before each test row, so each starts from a fresh stepped table
// and an empty record of saves. A test edits table first and then builds the dialog, whose
// constructor already fills the labels. Widgets are found by object name, and file->saves tells
// whether anything was written. CmdReset opens a modal question, so a ModalScript must be waiting
// before it is clicked.
class TestHiTable : public QObject {
    Q_OBJECT

    BestTimesTable table;
    // Works on table itself, not on a copy: edits made after init show in the dialog, and a reset
    // shows in table. Declared after table so that it is destroyed first.
    std::unique_ptr<MemoryTimesFile> file;

    template <class T>
    static T* Child(QWidget& dialog, const QString& name) {
        return FindChild<T>(dialog, name);
    }
    // i is the place counted from 1, as in the object names and in the arrays of table.
    static QString RowName(QWidget& d, int i) {
        return Child<QLabel>(d, QStringLiteral("HName%1").arg(i))->text();
    }
    static QString RowScore(QWidget& d, int i) {
        return Child<QLabel>(d, QStringLiteral("Score%1").arg(i))->text();
    }
    // Sends a real press and release. For CmdReset it returns only after the question box has been
    // answered, so results can be checked on the next line.
    static void Click(QWidget& d, const char* name) {
        QTest::mouseClick(Child<QPushButton>(d, QString::fromLatin1(name)), Qt::LeftButton);
    }

private slots:
    void init() {
        // Times are in hundredths of a second; place 4, for example, starts as P4 with 0:04.00.
        table = SteppedTable();
        file = std::make_unique<MemoryTimesFile>(table);
    }

    void loadShowsEveryRowAsStored() {
        // Markup in a name must appear as typed characters, not as a bold Bo.
        table.names[2] = "<b>Bo</b>";
        // One Latin-1 byte, not UTF-8: decoded as UTF-8 it would be invalid and would not give
        // U+00EB.
        table.names[3] = "Zo\xEB";
        // A name of blanks stays as it is, neither trimmed nor replaced.
        table.names[4] = "  ";
        table.times[5] = -5;  // only a damaged file holds one; shown, not sorted
        HiTable dialog(*file);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Hall of Fame"));
        QCOMPARE(Child<QGroupBox>(dialog, "HiFrame")->title(), QStringLiteral("Top Ten Times"));
        QCOMPARE(Child<QPushButton>(dialog, "CmdReset")->text(), QStringLiteral("Reset Times"));
        QCOMPARE(Child<QPushButton>(dialog, "CmdOK")->text(), QStringLiteral("O.K"));
        QCOMPARE(RowName(dialog, 1), QStringLiteral("P1"));
        QCOMPARE(RowScore(dialog, 1), QStringLiteral("0:01.00"));
        QCOMPARE(RowName(dialog, 2), QStringLiteral("<b>Bo</b>"));
        // text() returns the same string under any format, so only this check shows that the tags
        // are not interpreted when drawn.
        QCOMPARE(Child<QLabel>(dialog, "HName2")->textFormat(), Qt::PlainText);
        QCOMPARE(RowName(dialog, 3), QString::fromUtf16(u"Zo\u00EB"));
        QCOMPARE(RowName(dialog, 4), QStringLiteral("  "));
        // The sign stands before the minutes: -5 hundredths has zero minutes and zero seconds,
        // which could not carry it.
        QCOMPARE(RowScore(dialog, 5), QStringLiteral("-0:00.05"));
        QCOMPARE(RowName(dialog, 10), QStringLiteral("P10"));
        QCOMPARE(RowScore(dialog, 10), QStringLiteral("0:10.00"));
        // Loading only reads, even when the stored rows are odd.
        QVERIFY(file->saves.empty());
    }

    // Pixels, relative to the frame for what lies inside it and to the dialog for the rest. Rows
    // are 24 apart: the first is at y 24, the tenth at 240.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("HiFrame") << "HiFrame" << QRect(8, 16, 353, 265);
        QTest::newRow("HName1, in the frame") << "HName1" << QRect(8, 24, 209, 17);
        QTest::newRow("separator of row 10") << "Label20" << QRect(248, 240, 25, 17);
        QTest::newRow("Score10") << "Score10" << QRect(272, 240, 73, 17);
        QTest::newRow("CmdReset") << "CmdReset" << QRect(24, 304, 97, 25);
        QTest::newRow("CmdOK") << "CmdOK" << QRect(248, 304, 97, 25);
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        HiTable dialog(*file);
        // Labels by their place in the frame, whatever holds them there.
        auto* frame = Child<QWidget>(dialog, "HiFrame");
        auto* widget = Child<QWidget>(dialog, name);
        // The frame itself is measured against the dialog; mapped into itself, its corner would be
        // (0, 0) instead of (8, 16).
        QWidget* holder =
            widget != frame && frame->isAncestorOf(widget) ? frame : static_cast<QWidget*>(&dialog);
        // mapTo rather than geometry(), which counts from the direct parent and would change if a
        // row got a container of its own.
        QCOMPARE(QRect(widget->mapTo(holder, QPoint(0, 0)), widget->size()), rect);
        QCOMPARE(dialog.size(), QSize(370, 350));
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    // A screen reader hears each place as one line, in the order of the places, and never the
    // loose labels ("Ann", ":-", "0:00.95") the row is drawn with; a reset is heard too.
    void eachPlaceReadsAsOneLine() {
        table.names[1] = "Ann";
        table.times[1] = 95;
        table.names[2] = "Zo\xEB";
        table.names[3] = "";
        HiTable dialog(*file);
        dialog.show();
        // Asks the accessibility interfaces anew on each call, so that it can be used before and
        // after the reset.
        auto spokenRows = [&] {
            QStringList spoken;
            QAccessibleInterface* frame =
                QAccessible::queryAccessibleInterface(Child<QWidget>(dialog, "HiFrame"));
            for (int i = 0; i < frame->childCount(); ++i) {
                QAccessibleInterface* row = frame->child(i);
                // A row with parts would be read part by part.
                spoken << row->text(QAccessible::Name) +
                              (row->childCount() == 0 ? QString() : QStringLiteral(" + parts"));
            }
            return spoken;
        };
        const QStringList spoken = spokenRows();
        // Names, separators or scores exposed as further children of the frame would push the
        // count past the number of places.
        QCOMPARE(spoken.size(), kPlaces);
        QCOMPARE(spoken[0], QStringLiteral("1st, Ann, 0:00.95"));
        QCOMPARE(spoken[1], QString::fromUtf16(u"2nd, Zo\u00EB, 0:02.00"));
        // An empty name goes together with its comma, so no gap is read between place and time.
        QCOMPARE(spoken[2], QStringLiteral("3rd, 0:03.00"));
        QCOMPARE(spoken[3], QStringLiteral("4th, P4, 0:04.00"));
        QCOMPARE(spoken[9], QStringLiteral("10th, P10, 0:10.00"));
        // The labels themselves are as they were.
        QCOMPARE(RowName(dialog, 1), QStringLiteral("Ann"));
        QCOMPARE(RowScore(dialog, 1), QStringLiteral("0:00.95"));

        ModalScript yes{Press(QMessageBox::Yes)};
        Click(dialog, "CmdReset");
        // Compared with the labels, not with fixed text: after the refill, the spoken row must
        // agree with the drawn one.
        QCOMPARE(spokenRows()[0],
                 QStringLiteral("1st, ") + RowName(dialog, 1) + ", " + RowScore(dialog, 1));
    }

    // The last digit decides (21st, 22nd) unless the last two are 11 to 13, which take "th"; 111
    // shows that the hundreds do not matter.
    void ordinals_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        for (const auto& [number, text] :
             std::initializer_list<std::pair<int, const char*>>{{1, "1st"},
                                                                {2, "2nd"},
                                                                {3, "3rd"},
                                                                {4, "4th"},
                                                                {10, "10th"},
                                                                {11, "11th"},
                                                                {12, "12th"},
                                                                {13, "13th"},
                                                                {21, "21st"},
                                                                {22, "22nd"},
                                                                {111, "111th"}}) {
            QTest::addRow("%d", number) << number << QString::fromLatin1(text);
        }
    }
    void ordinals() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(OrdinalText(number), text);
    }

    void separatorsAreBoldInTheirRows() {
        HiTable dialog(*file);
        // In order of place, which is not the order of the numbers: place 2 has Label14 and place
        // 10 has Label20.
        const QStringList names{"Label11", "Label14", "Label13", "Label12", "Label18",
                                "Label17", "Label16", "Label15", "Label21", "Label20"};
        for (int i = 1; i <= kPlaces; ++i) {
            auto* separator = Child<QLabel>(dialog, names[i - 1]);
            QCOMPARE(separator->text(), QStringLiteral(":-"));
            // Matching the height of the name is what proves that the list above pairs each
            // separator with its own row.
            QCOMPARE(separator->y(), Child<QLabel>(dialog, QStringLiteral("HName%1").arg(i))->y());
            QVERIFY(separator->font().bold());
            QCOMPARE(separator->font().pointSizeF(), 9.75);
            // Bold belongs to the separator alone and must not spread to the score beside it.
            QVERIFY(!Child<QLabel>(dialog, QStringLiteral("Score%1").arg(i))->font().bold());
        }
    }

    void resetResetsSavesAndRefills() {
        HiTable dialog(*file);
        dialog.show();
        {
            // The inner block ends this script before the second one below is created, so two
            // never wait for the same box.
            ModalScript yes{Press(QMessageBox::Yes)};
            Click(dialog, "CmdReset");
            QCOMPARE(yes.handled, 1);
        }
        // A reset refills the open dialog and does not close it.
        QVERIFY(dialog.isVisible());
        // Shows that the dialog stores what ResetTimes() gives; the literal texts in the loop
        // below pin down what those defaults are.
        BestTimesTable defaults;
        defaults.ResetTimes();
        QCOMPARE(table, defaults);
        QCOMPARE(file->saves.size(), size_t{1});
        QCOMPARE(file->saves[0], defaults);
        for (int i = 1; i <= kPlaces; ++i) {
            QCOMPARE(RowName(dialog, i), QStringLiteral("!! Zaprion !!"));
            QCOMPARE(RowScore(dialog, i), QStringLiteral("1:00.00"));
        }
        // On a table that holds the defaults already, the file is written again.
        ModalScript yes{Press(QMessageBox::Yes)};
        Click(dialog, "CmdReset");
        QCOMPARE(file->saves.size(), size_t{2});
    }

    // One key after typing a name must not wipe the table: only Yes resets.
    void resetAsksFirst_data() {
        // answer picks the branch in the script; reset decides the expected table, number of saves
        // and first row.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("reset");
        QTest::newRow("Yes") << "yes" << true;
        QTest::newRow("No") << "no" << false;
        QTest::newRow("Enter takes the default, No") << "enter" << false;
        QTest::newRow("Space presses the focused button, No") << "space" << false;
        QTest::newRow("Escape answers No") << "escape" << false;
        QTest::newRow("title-bar close answers No") << "close" << false;
    }
    void resetAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(bool, reset);
        // A copy, because a reset changes table in place.
        const BestTimesTable before = table;
        HiTable dialog(*file);
        dialog.show();
        QString title;
        QString text;
        // Runs while Click is still inside the modal box. A failed QCOMPARE in here returns from
        // the lambda only, and the checks after Click still run.
        ModalScript script{[&](QDialog& asked) {
            auto& box = static_cast<QMessageBox&>(asked);
            title = box.windowTitle();
            text = box.text();
            // Both matter: Enter goes to the default button, while Space goes to the one with the
            // focus.
            QCOMPARE(box.defaultButton(), box.button(QMessageBox::No));
            QCOMPARE(QApplication::focusWidget(), box.button(QMessageBox::No));
            if (answer == "yes") {
                box.button(QMessageBox::Yes)->click();
            } else if (answer == "no") {
                box.button(QMessageBox::No)->click();
            } else if (answer == "enter") {
                // Sent to the box, which passes Enter on to its default button.
                QTest::keyClick(&box, Qt::Key_Return);
            } else if (answer == "space") {
                // Sent to the focused button, since Space acts on the widget that receives it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            } else if (answer == "escape") {
                QTest::keyClick(&box, Qt::Key_Escape);
            } else {
                box.close();
            }
            // Each answer has to end the box, or the click that opened it would not return.
            QVERIFY(!box.isVisible());
        }};
        Click(dialog, "CmdReset");
        QCOMPARE(script.handled, 1);
        QCOMPARE(title, QStringLiteral("Zaprion"));
        QCOMPARE(text, QStringLiteral("Clear all ten best times?"));
        BestTimesTable defaults;
        defaults.ResetTimes();
        QCOMPARE(table, reset ? defaults : before);
        // A refusal writes nothing at all, not even the unchanged table.
        QCOMPARE(file->saves.size(), size_t{reset ? 1u : 0u});
        QCOMPARE(RowName(dialog, 1),
                 reset ? QStringLiteral("!! Zaprion !!") : QStringLiteral("P1"));
    }

    void focusStartsAtResetAndNoButtonIsDefault() {
        HiTable dialog(*file);
        dialog.show();
        // QApplication::focusWidget() is null until a window of the application is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* reset = Child<QPushButton>(dialog, "CmdReset");
        auto* ok = Child<QPushButton>(dialog, "CmdOK");
        QCOMPARE(QApplication::focusWidget(), reset);
        QTest::keyClick(reset, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        // Qt turns autoDefault on for push buttons inside a dialog, so both properties stay false
        // only if the dialog switches it off.
        for (auto* button : {reset, ok}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        // Lists the sizes the icon really holds; asking for a pixmap could hide a missing one by
        // scaling another.
        const QList<QSize> sizes = dialog.windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // Enter presses the focused button, as a click would.
        QTest::keyClick(ok, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    }

    // O.K, the title bar's close and Escape all close it; none of them writes the file.
    void everyCloseLeavesTheFileAlone_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("O.K") << "ok";
        QTest::newRow("title bar") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void everyCloseLeavesTheFileAlone() {
        QFETCH(QString, how);
        // Taken before the dialog exists, so that a change made while loading would show as well.
        const BestTimesTable before = table;
        HiTable dialog(*file);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (how == "ok") {
            Click(dialog, "CmdOK");
        } else if (how == "close") {
            dialog.close();
        } else {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }
        QVERIFY(!dialog.isVisible());
        QVERIFY(file->saves.empty());
        QCOMPARE(table, before);
    }
};

// Supplies a main with a QApplication, which widgets need. The moc include below has to stay,
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestHiTable)
#include "tst_hitable.moc"
