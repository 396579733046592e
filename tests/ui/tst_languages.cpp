// SPDX-License-Identifier: MIT
// Every window, dialog and message box in the language ctest gives (ZAPRION_TEST_LANGUAGE: the
// pseudo-translation, German, French) at the scale it gives (QT_SCALE_FACTOR): each text whole
// in its control, no control over another, and in the pseudo-translation every text the player
// sees marked as translated.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "GameFakes.h"
#include "ScreenTexts.h"
// After the widgets it drives.
#include "ModalScript.h"
#include "core/history/HistoryStore.h"
#include "ui/besttimes/BestTimesTeller.h"
#include "ui/besttimes/HiEntry.h"
#include "ui/besttimes/HiTable.h"
#include "ui/help/HowTo.h"
#include "ui/help/ZaprAboutW.h"
#include "ui/main/TimeDisplay.h"
#include "ui/main/ZaprWin.h"
#include "ui/shell/Messages.h"
#include "ui/shell/TextFitting.h"
#include "ui/statistics/HistoryWording.h"
#include "ui/statistics/StatsWin.h"

namespace {

// The three checks run in turn and the first failure ends the helper, so a window with
// untranslated and cut texts reports only the untranslated ones. The return leaves just this
// function: the test is marked as failed, but its caller runs on. The window's object name opens
// each failure text, so a window without one gives a report that is hard to place.
void Verify(QWidget& window) {
    const TextTrouble trouble = CheckShownTexts(window);
    const QString name = window.objectName();
    QVERIFY2(trouble.unmarked.isEmpty(),
             qPrintable(name + QStringLiteral(" untranslated: ") + trouble.unmarked.join(u'|')));
    QVERIFY2(trouble.cut.isEmpty(),
             qPrintable(name + QStringLiteral(" cut: ") + trouble.cut.join(u'|')));
    QVERIFY2(trouble.overlaps.isEmpty(),
             qPrintable(name + QStringLiteral(" overlapping: ") + trouble.overlaps.join(u'|')));
}

// Waits until the window system has exposed the window, so that Verify looks at controls laid out
// at their real size. It has to come before Verify.
void Show(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Forty games an hour apart from 18:00 UTC on 1 June 2024. Each seventh is a foul (k = 6, 13, 20,
// 27, 34), which leaves 35 stops, and the input goes round the values 0, 1 and 2. The stop times
// lie between 18 and 60 ticks: k = 1 gives 18 + 37 = 55, k = 2 gives 18 + 74 % 43 = 49. As 37 and
// 43 share no factor, no two stops have the same time.
std::vector<GameRecord> SomeGames() {
    std::vector<GameRecord> games;
    const qint64 start =
        QDateTime(QDate(2024, 6, 1), QTime(18, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    for (int k = 0; k < 40; ++k) {
        const auto input = static_cast<PressInput>(k % 3);
        games.push_back(
            k % 7 == 6 ? GameRecord::Foul(input, PressTiming::EventStamp, start + k * 3600000LL)
                       : GameRecord::Stop(static_cast<Ticks>(18 + (k * 37) % 43), input,
                                          PressTiming::EventStamp, 0, start + k * 3600000LL));
    }
    return games;
}

}  // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    BestTimesTable table;
    // Built over table and declared after it, so it is destroyed first. Both last for the whole
    // run, and what one test writes into the table is still there for the next.
    std::unique_ptr<MemoryTimesFile> file;
    FakeRandom random;

private slots:
    // The language has to be in place before a window is built. If it can't be installed, this
    // check fails and Qt Test runs none of the tests.
    void initTestCase() {
        QVERIFY2(InstallTestLanguage(), qPrintable(TestLanguage()));
        file = std::make_unique<MemoryTimesFile>(table);
    }

    // Verify sees only the text the display holds at that moment. The loop therefore measures each
    // text of DisplayTexts against the display's room, with no game played.
    void mainWindow() {
        ZaprWin win(*file, random);
        Show(win);
        Verify(win);
        auto* display = win.findChild<QLineEdit*>(QStringLiteral("TimerDisp"));
        const int room = TextRoom(*display);
        for (const QString& text : DisplayTexts(display->fontMetrics())) {
            QVERIFY2(display->fontMetrics().horizontalAdvance(text) <= room, qPrintable(text));
            // Only the pseudo-translation marks its texts, and a text without letters, such as a
            // bare number, has nothing to translate.
            if (Pseudo() && screen_texts::HasLetters(text)) {
                QVERIFY2(screen_texts::Marked(text), qPrintable(text));
            }
        }
    }

    // The row names are also the data that dialogs() branches on, so a renamed row needs its
    // branch changed too. A name that matches no branch ends up at the statistics window.
    void dialogs_data() {
        QTest::addColumn<QString>("which");
        for (const char* name : {"HowTo", "ZaprAboutW", "HiEntry first", "HiEntry tenth", "HiTable",
                                 "Statistics", "Statistics with no games"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void dialogs() {
        QFETCH(QString, which);
        // The HiEntry rows overwrite the shared times, so each row starts from a reset table.
        table.ResetTimes();
        QTemporaryDir folder;
        std::unique_ptr<QWidget> dialog;
        std::unique_ptr<HistoryStore> store;
        if (which == QLatin1String("HowTo")) {
            dialog = std::make_unique<HowTo>();
        } else if (which == QLatin1String("ZaprAboutW")) {
            dialog = std::make_unique<ZaprAboutW>([] {}, [](const std::string&) { return true; });
        } else if (which.startsWith(QLatin1String("HiEntry"))) {
            // Lower times are better, and the new time is 99. With 500 in every place it comes
            // first. With 0 everywhere and 500 only in the last place it beats that one alone and
            // comes tenth.
            table.times.fill(which.endsWith(QLatin1String("first")) ? 500 : 0);
            table.times[kPlaces] = 500;
            dialog = std::make_unique<HiEntry>(*file, 99);
        } else if (which == QLatin1String("HiTable")) {
            dialog = std::make_unique<HiTable>(*file);
        } else {
            store = std::make_unique<HistoryStore>(folder.path());
            if (which == QLatin1String("Statistics")) {
                // Only the row with games fills the store, and does so before the window is built
                // on it. The other row shows the window over an empty history.
                QVERIFY(store->Append(SomeGames()));
            }
            dialog = std::make_unique<StatsWin>(*store);
        }
        Show(*dialog);
        Verify(*dialog);
    }

    // Here the row's name only describes the case; the column picks the branch. "aside" has no
    // test of its own and is taken by the final else.
    void messageBoxes_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("Clear all ten best times?") << QStringLiteral("clear");
        QTest::newRow("a best-times file kept aside") << QStringLiteral("aside");
        QTest::newRow("new best times kept beside") << QStringLiteral("beside");
        QTest::newRow("history rows left out") << QStringLiteral("leftout");
        QTest::newRow("home page not opened") << QStringLiteral("homepage");
    }
    void messageBoxes() {
        QFETCH(QString, which);
        ZaprWin win(*file, random);
        Show(win);
        bool checked = false;
        // The calls below return only after their box is closed, so the script must exist before
        // them; it checks the box while it is open. Naming the box after the row lets Verify's
        // failure text tell which one it was.
        ModalScript script{[&](QDialog& box) {
            box.setObjectName(which);
            Verify(box);
            checked = true;
        }};
        const QString times = QStringLiteral("/home/player/.local/share/zaprion/HiTable.dat");
        // The answer is dropped, since only the wording of the question matters here.
        if (which == QLatin1String("clear")) {
            (void)ConfirmClearTimes(&win);
        } else if (which == QLatin1String("beside")) {
            // The reports and news are filled in by hand, so no file has to fail, and the paths
            // serve only as text of a realistic length.
            BestTimesReport report;
            report.kind = BestTimesReport::Kind::Failed;
            report.path = times;
            report.keptIn = times + QStringLiteral(".pending");
            report.failure.step = Failure::Step::Replace;
            report.failure.reason = "No space left on device";
            ShowMessage(&win, BestTimesTeller::Words(report));
        } else if (which == QLatin1String("leftout")) {
            HistoryNews news;
            news.kind = HistoryNews::Kind::RowsLeftOut;
            news.path = QStringLiteral("/home/player/.local/share/zaprion/history.sqlite");
            news.rowsLeftOut = 3;
            ShowMessage(&win, HistoryNewsText(news));
        } else if (which == QLatin1String("homepage")) {
            // The opener returns false, as if no browser could be started, and that brings up the
            // message. The About window itself is not shown, only used to make the call.
            ZaprAboutW about([] {}, [](const std::string&) { return false; }, &win);
            about.OpenHomePage();
        } else {
            BestTimesReport report;
            report.kind = BestTimesReport::Kind::KeptAside;
            report.atStart = true;
            report.path = QStringLiteral("/home/player/.local/share/zaprion/HiTable.dat");
            report.aside = report.path + QStringLiteral(".damaged-1");
            report.damage.reason = "line 3 is not a time";
            ShowMessage(&win, BestTimesTeller::Words(report));
        }
        // Without this, a box that never opened would pass unchecked.
        QVERIFY(checked);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
