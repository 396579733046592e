// SPDX-License-Identifier: MIT
// The named child every test looks for; a missing one ends the test run at once, naming it.
#pragma once

#include <QObject>
#include <QString>

template <class T = QWidget>
T* FindChild(const QObject& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no child %s", qPrintable(name));
    }
    return child;
}
