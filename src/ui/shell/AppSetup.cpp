// SPDX-License-Identifier: MIT
#include "ui/shell/AppSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QString>

#include "ui/main/ImageStore.h"

void SetUpApplication() {
    // The name the desktop and Qt's own per-user folders know the program by.
    QApplication::setApplicationName(QStringLiteral("zaprion"));
    // Wayland compositors find the icon through the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrova.Zaprion"));
    QApplication::setWindowIcon(AppIcon());
    // The fixed layout was drawn for an 8-point default font; larger desktop fonts would
    // cut the captions off.
    QFont font = QApplication::font();
    const QString preferred = QString::fromLatin1(kPreferredFamily);
    if (QFontDatabase::hasFamily(preferred)) {
        font.setFamily(preferred);
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), preferred);
    }
    font.setPointSizeF(8.0);
    QApplication::setFont(font);
}
