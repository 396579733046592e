#include <QApplication>
#include <QIcon>

#include "app/ZaprWin.h"
#include "besttimes/HiFile.h"
#include "ui/Toolkit.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Names the per-user data folder, where the best times live when the program's own
    // folder cannot be written.
    QApplication::setApplicationName(QStringLiteral("zaprion"));
    // Wayland compositors find the icon through the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrova.Zaprion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/zaprion.svg")));
    // The fixed layout was drawn for an 8-point default font; larger desktop fonts would
    // cut the captions off.
    QFont font = QApplication::font();
    font.setPointSizeF(8.0);
    QApplication::setFont(font);

    ZaprMod table;
    ZaprWin* window = nullptr;
    HiFile file(table, [&window](const QString& message) { ShowMessage(window, message); });
    ClockSeededRandom random;
    ZaprWin mainWindow(table, file, random);
    window = &mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
