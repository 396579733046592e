// SPDX-License-Identifier: MIT
// A polite end: SIGTERM, SIGHUP and SIGINT, and the session manager's logout, close the
// windows as their close buttons would, so an open name entry stores its entry first. A signal
// that was ignored when the program started stays ignored.
#pragma once

#include <QObject>

class QSocketNotifier;

class QuitOnSignals : public QObject {
    Q_OBJECT

public:
    // One per program: the signals' handlers are the process's own.
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

    // Closes the open dialogs, innermost first and again as the game opens the next one, then
    // every window.
    void CloseEverything();

protected:
    // Once ending, a window shown later (the main window after a start-up message) is closed
    // too.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SignalArrived();
    void CloseStep();

    QSocketNotifier* notifier_ = nullptr;
    bool closing_ = false;
};
