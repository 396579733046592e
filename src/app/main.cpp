// SPDX-License-Identifier: MIT
#include <QApplication>
#include <optional>

#include "app/CommandLine.h"
#include "core/besttimes/BestTimesFile.h"
#include "ui/HistoryWording.h"
#include "ui/QuitOnSignals.h"
#include "ui/Toolkit.h"
#include "ui/ZaprWin.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    SetUpApplication();
    QuitOnSignals politeEnd;

    BestTimesTable table;
    ZaprWin* window = nullptr;
    auto tell = [&window](const QString& message) { ShowMessage(window, message); };
    const Result<QString> folder = DataFolder();
    BestTimesFile file(table, tell, folder);
    // The history lives beside the best times; with no folder for them, the player has been
    // told once already.
    std::optional<HistoryRecorder> history;
    if (folder) {
        history.emplace(*folder, [&window](const HistoryNews& news) {
            ShowMessage(window, HistoryNewsText(news));
        });
    }
    ClockSeededRandom random;
    ZaprWin mainWindow(table, file, random, {}, history ? &*history : nullptr);
    window = &mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
