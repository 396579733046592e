// SPDX-License-Identifier: MIT
// Whether the Windows build of a test runs under wine, whose X11 driver, with no window manager
// on its private X server, frames and places windows its own way. Wine keeps its settings in
// a registry key of its own.
#pragma once

#include <QSettings>

inline bool UnderWine() {
#ifdef Q_OS_WIN
    const QSettings wine(QStringLiteral("HKEY_CURRENT_USER\\Software\\Wine"),
                         QSettings::NativeFormat);
    return !wine.childGroups().isEmpty();
#else
    return false;
#endif
}
