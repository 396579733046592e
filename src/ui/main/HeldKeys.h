// SPDX-License-Identifier: MIT
// Tells the press of a key going down from the presses its auto-repeat adds while it is held.
#pragma once

#include <QHash>
#include <QSet>

class QKeyEvent;

class HeldKeys {
public:
    // True when the press is the key going down; false for a repeat of a key that is down.
    bool Pressed(const QKeyEvent& event);
    // True when the release lets the key go; false for the release a repeat sends.
    bool Released(const QKeyEvent& event);
    // The keyboard has gone elsewhere, and the releases with it.
    void Forget();

private:
    QSet<int> down_;
    // The window system's stamp of each key's last release.
    QHash<int, quint64> releasedAt_;
};
