// SPDX-License-Identifier: MIT
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "FindChild.h"

#include "ModalScript.h"
#include "ui/help/ZaprAboutW.h"

namespace {

// Drives the About dialog the way a player would and checks its text, layout, colours, clicks,
// keys and placement. The dialog gets two callbacks from the recorder below, so a request for
// system information or for the home page ends up as a count or a string that the tests compare. A
// fresh recorder state and a shown dialog are made before each test row, and the dialog is dropped
// after it. The dialog holds a pointer to the recorder, so the recorder must stay at its address
// for as long as the dialog lives.
const std::string kHomePage = "http://www.kestrova.com/index.html?zapr";

// The System Info and shell requests the dialog makes, recorded instead of carried out.
struct Requests {
    int systemInfo = 0;
    // Kept in the order asked for, duplicates included, so a test can tell one click from two.
    std::vector<std::string> documents;
    bool opens = true;  // whether the shell takes the document

    // Both callbacks capture this object by pointer and read it when called. A test can therefore
    // change opens after the dialog is made, but the object must neither move nor die before the
    // dialog does.
    std::unique_ptr<ZaprAboutW> MakeDialog(QWidget* parent = nullptr) {
        return std::make_unique<ZaprAboutW>([this] { ++systemInfo; },
                                            [this](const std::string& d) {
                                                // Recorded before the answer is given, so a refused
                                                // document is in the list as well.
                                                documents.push_back(d);
                                                return opens;
                                            },
                                            parent);
    }
};

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. init and cleanup run around every row, so rows share no dialog and no
// recorded requests.
class TestZaprAboutW : public QObject {
    Q_OBJECT

    Requests requests;
    // Declared after requests and so destroyed before it, which keeps the pointer held by the
    // callbacks valid to the end.
    std::unique_ptr<ZaprAboutW> dialog;

    // Looks a control up by its object name, as a plain QWidget unless a type is given. It
    // dereferences dialog, so it must not be used once a test has reset it.
    template <class T = QWidget>
    T* Child(const char* name) {
        return FindChild<T>(*dialog, QString::fromLatin1(name));
    }
    QLabel* Link() { return Child<QLabel>("SiteLink"); }
    // Reads the palette and not the screen, so a change of colour is seen without waiting for a
    // repaint.
    QColor LinkColour() { return Link()->palette().color(QPalette::WindowText); }

    // Points in the dialog: inside the link but right of its last letter, on the bare
    // surface.
    QPoint InLinkPastText() {
        // The point is in the dialog's coordinates. With the link at (144, 104) and 121 by 17 in
        // size, right() is 264 and the centre row is 112. Callers that aim at the link itself
        // subtract its position, which gives (120, 8).
        const QRect r = Link()->geometry();
        return QPoint(r.right(), r.center().y());
    }
    // Right of the link, which ends at x 264, and between the notice, which ends at y 88, and the
    // buttons, which begin at y 136. A control laid over this point would break the colour tests,
    // and one of them checks for that first.
    QPoint OnSurface() { return QPoint(300, 112); }

private slots:
    void init() {
        // Assigned in place: the member keeps its address, which is what MakeDialog hands to the
        // callbacks on the next line.
        requests = Requests{};
        dialog = requests.MakeDialog();
        // Well inside the screen, so that nothing moves it once its frame is known.
        dialog->move(dialog->screen()->availableGeometry().center() - QPoint(150, 80));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Resetting an empty pointer does nothing, so a test may drop the dialog early itself.
    void cleanup() { dialog.reset(); }

    void versionText_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("this release") << 1 << 10 << 1013 << "Version 1.10.1013";
        QTest::newRow("zeros are single digits") << 2 << 0 << 0 << "Version 2.0.0";
        // Each number is written in plain decimal: 7 stays 7, not 07 or a padded 0007.
        QTest::newRow("no leading zeros or blanks") << 1 << 5 << 7 << "Version 1.5.7";
    }
    void versionText() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE(VersionText(major, minor, revision), text);
    }

    // The expected text comes from the build's own macro, so a new version number needs no change
    // here. The macro must expand to a string literal, because QStringLiteral takes nothing else.
    void versionLabelShowsTheBuildsVersion() {
        QCOMPARE(Child<QLabel>("ZaprBuild")->text(),
                 QStringLiteral("Version ") + QStringLiteral(ZAPRION_VERSION));
    }

    void loadSetsCaptions() {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("About Zaprion"));
        QCOMPARE(Child<QLabel>("ZaprTitle")->text(), QStringLiteral("Kestrova Zaprion"));
        const QString notice = Child<QLabel>("ZaprKSW")->text();
        QVERIFY(notice.contains(QStringLiteral("Kestrova")));
        // A line break in the text would show as a second line even with word wrap off, so it is
        // ruled out apart from the width.
        QVERIFY(!notice.contains(QLatin1Char('\n')));
        // Measured against the contents rectangle, which leaves out the label's border. The
        // comparison is strict, so at least one pixel stays free.
        QVERIFY2(Child("ZaprKSW")->fontMetrics().horizontalAdvance(notice) <
                     Child("ZaprKSW")->contentsRect().width(),
                 "the copyright notice does not fit on its one line");
        QCOMPARE(Link()->text(), QStringLiteral("Kestrova Zaprion Home"));
        QVERIFY2(Link()->fontMetrics().horizontalAdvance(Link()->text()) <= Link()->width(),
                 "the link's caption is cut off");
        QCOMPARE(Child<QPushButton>("cmdSysInfo")->text(), QStringLiteral("&System Info..."));
        QCOMPARE(Child<QPushButton>("Close_About")->text(), QStringLiteral("O.K"));
        QVERIFY(!dialog->windowIcon().isNull());
    }

    // Each rectangle is relative to the control's parent and given as x, y, width and height.
    void layoutInTwips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("ZaprTitle") << "ZaprTitle" << QRect(144, 16, 185, 17);
        QTest::newRow("ZaprBuild") << "ZaprBuild" << QRect(144, 40, 185, 17);
        QTest::newRow("ZaprKSW") << "ZaprKSW" << QRect(144, 72, 185, 17);
        QTest::newRow("SiteLink") << "SiteLink" << QRect(144, 104, 121, 17);
        QTest::newRow("InfoLogo") << "InfoLogo" << QRect(8, 32, 112, 111);
        QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(144, 136, 81, 25);
        QTest::newRow("Close_About") << "Close_About" << QRect(240, 136, 81, 25);
    }
    void layoutInTwips() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        // Checked before the resize below, which changes it for the rest of the row.
        QCOMPARE(dialog->size(), QSize(337, 171));
        QCOMPARE(dialog->findChild<QWidget*>(name)->geometry(), rect);
        dialog->resize(500, 300);  // the border can be dragged; nothing follows it
        QCOMPARE(dialog->findChild<QWidget*>(name)->geometry(), rect);
    }

    void infoLabelsAreBorderedCentredInWindowColours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("ZaprTitle") << "ZaprTitle" << true;
        QTest::newRow("ZaprBuild") << "ZaprBuild" << true;
        // The notice is the one label of the three that must not wrap; its test above holds it to
        // a single line.
        QTest::newRow("ZaprKSW") << "ZaprKSW" << false;
    }
    void infoLabelsAreBorderedCentredInWindowColours() {
        QFETCH(QString, name);
        QFETCH(bool, wraps);
        auto* label = dialog->findChild<QLabel*>(name);
        QVERIFY(label->frameShape() != QFrame::NoFrame);
        QCOMPARE(label->lineWidth(), 1);
        // The mask drops the vertical flags, so only the horizontal centring is judged.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(label->wordWrap(), wraps);
        // A background role by itself paints nothing behind a child widget; the fill has to be
        // switched on for the Base colour to appear.
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->backgroundRole(), QPalette::Base);
        QCOMPARE(label->foregroundRole(), QPalette::Text);
        // Drawn in them, too: the middle of the top edge, inside the border, is background.
        const QImage shown = label->grab().toImage();
        // Pixel (2, 2) is just past the one-pixel border at the top left, where the centred text
        // does not reach.
        QCOMPARE(shown.pixelColor(2, 2), label->palette().color(QPalette::Base));
    }

    void logoIsShownAtItsOwnSize() {
        auto* logo = Child<QLabel>("InfoLogo");
        QVERIFY(!logo->hasScaledContents());
        const QPixmap pixmap = logo->pixmap();
        // Compared in device-independent pixels, so a sharper picture for a dense screen passes
        // too: 224 by 222 pixels at ratio 2 counts as 112 by 111.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(112, 111));
        QCOMPARE(logo->size(), QSize(112, 111));
    }

    void linkIsBlueUnderlinedPlain() {
        QCOMPARE(LinkColour(), QColor(0, 0, 255));
        QVERIFY(Link()->font().underline());
        QCOMPARE(Link()->frameShape(), QFrame::NoFrame);
        QCOMPARE(Link()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // The dialog's font, or a smaller size of it where that is too wide for the link.
        QCOMPARE(Link()->font().family(), dialog->font().family());
        // Only an upper limit, because the link may have been given a smaller size to fit its
        // caption.
        QVERIFY(Link()->font().pointSizeF() <= dialog->font().pointSizeF());
    }

    // Each row lists the stops of the pointer in order, and the colour is compared once, after the
    // last of them.
    void linkColourFollowsThePointer_data() {
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QColor>("colour");
        const QColor blue(0, 0, 255);
        const QColor red(255, 0, 0);
        QTest::newRow("over the link, past its text") << QStringList{"link"} << red;
        QTest::newRow("link, then bare surface") << QStringList{"link", "surface"} << blue;
        QTest::newRow("surface, then link") << QStringList{"surface", "link"} << red;
        QTest::newRow("another label only") << QStringList{"title"} << blue;
        // Every way off the link turns it blue, not only a move over the bare surface.
        QTest::newRow("link, then straight onto another label")
            << QStringList{"link", "title"} << blue;
        QTest::newRow("link, then straight onto a button") << QStringList{"link", "button"} << blue;
        QTest::newRow("link, then straight onto the logo") << QStringList{"link", "logo"} << blue;
        QTest::newRow("link, then out of the dialog onto another window")
            << QStringList{"link", "elsewhere"} << blue;
        QTest::newRow("link, the pointer leaves the window system's view")
            << QStringList{"link", "leave"} << blue;
        QTest::newRow("link, label, then back on the link")
            << QStringList{"link", "title", "link"} << red;
    }
    void linkColourFollowsThePointer() {
        QFETCH(QStringList, moves);
        QFETCH(QColor, colour);
        // If a control covered this point, the surface rows would test that control instead.
        QCOMPARE(dialog->childAt(OnSurface()), nullptr);
        QWidget elsewhere;
        // Shifted right by the dialog's width plus 40 pixels, so the two client areas do not
        // overlap and a move to one is off the other.
        elsewhere.setGeometry(dialog->geometry().translated(dialog->width() + 40, 0));
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        // Each row starts with the pointer away from the dialog, wherever the last row left it.
        QTest::mouseMove(&elsewhere, QPoint(5, 5));
        QTRY_VERIFY(elsewhere.underMouse());
        // The starting colour is checked in every row, so a row that expects blue cannot pass or
        // fail on what an earlier row left behind.
        QCOMPARE(LinkColour(), QColor(0, 0, 255));
        for (const QString& where : moves) {
            if (where == "leave") {
                // What a window system sends when the pointer goes where no window of ours is.
                QEvent leave(QEvent::Leave);
                // sendEvent delivers before it returns, so nothing has to be waited for and the
                // loop goes on to the next stop.
                QApplication::sendEvent(Link(), &leave);
                continue;
            }
            // A name not listed here falls through to the System Info button. That is how "button"
            // is found, and a misspelt stop would land there as well.
            QWidget* target = where == "elsewhere" ? &elsewhere
                              : where == "link"    ? Link()
                              : where == "surface" ? dialog.get()
                              : where == "title"   ? Child("ZaprTitle")
                              : where == "logo"    ? Child("InfoLogo")
                                                   : Child("cmdSysInfo");
            // mouseMove wants coordinates of the target widget, so the link's point is moved from
            // the dialog's system into the link's own.
            const QPoint at = where == "elsewhere" ? QPoint(20, 20)
                              : where == "link"    ? InLinkPastText() - Link()->pos()
                              : where == "surface" ? OnSurface()
                                                   : target->rect().center();
            // A parent still counts as under the mouse while the pointer is over its child. For
            // the bare surface the wait below therefore also asks that the link has been left.
            QTest::mouseMove(target, at);
            // On a real display the pointer is moved by the server, and its events come later.
            QTRY_VERIFY(target->underMouse() && (where != "surface" || !Link()->underMouse()));
        }
        QCOMPARE(LinkColour(), colour);
    }

    // Sent straight to the widgets, as the toolkit delivers a move with no button held.
    void moveEventsSentToEachWidget() {
        // Sending the event directly moves no pointer, so no enter or leave event comes with it
        // and only the handling of the move itself is tested.
        auto send = [](QWidget* to, QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, to->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(to, &move);
        };
        // The last pixel inside the link, (120, 16) at its size of 121 by 17.
        send(Link(), QPoint(Link()->width() - 1, Link()->height() - 1));
        QCOMPARE(LinkColour(), QColor(255, 0, 0));
        // A move over another label leaves the link red. When a real pointer crosses to that label
        // the link turns blue, because then the link is also told that the pointer left.
        send(Child("ZaprBuild"), QPoint(5, 5));
        QCOMPARE(LinkColour(), QColor(255, 0, 0));
        send(dialog.get(), OnSurface());
        QCOMPARE(LinkColour(), QColor(0, 0, 255));
    }

    void linkHasTheHandOverItsWholeArea() {
        const QPoint past = InLinkPastText();
        // Makes sure the point really is beyond the caption; without this the next check would
        // prove nothing about the empty part of the link.
        QVERIFY(Link()->fontMetrics().horizontalAdvance(Link()->text()) < past.x() - Link()->x());
        QCOMPARE(dialog->childAt(past), Link());
        // The two opposite corners show that no neighbouring control covers the link's edge.
        QCOMPARE(dialog->childAt(Link()->geometry().topLeft()), Link());
        QCOMPARE(dialog->childAt(Link()->geometry().bottomRight()), Link());
        const QCursor hand = Link()->cursor();
        QCOMPARE(hand.shape(), Qt::BitmapCursor);
        QCOMPARE(hand.hotSpot(), QPoint(12, 1));
        QCOMPARE(hand.pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
        // A child without a cursor of its own takes its parent's, so a hand set on the dialog
        // instead of the link would show up here.
        for (const char* other : {"ZaprTitle", "InfoLogo", "cmdSysInfo"}) {
            QCOMPARE(Child(other)->cursor().shape(), Qt::ArrowCursor);
        }
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
    }

    void eachClickOnTheLinkIsOneRequest_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("requests");
        QTest::newRow("one click on the text") << "one" << 1;
        QTest::newRow("two clicks past the text") << "two" << 2;
        // Two presses and two releases, so two requests: the double-click event neither adds a
        // third nor swallows the second.
        QTest::newRow("a double click") << "double" << 2;
        QTest::newRow("released outside the link") << "away" << 0;
        QTest::newRow("right button") << "right" << 0;
    }
    void eachClickOnTheLinkIsOneRequest() {
        QFETCH(QString, how);
        // This local hides the member of the same name, which is why the comparison at the end
        // goes through this->requests.
        QFETCH(int, requests);
        if (how == "one") {
            QTest::mouseClick(Link(), Qt::LeftButton, {}, QPoint(5, 8));
        } else if (how == "two") {
            QTest::mouseClick(Link(), Qt::LeftButton, {}, InLinkPastText() - Link()->pos());
            QTest::mouseClick(Link(), Qt::LeftButton, {}, InLinkPastText() - Link()->pos());
        } else if (how == "double") {
            // As a window delivers it: the second press comes with a double-click event.
            QTest::mouseClick(Link(), Qt::LeftButton, {}, QPoint(5, 8));
            QTest::mousePress(Link(), Qt::LeftButton, {}, QPoint(5, 8));
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 8),
                            Link()->mapToGlobal(QPointF(5, 8)), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(Link(), &dbl);
            QTest::mouseRelease(Link(), Qt::LeftButton, {}, QPoint(5, 8));
        } else if (how == "away") {
            QTest::mousePress(Link(), Qt::LeftButton, {}, QPoint(5, 8));
            // The link is 17 pixels high, so y 40 is well below it. The release still goes to the
            // link, as it does for a button pressed there, and must not count as a click.
            QTest::mouseRelease(Link(), Qt::LeftButton, {}, QPoint(5, 40));
        } else {
            QTest::mouseClick(Link(), Qt::RightButton, {}, QPoint(5, 8));
        }
        // The expected list is the address repeated as often as the row says; for 0 it is empty,
        // so any request at all fails the row.
        QCOMPARE(this->requests.documents,
                 std::vector<std::string>(static_cast<std::size_t>(requests), kHomePage));
        QVERIFY(dialog->isVisible());
    }

    // A link that opens nothing says so, with the address the player can still go to; one
    // that opens says nothing.
    void aLinkThatCannotBeOpenedNamesTheAddress_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("no program to open it") << false;
    }
    void aLinkThatCannotBeOpenedNamesTheAddress() {
        QFETCH(bool, opens);
        // The dialog already exists, but its callback reads this flag at the moment of the click.
        requests.opens = opens;
        QStringList messages;
        QString title;
        // Set up before the click, because a modal box runs its own event loop and the click would
        // not return until the box is answered.
        ModalScript script{[&](QDialog& box) {
            title = box.windowTitle();
            messages << static_cast<QMessageBox&>(box).text();
        }};
        QTest::mouseClick(Link(), Qt::LeftButton, {}, QPoint(5, 8));
        // The same in both rows: one attempt, with no retry after a refusal.
        QCOMPARE(requests.documents, std::vector<std::string>{kHomePage});
        if (opens) {
            QCOMPARE(messages, QStringList());
            // Any dialog at all, expected or not, would raise one of these counts.
            QCOMPARE(script.handled + script.unexpected, 0);
        } else {
            QCOMPARE(messages,
                     QStringList{"The home page could not be opened in a web browser.\n\n"
                                 "Its address is http://www.kestrova.com/index.html?zapr"});
            QCOMPARE(title, QStringLiteral("Zaprion"));
        }
        QVERIFY(dialog->isVisible());
    }

    // Both properties matter. A push button inside a QDialog starts with autoDefault on, and such
    // a button becomes the default as soon as it takes the focus.
    void neitherButtonIsDefault() {
        for (const char* name : {"cmdSysInfo", "Close_About"}) {
            QVERIFY(!Child<QPushButton>(name)->isDefault());
            QVERIFY(!Child<QPushButton>(name)->autoDefault());
        }
    }

    // A dialog with a parent is transient for it, which keeps it off the taskbar.
    void isADialogWithOnlyACloseButton() {
        QCOMPARE(dialog->windowType(), Qt::Dialog);
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        // Equal limits would fix the size; the border must stay draggable.
        QVERIFY(dialog->minimumSize() != dialog->maximumSize());
    }

    // Each row disturbs the window in one way. The client area must come back to where it opened,
    // or, when it is made too wide, the frame must be fitted to the screen.
    void staysInPlaceAndOnScreen_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("moved by the player") << "move";
        QTest::newRow("moved twice") << "twice";
        QTest::newRow("maximised, then restored") << "maximise";
        QTest::newRow("border dragged past the screen's right edge") << "wider";
    }
    void staysInPlaceAndOnScreen() {
        QFETCH(QString, change);
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // Offscreen moves the client area where the frame was asked for; window positions
            // mean something only on a real window system (the openbox run).
            QSKIP("needs a real window system");
        }
        const QRect screen = dialog->screen()->availableGeometry();
        // Exact in what the player sees: the client area, whatever frame the window has.
        const QPoint placed = dialog->geometry().topLeft();
        if (change == "move" || change == "twice") {
            dialog->move(dialog->pos() + QPoint(40, 30));
            if (change == "twice") {
                // Gives the first move time to be handled, so the second is a new move and not
                // merged with it.
                QTest::qWait(20);
                dialog->move(dialog->pos() + QPoint(-70, 10));
            }
            // The window system moves windows in its own time, so the position is polled and not
            // read once.
            QTRY_COMPARE(dialog->geometry().topLeft(), placed);
            QTest::qWait(100);  // and it stays there
            QCOMPARE(dialog->geometry().topLeft(), placed);
        } else if (change == "maximise") {
            dialog->showMaximized();
            QTRY_VERIFY(dialog->isMaximized());
            QTest::qWait(100);
            // While maximised the window may leave its place; it only has to stay within the
            // usable screen. Its place counts again after showNormal.
            QVERIFY(screen.contains(dialog->geometry()));
            dialog->showNormal();
            QTRY_COMPARE(dialog->geometry().topLeft(), placed);
        } else {
            // The width up to the screen's right edge, plus 200. On a screen from 0 to 1280 with
            // the client area at x 490 that is 790 + 200 = 990, which would end 200 pixels
            // outside.
            dialog->resize(screen.width() - (placed.x() - screen.left()) + 200, dialog->height());
            // Either the right edge fits again or the window has gone as far left as it can. With
            // the check on the left edge below, the second case means exactly at the screen's left
            // edge.
            QTRY_VERIFY(dialog->frameGeometry().right() <= screen.right() ||
                        dialog->frameGeometry().left() <= screen.left());
        }
        QVERIFY(dialog->frameGeometry().left() >= screen.left());
        QVERIFY(dialog->frameGeometry().top() >= screen.top());
    }

    // Each row presses one key in a newly opened dialog. Escape is expected to do nothing, and
    // Alt+S to make its request while the dialog stays open.
    void keysWhenOpened_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("systemInfo");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false << 0;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << false << 1;
    }
    void keysWhenOpened() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        QFETCH(int, systemInfo);
        // The dialog from init would be a second open window, so it is dropped and the test opens
        // its own with an owner, modally.
        dialog.reset();
        QWidget owner;
        owner.show();
        QString focus;
        bool open = false;
        ModalScript script{[&](QDialog& opened) {
            // Read before the key is sent, since the key may close the dialog and move the focus.
            focus =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            Qt::KeyboardModifiers(modifiers));
            // An access key clicks its button the way a mouse does, after a short press.
            QVERIFY(QTest::qWaitFor([&] {
                return requests.systemInfo == systemInfo && opened.isVisible() == !closes;
            }));
            // Noted here because the dialog is gone once the exec line below has finished.
            open = opened.isVisible();
        }};
        // exec blocks until the dialog closes, so the script above does its work inside this call.
        // The temporary pointer then deletes the dialog at the end of the statement, before owner
        // goes.
        requests.MakeDialog(&owner)->exec();
        QCOMPARE(focus, QStringLiteral("Close_About"));
        QCOMPARE(!open, closes);
        QCOMPARE(requests.systemInfo, systemInfo);
    }

    void systemInfoButtonKeepsTheDialogOpen() {
        QTest::mouseClick(Child<QPushButton>("cmdSysInfo"), Qt::LeftButton);
        QCOMPARE(requests.systemInfo, 1);
        QVERIFY(dialog->isVisible());
    }
};

// The class uses Q_OBJECT inside a source file, so its generated code has to be included here,
// after the class.
QTEST_MAIN(TestZaprAboutW)
#include "tst_zapraboutw.moc"
