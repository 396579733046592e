// SPDX-License-Identifier: MIT
// The real main window with a fake clock and random source, for tests that play games
// through it without waiting for real time. The best-times file is kept in memory unless the
// test brings its own.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "FindChild.h"
#include "GameFakes.h"
#include "ui/main/ZaprWin.h"

class WindowRig {
protected:
    static constexpr std::int64_t kMs = 1'000'000;

    BestTimesTable table;
    std::unique_ptr<MemoryTimesFile> file;
    FakeRandom random;
    std::int64_t now = 0;
    std::unique_ptr<ZaprWin> win;

    // With no file given, the window gets a fresh MemoryTimesFile in `file`.
    void OpenWindow(BestTimes* timesFile = nullptr, HistoryRecorder* history = nullptr) {
        table = BestTimesTable{};
        file = std::make_unique<MemoryTimesFile>(table);
        now = 0;
        win = std::make_unique<ZaprWin>(
            timesFile ? *timesFile : *file, random, [this] { return now; }, history);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
    }
    void CloseWindow() { win.reset(); }

    template <class T>
    T* Child(const QString& name) const {
        return FindChild<T>(*win, name);
    }
    // A game is under way: waiting for green or counting.
    bool Playing() const {
        const GameState state = win->Rules().State();
        return state == GameState::Waiting || state == GameState::Counting;
    }
    bool Counting() const { return win->Rules().State() == GameState::Counting; }
    QString Display() const { return Child<QLineEdit>(QStringLiteral("TimerDisp"))->text(); }
    void Click() {
        QTest::mouseClick(Child<QPushButton>(QStringLiteral("HitBtn")), Qt::LeftButton);
    }
    // Moves the fake clock on and lets the timer deliver what fell due.
    void Advance(int ms) {
        now += ms * kMs;
        win->Timer().CatchUp();
    }
};
