#include <QApplication>

#include "app/CommandLine.h"
#include "app/ZaprWin.h"
#include "besttimes/HiFile.h"
#include "ui/Toolkit.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    SetUpApplication();

    ZaprMod table;
    ZaprWin* window = nullptr;
    HiFile file(table, [&window](const QString& message) { ShowMessage(window, message); });
    ClockSeededRandom random;
    ZaprWin mainWindow(table, file, random);
    window = &mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
