// The real main window with a fake clock, random source and best-times file, for tests that
// play games through it without waiting for real time.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/GameFakes.h"
#include "app/ZaprWin.h"

template <class T>
T* FindChild(const QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    if (widget == nullptr) {
        qFatal("no child %s", qPrintable(name));
    }
    return widget;
}

class WindowRig {
protected:
    static constexpr std::int64_t kMs = 1'000'000;

    ZaprMod table;
    std::unique_ptr<MemoryTimesFile> file;
    FakeRandom random;
    std::int64_t now = 0;
    std::unique_ptr<ZaprWin> win;

    void OpenWindow() {
        table = ZaprMod{};
        file = std::make_unique<MemoryTimesFile>(table);
        now = 0;
        win = std::make_unique<ZaprWin>(table, *file, random, [this] { return now; });
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
    }
    void CloseWindow() { win.reset(); }

    template <class T>
    T* child(const QString& name) const {
        return FindChild<T>(*win, name);
    }
    QString display() const { return child<QLineEdit>(QStringLiteral("TimerDisp"))->text(); }
    void click() {
        QTest::mouseClick(child<QPushButton>(QStringLiteral("HitBtn")), Qt::LeftButton);
    }
    // Moves the fake clock on and lets the timer deliver what fell due.
    void advance(int ms) {
        now += ms * kMs;
        win->gameTimer().CatchUp();
    }
};
