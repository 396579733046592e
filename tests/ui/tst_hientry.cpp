// SPDX-License-Identifier: MIT
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FindChild.h"

#include "DialogFakes.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"
#include "ui/besttimes/HiEntry.h"

// Checks the dialog that asks for a name for a new best time: its sentence, how a typed name is
// stored, its layout, and what reaches the table. The dialog works on a MemoryTimesFile over the
// member table, so a test can change that table while the dialog is open, read the entries from it
// and count the saves. The place is worked out when the dialog opens and again when the entry is
// stored, by OK or by closing the window. The table's entries are numbered from 1 to 10.
Q_DECLARE_METATYPE(std::string)

class TestHiEntry : public QObject {
    Q_OBJECT

    BestTimesTable table;
    // Works on table itself, not on a copy: what the dialog stores shows up there, and what a test
    // writes there is what the dialog finds.
    std::unique_ptr<MemoryTimesFile> file;

    template <class T>
    static T* Child(QWidget& dialog, const char* name) {
        return FindChild<T>(dialog, QString::fromLatin1(name));
    }
    static QLineEdit* PlayerName(QWidget& d) { return Child<QLineEdit>(d, "PlayerName"); }
    static QString PlaceText(QWidget& d) { return Child<QLabel>(d, "PlaceText")->text(); }
    static void ClickOK(QWidget& d) {
        QTest::mouseClick(Child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
    }

private slots:
    void init() {
        // Each test and each data row starts from the default entries, with no saves noted.
        table = BestTimesTable{};
        table.ResetTimes();
        file = std::make_unique<MemoryTimesFile>(table);
    }

    void placeSentence_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("first") << 1 << "Congratulations you have placed 1st";
        QTest::newRow("second") << 2 << "Congratulations you have placed 2nd";
        QTest::newRow("third") << 3 << "Congratulations you have placed 3rd";
        QTest::newRow("fourth") << 4 << "Congratulations you have placed 4th";
        QTest::newRow("tenth, two digits") << 10 << "Congratulations you have placed 10th";
    }
    void placeSentence() {
        QFETCH(int, place);
        QFETCH(QString, sentence);
        QCOMPARE(PlaceSentence(place), sentence);
    }

    void storedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::string>("stored");
        QTest::newRow("prompt left in place") << "Enter Your Name" << std::string("Anon");
        QTest::newRow("prompt in lower case") << "enter your name" << std::string("Anon");
        QTest::newRow("prompt in mixed case") << "ENTER your NAME" << std::string("Anon");
        QTest::newRow("empty") << "" << std::string("Anon");
        // Only the exact prompt, in whatever case, counts as no name. With a blank added it is an
        // ordinary name, and its first ten characters are "Enter Your".
        QTest::newRow("prompt plus a blank is a name, cut")
            << "Enter Your Name " << std::string("Enter Your");
        QTest::newRow("ten characters stored whole") << "Maximilian" << std::string("Maximilian");
        QTest::newRow("eleven characters cut to ten") << "Maximiliane" << std::string("Maximilian");
        // Blanks are not trimmed, so this does not count as empty and does not become Anon.
        QTest::newRow("blanks only kept") << "   " << std::string("   ");
        QTest::newRow("pasted line break removed") << "Ann\r\nLee" << std::string("AnnLee");
        QTest::newRow("tab removed") << "Ann\tLee" << std::string("AnnLee");
        QTest::newRow("DEL and C1 controls removed")
            << QString::fromUtf16(u"A\u007FB\u0085C\u008D") << std::string("ABC");
        // Cutting first would let the two line breaks use up two of the ten places and leave only
        // 12345678.
        QTest::newRow("controls removed before the cut")
            << "\n\n1234567890X" << std::string("1234567890");
        // The byte 0x80 is the euro sign in Windows-1252 and is kept, whereas the code point
        // U+0080 is a control character.
        QTest::newRow("Windows-1252 characters kept as their bytes")
            << QString::fromUtf16(u"Zo\u00EB \u20AC") << std::string("Zo\xEB \x80");
        QTest::newRow("outside Windows-1252 becomes ?")
            << QString::fromUtf16(u"Snow\u2603") << std::string("Snow?");
        // The emoji takes two QChars but one of the ten places, so nine digits still fit after it.
        QTest::newRow("character beyond 16 bits counts once")
            << QString::fromUtf16(u"\U0001F600123456789X") << std::string("?123456789");
        QTest::newRow("10 000 characters cut to ten")
            << QString(10000, QLatin1Char('w')) << std::string(10, 'w');
        QTest::newRow("a lone surrogate becomes ?")
            << QString(QChar(0xD800)) + "Ann" << std::string("?Ann");
        // The letter and its accent are joined before conversion, which gives the single byte 0xE9
        // instead of an e and a question mark.
        QTest::newRow("e with a combining acute is the code page's e-acute")
            << QString::fromUtf16(u"Rene\u0301") << std::string("Ren\xE9");
        // Eleven letters of two code points each: the cut counts the joined letters, so ten
        // remain, not five.
        QTest::newRow("ten decomposed letters are ten characters")
            << QString::fromUtf16(u"e\u0301").repeated(11) << std::string(10, '\xE9');
        // One question mark stands for a whole character as the reader sees it, however many code
        // points it is made of.
        QTest::newRow("a letter with two accents the code page lacks is one ?")
            << QString::fromUtf16(u"Ae\u0323\u0301b") << std::string("A?b");
        // Four people held together by three joiners make the seven code points.
        QTest::newRow("a family emoji of seven code points is one ?")
            << QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466Jo")
            << std::string("?Jo");
        QTest::newRow("a flag of two code points is one ?")
            << QString::fromUtf16(u"\U0001F1EB\U0001F1F7 Fan") << std::string("? Fan");
        QTest::newRow("emoji count once each in the cut to ten")
            << QString::fromUtf16(u"\U0001F44D\U0001F3FD").repeated(12) << std::string(10, '?');
    }

    // Whatever character is typed, the stored name holds no control byte and comes back from
    // the file as it was stored.
    void everyCharacterAsANameReadsBackFromTheFile() {
        std::vector<char32_t> characters;
        // Takes in all the control characters, U+0000 to U+001F and U+007F to U+009F, besides the
        // Latin-1 letters.
        for (char32_t c = 0; c <= 0xFF; ++c) {
            characters.push_back(c);
        }
        // Of these, 0x152, 0x20AC and 0x2122 have a byte in Windows-1252 and the others have none.
        // The last two lie beyond 16 bits.
        for (const char32_t c :
             {0x100, 0x152, 0x20AC, 0x2122, 0x2603, 0x4E2D, 0xFEFF, 0xFFFD, 0x1F600, 0x10FFFF}) {
            characters.push_back(c);
        }
        for (const char32_t c : characters) {
            // The x keeps the name from being empty when the character itself is removed;
            // otherwise Anon would be stored and the check would say little.
            const QString typed = QString::fromStdU32String(std::u32string(3, c)) + "x";
            const std::string stored = StoredName(typed);
            QVERIFY2(stored.size() <= std::size_t(kMaxNameLength), qPrintable(typed));
            for (const char byte : stored) {
                // Where char is signed, bytes from 0x80 up are negative and would fail the
                // comparison with 0x20.
                const auto b = static_cast<unsigned char>(byte);
                QVERIFY2(b >= 0x20 && b != 0x7F, qPrintable(QString::number(c, 16)));
            }
            // Hides the member of the same name, so the fixture's table is left alone.
            BestTimesTable table;
            table.ResetTimes();
            table.names[1] = stored;
            table.names[10] = stored;
            const auto decoded = DecodeTable(EncodeTable(table));
            QVERIFY(decoded.HasValue());
            // The decoded names count from 0, so entries 1 and 10 of the table come back as 0 and
            // 9.
            QCOMPARE(decoded->names[0], stored);
            QCOMPARE(decoded->names[9], stored);
        }
    }
    void storedName() {
        QFETCH(QString, typed);
        QFETCH(std::string, stored);
        QCOMPARE(StoredName(typed), stored);
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("PlaceText") << "PlaceText" << QRect(24, 16, 257, 17);
        QTest::newRow("PlayerName") << "PlayerName" << QRect(24, 56, 257, 25);
        QTest::newRow("CloseButton") << "CloseButton" << QRect(112, 96, 73, 25);
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        HiEntry dialog(*file, 250);
        QCOMPARE(dialog.findChild<QWidget*>(name)->geometry(), rect);
        QCOMPARE(dialog.size(), QSize(312, 132));
        // Equal smallest and largest sizes mean that the player cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    void loadTellsThePlaceAndOKStoresAndSaves() {
        // Marks the ninth entry, so that the move down to tenth can be seen once a new first entry
        // is stored.
        table.names[9] = "Ninth";
        HiEntry dialog(*file, 250);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Congratulations!!"));
        QCOMPARE(PlayerName(dialog)->text(), QStringLiteral("Enter Your Name"));
        QCOMPARE(Child<QPushButton>(dialog, "CloseButton")->text(), QStringLiteral("OK"));
        QCOMPARE(PlaceText(dialog), QStringLiteral("Congratulations you have placed 1st"));
        // Nothing changes until the entry is stored against the file as it is then.
        QCOMPARE(table.names[1], std::string(kDefaultName));
        QCOMPARE(table.names[9], std::string("Ninth"));
        QVERIFY(file->saves.empty());

        dialog.show();
        PlayerName(dialog)->setText(QStringLiteral("Zed"));
        ClickOK(dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(table.names[1], std::string("Zed"));
        QCOMPARE(table.times[1], Ticks{250});
        QCOMPARE(table.names[2], std::string(kDefaultName));
        QCOMPARE(table.names[10], std::string("Ninth"));
        // QCOMPARE wants both sides of one type, hence size_t{1}.
        QCOMPARE(file->saves.size(), size_t{1});
        QCOMPARE(file->saves[0], table);
    }

    void tenthPlaceChangesOnlyTheLastEntry() {
        table = SteppedTable();
        // A copy, since storing changes table in place.
        const BestTimesTable before = table;
        // 999 is just good enough for tenth place in this table; 1000 gets none, as
        // timeWithoutAPlaceChangesNoEntry shows.
        HiEntry dialog(*file, 999);
        QCOMPARE(PlaceText(dialog), QStringLiteral("Congratulations you have placed 10th"));
        QCOMPARE(table, before);
        // The prompt was left in the box, so the entry is stored as Anon.
        ClickOK(dialog);
        QCOMPARE(table.names[10], std::string("Anon"));
        QCOMPARE(table.times[10], Ticks{999});
        for (int i = 1; i <= 9; ++i) {
            QCOMPARE(table.names[i], before.names[i]);
            QCOMPARE(table.times[i], before.times[i]);
        }
    }

    // Another copy of the game stored a better time while the name was typed: the entry goes
    // to the place it really takes, and the dialog says so.
    void placeTakenMeanwhileShowsTheTruePlace() {
        HiEntry dialog(*file, 250);
        QCOMPARE(PlaceText(dialog), QStringLiteral("Congratulations you have placed 1st"));
        // 250 was the best time when the dialog opened. Against this 100 it comes second when OK
        // works out the place again.
        table.times[1] = 100;  // what the file now holds
        ClickOK(dialog);
        QCOMPARE(PlaceText(dialog), QStringLiteral("Congratulations you have placed 2nd"));
        QCOMPARE(table.times[1], Ticks{100});
        QCOMPARE(table.names[2], std::string("Anon"));
        QCOMPARE(table.times[2], Ticks{250});
    }

    // The game never opens it for such a time; if anything does, no entry is touched.
    void timeWithoutAPlaceChangesNoEntry() {
        table = SteppedTable();
        const BestTimesTable before = table;
        HiEntry dialog(*file, 1000);
        // With no place to tell, the label keeps the text PlaceText instead of a sentence.
        QCOMPARE(PlaceText(dialog), QStringLiteral("PlaceText"));
        QCOMPARE(table, before);
        ClickOK(dialog);
        QCOMPARE(table, before);
        // OK still saves once, with the table as it was.
        QCOMPARE(file->saves.size(), size_t{1});
        QCOMPARE(file->saves[0], before);
    }

    void noControlBoxAndNoDefaultButton() {
        HiEntry dialog(*file, 250);
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));
        dialog.show();
        // There is no focus widget to ask for until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* ok = Child<QPushButton>(dialog, "CloseButton");
        QVERIFY(!ok->isDefault());
        // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Return in the
        // name box would then press OK.
        QVERIFY(!ok->autoDefault());
        QCOMPARE(QApplication::focusWidget(), PlayerName(dialog));
        // Tab order runs from the name box to the label and then to OK.
        QCOMPARE(PlayerName(dialog)->nextInFocusChain(), Child<QLabel>(dialog, "PlaceText"));
        QCOMPARE(Child<QLabel>(dialog, "PlaceText")->nextInFocusChain(), ok);
    }

    void keysInTheNameBoxDoNotClose_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    // A plain QDialog closes on Escape and presses its default button on Return or Enter. Here the
    // keys must neither close the dialog nor save anything.
    void keysInTheNameBoxDoNotClose() {
        QFETCH(int, key);
        HiEntry dialog(*file, 250);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(PlayerName(dialog), Qt::Key(key));
        QVERIFY(dialog.isVisible());
        QVERIFY(file->saves.empty());
    }

    // Alt+F4 or the window manager's close: the entry is stored as OK stores it.
    void windowCloseStoresAsOKDoes() {
        HiEntry dialog(*file, 321);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The line break goes through the same cleaning as with OK and is not stored.
        PlayerName(dialog)->setText(QStringLiteral("Bea\n"));
        QVERIFY(dialog.close());
        QCOMPARE(table.names[1], std::string("Bea"));
        QCOMPARE(table.times[1], Ticks{321});
        QCOMPARE(file->saves.size(), size_t{1});
        // A second close stores and saves nothing more.
        dialog.close();
        QCOMPARE(file->saves.size(), size_t{1});
    }
};

QTEST_MAIN(TestHiEntry)
#include "tst_hientry.moc"
