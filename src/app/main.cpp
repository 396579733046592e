#include <QApplication>

#include "core/besttimes/BestTimesFile.h"
#include "ui/QuitOnSignals.h"
#include "ui/Toolkit.h"
#include "ui/ZaprWin.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetUpApplication();
    QuitOnSignals politeEnd;

    BestTimesTable table;
    ZaprWin* window = nullptr;
    BestTimesFile file(table, [&window](const QString& message) { ShowMessage(window, message); });
    ClockSeededRandom random;
    ZaprWin mainWindow(table, file, random);
    window = &mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
