// SPDX-License-Identifier: MIT
// What a screen reader learns from the main window: the names and descriptions that Qt's
// accessibility tree hands to AT-SPI (and to UI Automation on Windows).
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "WindowRig.h"
#include "ui/besttimes/HiEntry.h"
#include "ui/besttimes/HiTable.h"
#include "ui/help/HowTo.h"
#include "ui/help/ZaprAboutW.h"

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return iface;
}

// Every accessible object below root that a user can meet, with its name.
void CollectUnnamed(QAccessibleInterface* iface, QStringList& unnamed) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child == nullptr || child->state().invisible) {
            continue;
        }
        const QAccessible::Role role = child->role();
        const bool control = role == QAccessible::PushButton || role == QAccessible::EditableText ||
                             role == QAccessible::Graphic || role == QAccessible::StaticText ||
                             role == QAccessible::MenuItem || role == QAccessible::Link;
        if (control && child->text(QAccessible::Name).isEmpty()) {
            QObject* object = child->object();
            unnamed << (object ? object->objectName() : QString::number(int(role), 16));
        }
        CollectUnnamed(child, unnamed);
    }
}

}  // namespace

class TestAccessible : public QObject, private WindowRig {
    Q_OBJECT

    QWidget* Widget(const char* name) { return Child<QWidget>(QString::fromLatin1(name)); }
    QString Name(const char* name) { return Accessible(Widget(name))->text(QAccessible::Name); }
    QString Description(const char* name) {
        return Accessible(Widget(name))->text(QAccessible::Description);
    }

private slots:
    void init() {
        QAccessible::setActive(true);
        OpenWindow();
        random.next = 0.0f;  // 250 ms wait
    }
    void cleanup() { CloseWindow(); }

    void everyControlHasAName() {
        QStringList unnamed;
        CollectUnnamed(Accessible(win.get()), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QCOMPARE(Name("HitBtn"), QStringLiteral("Target"));
        QCOMPARE(Name("TimerDisp"), QStringLiteral("Time"));
        QCOMPARE(Name("ExitBtn"), QStringLiteral("Exit"));
        QCOMPARE(Name("OpenHowTo"), QStringLiteral("How to Play"));
        QCOMPARE(Name("ZaprAbout"), QStringLiteral("About Zaprion"));
    }

    void everyDialogControlHasAName_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("HiEntry") << "HiEntry";
        QTest::newRow("HiTable") << "HiTable";
        QTest::newRow("HowTo") << "HowTo";
        QTest::newRow("ZaprAboutW") << "ZaprAboutW";
    }
    void everyDialogControlHasAName() {
        QFETCH(QString, dialog);
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("HiEntry")) {
            shown = std::make_unique<HiEntry>(*file, Ticks{50}, BestTimes::Done{},
                                              win.get());  // a time with a place
        } else if (dialog == QLatin1String("HiTable")) {
            shown = std::make_unique<HiTable>(*file, win.get());
        } else if (dialog == QLatin1String("HowTo")) {
            shown = std::make_unique<HowTo>(win.get());
        } else {
            shown = std::make_unique<ZaprAboutW>([] {}, [](const std::string&) { return true; },
                                                 win.get());
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QStringList unnamed;
        CollectUnnamed(Accessible(shown.get()), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    void timeDisplayReadsAsText() {
        auto* text = Accessible(Widget("TimerDisp"))->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("!! Zaprion !!"));
    }

    // The pictures speak their words through the target's description and the light's name.
    void targetAndLightFollowTheGame() {
        QCOMPARE(Description("HitBtn"), QStringLiteral("Start New Game"));
        QCOMPARE(Name("ZaprLight"), QStringLiteral("Red light"));

        // Space on the focused target clicks it, as on any button.
        QCOMPARE(win->focusWidget(), Widget("HitBtn"));
        QTest::keyClick(Widget("HitBtn"), Qt::Key_Space);
        QCOMPARE(Description("HitBtn"), QStringLiteral("Get Ready"));
        QCOMPARE(Name("ZaprLight"), QStringLiteral("Red light"));

        Advance(250);
        QCOMPARE(Description("HitBtn"), QStringLiteral("Target"));
        QCOMPARE(Name("HitBtn"), QStringLiteral("Target"));
        QCOMPARE(Name("ZaprLight"), QStringLiteral("Green light"));
        Advance(61000);  // too slow for the Hall of Fame: no dialog

        QTest::keyClick(Widget("HitBtn"), Qt::Key_Space);
        QCOMPARE(Description("HitBtn"), QStringLiteral("Start New Game"));
        QCOMPARE(Name("ZaprLight"), QStringLiteral("Red light"));
    }

    void aFoulIsSpokenDuringItsPause() {
        QTest::keyClick(Widget("HitBtn"), Qt::Key_Space);
        QString during;
        QString light;
        QTimer::singleShot(100, win.get(), [&] {
            during = Description("HitBtn");
            light = Name("ZaprLight");
        });
        QTest::keyClick(Widget("HitBtn"), Qt::Key_Space);  // before green: a foul, with its pause
        QTRY_VERIFY(!during.isEmpty());
        QCOMPARE(during, QStringLiteral("Foul!! Game Over"));
        QCOMPARE(light, QStringLiteral("Red light"));
        QTRY_COMPARE_WITH_TIMEOUT(Description("HitBtn"), QStringLiteral("Start New Game"), 5000);
    }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
