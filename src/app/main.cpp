#include <QApplication>
#include <QFileInfo>

#include "app/CommandLine.h"
#include "core/besttimes/BestTimesFile.h"
#include "ui/Toolkit.h"
#include "ui/ZaprWin.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    SetUpApplication();

    BestTimesTable table;
    ZaprWin* window = nullptr;
    BestTimesFile file(table, [&window](const QString& message) { ShowMessage(window, message); });
    // The history lives beside the best times.
    HistoryRecorder history(QFileInfo(file.SavePath()).absolutePath(),
                            [&window](const QString& message) { ShowMessage(window, message); });
    ClockSeededRandom random;
    ZaprWin mainWindow(table, file, random, {}, &history);
    window = &mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
