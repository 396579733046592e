#include <QApplication>
#include <QIcon>

#include "app/ZaprWin.h"

namespace {
// Holds the table for this run only, until the best-times file joins.
struct SessionTimes final : TimesFile {
    ZaprMod& table;
    explicit SessionTimes(ZaprMod& t) : table(t) {}
    void LoadTimes() override { table.ResetTimes(); }
    void SaveTimes() override {}
};
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zaprion"));
    // Wayland compositors find the icon through the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrova.Zaprion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/zaprion.svg")));

    ZaprMod table;
    SessionTimes file(table);
    ClockSeededRandom random;
    ZaprWin window(table, file, random);
    window.show();
    return QApplication::exec();
}
