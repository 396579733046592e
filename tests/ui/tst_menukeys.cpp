// SPDX-License-Identifier: MIT
// The menus from the keyboard alone, with real key events sent through the X server (XTest):
// from the idle main window, F10 or a lone Alt, then the arrows and Enter, open Statistics and
// then How to Play. Needs an X server, best with a window manager (tools/test-openbox.sh runs
// it under openbox); elsewhere it is skipped.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "ModalScript.h"
#include "WindowRig.h"
#include "XTestKeyboard.h"

namespace {

// Counts every mouse button event the program receives.
class MouseButtons : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                ++seen;
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

class TestMenuKeys : public QObject, WindowRig {
    Q_OBJECT

    std::unique_ptr<XTestKeyboard> keyboard_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<HistoryRecorder> history_;

    void Key(const char* name) { keyboard_->Tap(name); }

    QMenuBar* menuBar() const { return win->menuBar(); }
    QString highlighted() const {
        const QAction* action = menuBar()->activeAction();
        return action != nullptr && action->menu() != nullptr ? action->menu()->objectName()
                                                              : QString();
    }
    // The item highlighted in the open menu, if one is open.
    QString item() const {
        const QAction* action = menuBar()->activeAction();
        if (action == nullptr || action->menu() == nullptr || !action->menu()->isVisible() ||
            action->menu()->activeAction() == nullptr) {
            return {};
        }
        return action->menu()->activeAction()->objectName();
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("real key events need an X server (tools/test-openbox.sh)");
        }
        keyboard_ = std::make_unique<XTestKeyboard>();
        QVERIFY2(keyboard_->IsOpen(), "no XTest on the X server");
    }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        history_ = std::make_unique<HistoryRecorder>(folder_->path(), HistoryRecorder::Report{});
        OpenWindow(nullptr, history_.get());
        win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win.get()));
    }
    void cleanup() {
        CloseWindow();
        history_.reset();
        folder_.reset();
    }

    // The part of the first menu's title that the screen shows in the highlight colour.
    double highlightedShare(const QString& shotName) const {
        const QRect item = menuBar()->actionGeometry(menuBar()->actions().constFirst());
        const QRect onScreen(menuBar()->mapToGlobal(item.topLeft()), item.size());
        const QImage shot =
            win->screen()
                ->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        // For a look with one's own eyes: ZAPRION_SHOTS names a folder to keep them in.
        const QString folder = qEnvironmentVariable("ZAPRION_SHOTS");
        if (!folder.isEmpty()) {
            win->screen()->grabWindow(0).save(
                QStringLiteral("%1/%2-%3.png").arg(folder, shotName).arg(win->devicePixelRatioF()));
        }
        const QColor highlight = menuBar()->palette().color(QPalette::Highlight);
        int near = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                near += std::abs(pixel.red() - highlight.red()) < 16 &&
                        std::abs(pixel.green() - highlight.green()) < 16 &&
                        std::abs(pixel.blue() - highlight.blue()) < 16;
            }
        }
        return shot.isNull() ? 0.0 : double(near) / (shot.width() * shot.height());
    }

    // The player sees where the keyboard went: the first menu's title is drawn in the
    // highlight colour on the screen, and not before.
    void theKeyShowsTheFirstMenuHighlighted_data() {
        QTest::addColumn<QByteArray>("menuKey");
        QTest::newRow("F10") << QByteArray("F10");
        QTest::newRow("a lone Alt") << QByteArray("Alt_L");
    }
    void theKeyShowsTheFirstMenuHighlighted() {
        QFETCH(QByteArray, menuKey);
        QTest::qWait(200);  // the window drawn
        QVERIFY(highlightedShare(QStringLiteral("before-") + QTest::currentDataTag()) < 0.05);
        Key(menuKey.constData());
        QTRY_COMPARE(highlighted(), QStringLiteral("Zapr"));
        QTRY_VERIFY(highlightedShare(QStringLiteral("after-") + QTest::currentDataTag()) > 0.3);
        Key("Escape");
        QTRY_VERIFY(!menuBar()->hasFocus());
        QTRY_VERIFY(highlightedShare(QStringLiteral("left-") + QTest::currentDataTag()) < 0.05);
    }

    void menusOpenWithTheKeyboardAlone_data() {
        QTest::addColumn<QByteArray>("menuKey");
        QTest::newRow("F10") << QByteArray("F10");
        QTest::newRow("a lone Alt") << QByteArray("Alt_L");
    }
    void menusOpenWithTheKeyboardAlone() {
        QFETCH(QByteArray, menuKey);
        MouseButtons mouse;
        qApp->installEventFilter(&mouse);

        QStringList opened;
        // Each dialog is closed from the keyboard too: Statistics with Escape, How to Play (which
        // has no cancel button) with Tab to its O.K and Enter.
        auto closeWith = [&](std::vector<const char*> keys) {
            return [&opened, keys, this](QDialog& dialog) {
                opened << dialog.objectName();
                for (const char* key : keys) {
                    Key(key);
                }
                QTRY_VERIFY(!dialog.isVisible());
            };
        };
        ModalScript script{closeWith({"Escape"}), closeWith({"Tab", "Return"})};

        // The key highlights the first menu, open no menu yet, and takes the keyboard.
        Key(menuKey.constData());
        QTRY_COMPARE(highlighted(), QStringLiteral("Zapr"));
        QVERIFY(menuBar()->hasFocus());
        QVERIFY(!menuBar()->activeAction()->menu()->isVisible());
        Key("Down");
        QTRY_COMPARE(item(), QStringLiteral("Zapr_Show"));
        Key("Down");
        QTRY_COMPARE(item(), QStringLiteral("Zapr_Stats"));
        Key("Return");
        QTRY_COMPARE(opened, QStringList{QStringLiteral("StatsWin")});
        QTRY_VERIFY(win->isActiveWindow());

        Key(menuKey.constData());
        QTRY_COMPARE(highlighted(), QStringLiteral("Zapr"));
        Key("Right");
        QTRY_COMPARE(highlighted(), QStringLiteral("Help"));
        Key("Down");
        QTRY_COMPARE(item(), QStringLiteral("Help_Play"));
        Key("Return");
        QTRY_COMPARE(opened, (QStringList{QStringLiteral("StatsWin"), QStringLiteral("HowTo")}));

        QCOMPARE(script.handled, 2);
        QCOMPARE(script.unexpected, 0);
        QCOMPARE(mouse.seen, 0);
        qApp->removeEventFilter(&mouse);
    }
};

QTEST_MAIN(TestMenuKeys)
#include "tst_menukeys.moc"
