// SPDX-License-Identifier: MIT
// Messages to the player that wait while a game is under way, so that none opens over the
// target in the middle of a game; they are shown, in order, once the game is over.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>

class ZaprWin;

class HeldMessages : public QObject {
public:
    using QObject::QObject;

    // Messages are shown over `window`, and held while it has a game under way.
    void SetWindow(ZaprWin* window);
    void Tell(const QString& message);
    // The program is ending: nothing more is shown (what is left unsaved goes to standard
    // error).
    void Stop() { stopped_ = true; }
    bool Waiting() const { return !waiting_.empty(); }

private:
    void ShowWaiting();
    bool Held() const;

    QPointer<ZaprWin> window_;
    std::deque<QString> waiting_;
    bool showing_ = false;
    bool stopped_ = false;
};
