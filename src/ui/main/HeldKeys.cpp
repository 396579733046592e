// SPDX-License-Identifier: MIT
#include "ui/main/HeldKeys.h"

#include <QKeyEvent>

bool HeldKeys::Pressed(const QKeyEvent& event) {
    const int key = event.key();
    const bool repeat =
        event.isAutoRepeat() || down_.contains(key) ||
        // X sends a repeat as a release and a press with one stamp; a release read before its
        // press had arrived is not marked as a repeat, but no hand makes both in a millisecond.
        (event.timestamp() != 0 && releasedAt_.value(key) == event.timestamp());
    down_.insert(key);
    return !repeat;
}

bool HeldKeys::Released(const QKeyEvent& event) {
    if (event.isAutoRepeat()) {
        return false;
    }
    down_.remove(event.key());
    releasedAt_.insert(event.key(), event.timestamp());
    return true;
}

void HeldKeys::Forget() {
    down_.clear();
    releasedAt_.clear();
}
