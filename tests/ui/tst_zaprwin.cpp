// SPDX-License-Identifier: MIT
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ModalScript.h"
#include "UnderWine.h"
#include "WindowRig.h"
#include "ui/main/ImageStore.h"

namespace {

// Plays the game through its main window and checks the pictures, the Display, the menus, the
// saved table and the recorded history. The rig that the test class inherits supplies the window,
// a clock, a random source, a table and a file that the tests set or inspect, so game time passes
// only when a test moves it on. A typical test clicks to start, advances past the 250 ms wait,
// clicks again and compares what is left. Pictures are compared pixel by pixel, after conversion
// to one format so that a different storage format does not count as a difference.
QImage Shown(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

class TestZaprWin : public QObject, private WindowRig {
    Q_OBJECT

    ImageStore images{qApp->devicePixelRatio()};

    // Renders the button's icon and the stored one at the same icon size, so the comparison is
    // between what would be drawn and not between icon objects.
    bool TargetShows(Picture picture) {
        const QPushButton* hit = Child<QPushButton>(QStringLiteral("HitBtn"));
        return Shown(hit->icon().pixmap(hit->iconSize())) ==
               Shown(images.Icon(picture).pixmap(hit->iconSize()));
    }
    // The stored picture is fetched for the window's own pixel ratio; at another ratio the sizes
    // would differ and the comparison would fail.
    bool LightShows(Picture picture) {
        return Shown(Child<QLabel>(QStringLiteral("ZaprLight"))->pixmap()) ==
               Shown(images.Pixmap(picture, win->devicePixelRatioF()));
    }

private slots:
    // A new window for every test; those that need other conditions close it and open their own.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void opensInTheIdleLook() {
        QCOMPARE(win->windowTitle(), QStringLiteral("Zaprion"));
        QCOMPARE(Child<QPushButton>(QStringLiteral("HitBtn"))->text(), QString());
        QVERIFY(TargetShows(Picture::Start));
        QVERIFY(LightShows(Picture::LightRed));
        auto* disp = Child<QLineEdit>(QStringLiteral("TimerDisp"));
        QCOMPARE(disp->text(), QStringLiteral("!! Zaprion !!"));
        // 24 points, or less where the font is too wide for the Display (tst_textsfit).
        QVERIFY(disp->font().pointSizeF() <= 24 && disp->font().pointSizeF() >= 12);
        QCOMPARE(disp->alignment(), Qt::AlignCenter);
        QVERIFY(!disp->isReadOnly());
        QCOMPARE(Child<QPushButton>(QStringLiteral("ExitBtn"))->text(), QStringLiteral("Exit"));
        QCOMPARE(Child<QPushButton>(QStringLiteral("OpenHowTo"))->text(),
                 QStringLiteral("How to Play"));
        QCOMPARE(Child<QPushButton>(QStringLiteral("ZaprAbout"))->text(),
                 QStringLiteral("About Zaprion"));
        // With the focus here from the start, the keyboard can play at once.
        QCOMPARE(win->focusWidget(), Child<QPushButton>(QStringLiteral("HitBtn")));
        // Opening the window reads the file exactly once.
        QCOMPARE(file->loads, 1);
    }

    // The program's icon is made once, before the first window: the window shows that one
    // rather than reading its source a second time.
    void showsTheIconMadeAtStartUp() {
        // The application's icon is shared by all tests in this program. The old one is captured
        // now and put back on every way out, including a failed check.
        const auto restore = qScopeGuard(
            [before = QApplication::windowIcon()] { QApplication::setWindowIcon(before); });
        // The window from init was built before the icon was set, so it has to be replaced by one
        // built after.
        CloseWindow();
        QApplication::setWindowIcon(AppIcon());
        OpenWindow();
        QVERIFY(!win->windowIcon().isNull());
        // Copies of one icon share a cache key, while an icon loaded again from the same source
        // gets a new one.
        QCOMPARE(win->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    // The window system is offered the icon at every size a desktop shows: either the icon
    // tells no sizes of its own and each is drawn when asked for, or it has the large ones.
    void theIconComesAtTheDesktopsSizes() {
        const QIcon icon = AppIcon();
        const QList<QSize> own = icon.availableSizes();
        QVERIFY(own.isEmpty() || own.contains(QSize(128, 128)));
        for (const int size : {16, 32, 64, 128}) {
            // QIcon may return a smaller pixmap than asked for but never enlarges one, so an exact
            // size proves that the icon can fill it. Ratio 1.0 keeps the result independent of the
            // screen.
            QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
        }
    }

    // A picture given to a label not yet shown comes when the label does; on a shown label it
    // changes at once, as the light must when it turns green.
    void aLabelShowsItsPictureFromWhenItIsShown() {
        QLabel label;
        ShowPicture(label, images.Icon(Picture::LightGreen), images.Size(Picture::LightGreen));
        QVERIFY(label.pixmap().isNull());
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        // Read after the label is shown, when it belongs to a real window with a ratio of its own.
        const qreal ratio = label.devicePixelRatioF();
        QCOMPARE(Shown(label.pixmap()), Shown(images.Pixmap(Picture::LightGreen, ratio)));
        // No event loop runs between this call and the comparison, so the new picture must be set
        // directly and not on a later paint or show.
        ShowPicture(label, images.Icon(Picture::LightRed), images.Size(Picture::LightRed));
        QCOMPARE(Shown(label.pixmap()), Shown(images.Pixmap(Picture::LightRed, ratio)));
    }

    void controlsSitAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("HitBtn") << "HitBtn" << QRect(184, 72, 137, 129);
        QTest::newRow("TimerDisp") << "TimerDisp" << QRect(128, 8, 185, 49);
        // Relative to its frame, not the window: with the frame at (120, 104) the light is at
        // (128, 120) in the client area.
        QTest::newRow("ZaprLight, inside its frame") << "ZaprLight" << QRect(8, 16, 33, 33);
        QTest::newRow("LightFrame") << "LightFrame" << QRect(120, 104, 49, 57);
        QTest::newRow("ExitBtn") << "ExitBtn" << QRect(8, 176, 81, 25);
    }
    void controlsSitAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QCOMPARE(win->findChild<QWidget*>(name)->geometry(), rect);
    }

    void clientAreaOpensAtItsPlaceAndIgnoresResizing() {
        if (UnderWine()) {
            QSKIP(
                "wine frames and places windows its own way on an X server with no window manager");
        }
        QWidget* client = win->centralWidget();
        // The size of the central widget, so the menu bar is not part of the 240.
        QCOMPARE(client->size(), QSize(329, 240));
        QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(360, 311));
        // Larger in both directions; the controls must neither move nor stretch.
        win->resize(800, 600);
        QCOMPARE(Child<QPushButton>(QStringLiteral("HitBtn"))->geometry(),
                 QRect(184, 72, 137, 129));
    }

    void tabOrderStartsAtTheTarget() {
        QStringList order;
        QWidget* w = Child<QPushButton>(QStringLiteral("HitBtn"));
        for (int i = 0; i < 5; ++i) {
            order << w->objectName();
            w = w->nextInFocusChain();
            // The chain also holds widgets that never take the focus, such as labels, and these
            // are skipped. It is a ring that includes the target, which does take the focus, so
            // the inner loop always ends.
            while (w->focusPolicy() == Qt::NoFocus) {
                w = w->nextInFocusChain();
            }
        }
        QCOMPARE(order, (QStringList{"HitBtn", "TimerDisp", "ExitBtn", "OpenHowTo", "ZaprAbout"}));
    }

    void menusHoldTheirItemsWithoutAccessKeys() {
        QStringList items;
        for (QAction* top : win->menuBar()->actions()) {
            // The colon marks a menu's title, so the flat list below shows which items belong to
            // which menu.
            items << top->text() + ":";
            for (QAction* a : top->menu()->actions()) {
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
                QVERIFY(a->shortcut().isEmpty());
            }
        }
        QCOMPARE(items, (QStringList{"Zaprion:", "Show Times", "Statistics...", "Clear Times", "-",
                                     "Exit", "Help:", "How to play", "About Zaprion"}));
        QVERIFY(!items.join(QString()).contains(QLatin1Char('&')));
    }

    void aGamePlayedWithClicks() {
        random.next = 0.0f;  // 250 ms wait
        Click();
        QVERIFY(TargetShows(Picture::Ready));
        QVERIFY(LightShows(Picture::LightRed));
        Advance(250);
        QVERIFY(TargetShows(Picture::Target));
        QVERIFY(LightShows(Picture::LightGreen));
        QCOMPARE(Display(), QStringLiteral("!! Zaprion !!"));
        // One tick is 10 ms, so this is the first step the Display shows.
        Advance(10);
        QCOMPARE(Display(), QStringLiteral("0:00.01"));
        Advance(61000);  // 6100 ticks do not qualify against the defaults
        Click();
        QCOMPARE(Display(), QStringLiteral("!! Zaprion !!"));
        QVERIFY(TargetShows(Picture::Start));
        QVERIFY(LightShows(Picture::LightRed));
        QCOMPARE(win->Rules().Count(), Ticks{0});
    }

    // A click is judged against every interval that has elapsed, even if the loop has not
    // yet delivered the firings.
    void clickCountsTicksNotYetDelivered() {
        random.next = 0.0f;
        Click();
        Advance(250);
        // Moves only the clock. 60050 ms are 6005 ticks, shown as 1:00.05.
        now += 60050 * kMs;  // the loop was busy: nothing delivered yet
        QStringList shown;
        // The final text replaces the time within the same click, so each change is collected as
        // it happens.
        connect(Child<QLineEdit>(QStringLiteral("TimerDisp")), &QLineEdit::textChanged, this,
                [&](const QString& text) { shown << text; });
        Click();
        // The last text but one is the time at the press. value() gives an empty string if there
        // were fewer changes, so the check fails instead of reading outside the list.
        QCOMPARE(shown.value(shown.size() - 2), QStringLiteral("1:00.05"));
        QCOMPARE(shown.last(), QStringLiteral("!! Zaprion !!"));
    }

    void clearTimesDuringAGameResetsSavesAndTheGameGoesOn() {
        // A time that is not the default, so that the reset can be seen in what is saved.
        table.times[10] = 100;
        random.next = 0.0f;
        Click();
        Advance(250);
        Advance(50);
        // Must exist before the action is triggered, because the question is modal and is answered
        // from inside trigger().
        ModalScript yes{Press(QMessageBox::Yes)};
        win->findChild<QAction*>(QStringLiteral("Zapr_Clear"))->trigger();
        QCOMPARE(yes.handled, 1);
        QCOMPARE(file->saves.size(), std::size_t{1});
        QCOMPARE(file->saves.back().times[10], kDefaultTime);
        QVERIFY(Counting());
        // 50 ms before the question and 20 ms after it make 5 + 2 = 7 ticks: the count goes on and
        // is not restarted.
        Advance(20);
        QCOMPARE(win->Rules().Count(), Ticks{7});
    }

    void everyFinishedGameIsRecordedWithItsPress() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        int told = 0;
        // The callback counts news from the recorder; the test expects none for a history that can
        // be written.
        HistoryRecorder history(folder.path(), [&](const HistoryNews&) { ++told; });
        CloseWindow();
        OpenWindow(nullptr, &history);
        // No dialogs in the way: no time takes a place in this table.
        table.times.fill(0);
        random.next = 0.0f;
        Click();
        Advance(250);
        // 123 ms are 12 whole ticks, and the remaining 3 ms survive only in the reaction time,
        // 123000 microseconds.
        now += 123 * kMs;
        QTest::keyClick(Child<QPushButton>(QStringLiteral("HitBtn")), Qt::Key_Space);
        // The first game is over, so this click starts the second one. Only 100 of its 250 ms wait
        // pass before the next click.
        Click();
        Advance(100);
        Click();  // a foul
        // Everything recorded so far has to be in the folder before a separate store reads it.
        QVERIFY(history.Flush());
        HistoryStore store(folder.path(), HistoryStore::Check::None);
        const auto games = store.AllGames();
        QVERIFY(games.HasValue());
        QCOMPARE(games->size(), std::size_t{2});
        const GameRecord& stop = games->at(0);
        QCOMPARE(stop.outcome, GameOutcome::Stop);
        QCOMPARE(stop.ticks, std::optional<Ticks>(12));
        // The measured reaction is kept whole beside the ticks it showed.
        QCOMPARE(stop.reactionUs, std::optional<qint64>(123000));
        QCOMPARE(stop.input, PressInput::Space);
        QCOMPARE(stop.timing, PressTiming::Arrival);
        QCOMPARE(stop.place, 0);
        QCOMPARE(games->at(1).outcome, GameOutcome::Foul);
        QCOMPARE(games->at(1).input, PressInput::Mouse);
        // A foul comes before the target is shown, so there is no reaction to measure.
        QCOMPARE(games->at(1).reactionUs, std::nullopt);
        QCOMPARE(told, 0);
    }

    // Another copy saved better times while the name was typed: the history has the place
    // the entry took in the file, where the Hall of Fame shows it, not the place at the press.
    void historyRecordsThePlaceTheSaveGave() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        HistoryRecorder history(folder.path(), [](const HistoryNews&) {});
        CloseWindow();
        OpenWindow(nullptr, &history);
        random.next = 0.0f;
        Click();
        Advance(250);
        Advance(120);
        // The first dialog stands for the time in which the name is typed. The 5 goes in at place
        // 1, then the 3 goes in above it, so the table begins 3, 5 and the player's 12 comes
        // third. The second dialog needs no action.
        ModalScript dialogs{[this](QDialog&) {
                                for (const Ticks other : {Ticks{5}, Ticks{3}}) {
                                    table.MakeRoom(1);
                                    table.names[1] = "Other";
                                    table.times[1] = other;
                                }
                            },
                            [](QDialog&) {}};
        Click();
        QCOMPARE(dialogs.handled, 2);
        // The table and the history must agree on place 3, although the time would have been first
        // at the press.
        QCOMPARE(table.times[3], Ticks{12});
        QVERIFY(history.Flush());
        HistoryStore store(folder.path(), HistoryStore::Check::None);
        const auto games = store.AllGames();
        QVERIFY(games.HasValue());
        QCOMPARE(games->size(), std::size_t{1});
        QCOMPARE(games->at(0).ticks, std::optional<Ticks>(12));
        QCOMPARE(games->at(0).place, 3);
    }

    void clearTimesAnsweredNoKeepsTheTable() {
        table.times[10] = 100;
        // A full copy, so a change to any name or time would be noticed, not only one to the entry
        // set above.
        const BestTimesTable before = table;
        ModalScript no{Press(QMessageBox::No)};
        win->findChild<QAction*>(QStringLiteral("Zapr_Clear"))->trigger();
        QCOMPARE(no.handled, 1);
        QCOMPARE(table, before);
        QVERIFY(file->saves.empty());
    }

    void exitDuringTheFoulPauseEndsAtOnce() {
        random.next = 0.0f;
        Click();
        // Armed before the foul click, so that it goes off 50 ms into the pause which that click
        // begins. The window is the timer's context, so the call is dropped if the window is
        // deleted first.
        QTimer::singleShot(50, win.get(),
                           [this] { Child<QPushButton>(QStringLiteral("ExitBtn"))->click(); });
        Click();  // foul
        QTRY_VERIFY(!win->isVisible());
        // Nothing runs on the closed window when the pause would have ended.
        QTest::qWait(2 * 1000 + 100);
        // The foul text is still there, so nothing has put the idle text back after the window
        // closed.
        QCOMPARE(Display(), QStringLiteral("!! F O U L !!"));
        QVERIFY(!Playing());
    }
};

// QTEST_MAIN creates the application before the test object, which is needed because the images
// member reads the application's pixel ratio when it is built.
QTEST_MAIN(TestZaprWin)
#include "tst_zaprwin.moc"
