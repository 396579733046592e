// SPDX-License-Identifier: MIT
#include <QApplication>
#include <cstdio>
#include <optional>

#include "app/CommandLine.h"
#include "core/besttimes/BestTimesFile.h"
#include "core/history/PendingGames.h"
#include "ui/BestTimesTeller.h"
#include "ui/HistoryWording.h"
#include "ui/QuitOnSignals.h"
#include "ui/Toolkit.h"
#include "ui/Translations.h"
#include "ui/ZaprWin.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    SetUpApplication();
    InstallTranslations();
    QuitOnSignals politeEnd;

    BestTimesTable table;
    ZaprWin* window = nullptr;
    auto tell = [&window](const QString& message) { ShowMessage(window, message); };
    const Result<QString> folder = DataFolder();
    BestTimesFile file(table, BestTimesTeller(tell), folder);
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
    const int status = QApplication::exec();
    if (history) {
        history->Stop();
        // The window is gone: standard error is the last place left to say it.
        if (const auto& unsaved = history->UnsavedGames()) {
            const int games = static_cast<int>(unsaved->games.size());
            //: On standard error as the program ends; %1 is the reason. The lines that follow
            //: list the games.
            const QString told =
                QCoreApplication::translate("main",
                                            "zaprion: %n games could not be recorded, nor kept "
                                            "for the next start (%1):\n",
                                            nullptr, games)
                    .arg(HistoryFailureText(unsaved->failure));
            std::fputs(told.toLocal8Bit().constData(), stderr);
            for (const GameRecord& game : unsaved->games) {
                std::fputs(PendingLine(game).constData(), stderr);
            }
        }
    }
    return status;
}
