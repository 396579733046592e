// SPDX-License-Identifier: MIT
#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include "app/CommandLine.h"
#include "core/besttimes/BestTimesService.h"
#include "core/history/PendingGames.h"
#include "ui/besttimes/BestTimesTeller.h"
#include "ui/main/ZaprWin.h"
#include "ui/shell/AppSetup.h"
#include "ui/shell/FailureWording.h"
#include "ui/shell/HeldMessages.h"
#include "ui/shell/QuitOnSignals.h"
#include "ui/shell/Translations.h"
#include "ui/statistics/HistoryTeller.h"

namespace {

// The display went away while the game ran; documented in the manual page.
constexpr int kDisplayLostStatus = 3;

struct Running {
    BestTimesService* times = nullptr;
    HistoryRecorder* history = nullptr;
};
// Set while the event loop runs: an exit() from inside it is not the program's own.
std::atomic<Running*> gRunning{nullptr};

// The windows are gone: standard error is the last place left to say it.
void TellWhatIsUnsaved(const BestTimesService& times, const HistoryRecorder* history) {
    if (history != nullptr) {
        if (const auto& unsaved = history->UnsavedGames()) {
            const int games = static_cast<int>(unsaved->games.size());
            //: On standard error as the program ends; %1 is the reason. The lines that follow
            //: list the games.
            const QString told =
                QCoreApplication::translate("main",
                                            "zaprion: %n games could not be recorded, nor kept "
                                            "for the next start (%1):\n",
                                            nullptr, games)
                    .arg(FailureText(unsaved->failure, FailedFile::History));
            std::fputs(told.toLocal8Bit().constData(), stderr);
            for (const GameRecord& game : unsaved->games) {
                std::fputs(PendingLine(game).constData(), stderr);
            }
        }
    }
    const QString path = times.Path();
    const QString words = BestTimesTeller::UnsavedWords(
        times.UnsavedTimes(), path,
        path.isEmpty() ? path : path + QLatin1String(kPendingTimesSuffix));
    std::fputs(words.toLocal8Bit().constData(), stderr);
}

// Qt's X11 and Wayland platforms end the program with exit(1) or _exit(1) when the connection
// to the display breaks (the server killed, a logout that takes the compositor down first),
// right after saying so. What the player entered is saved first, with no window touched, and
// the program ends with a status of its own, since 1 says that no display was found at start.
void SaveWhatTheDisplayTookAway() {
    // Held until the program ends: another thread of the platform's that saw the end too waits
    // here, rather than find the program already taken and end it under the one saving.
    static std::mutex saving;
    std::unique_lock<std::mutex> lock(saving);
    Running* running = gRunning.exchange(nullptr);
    if (running == nullptr) {
        return;
    }
    running->times->SaveNow();
    if (running->history != nullptr) {
        running->history->Stop();
    }
    TellWhatIsUnsaved(*running->times, running->history);
    std::fflush(stderr);
#ifdef Q_OS_WIN
    std::_Exit(kDisplayLostStatus);
#else
    _exit(kDisplayLostStatus);
#endif
}

QtMessageHandler gQtsHandler = nullptr;

// The last word of the X11 and Wayland platforms before they end the program: _exit() leaves
// no other moment to save in.
void WatchForTheDisplaysEnd(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (gQtsHandler != nullptr) {
        gQtsHandler(type, context, message);
    }
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("The X11 connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")))) {
        SaveWhatTheDisplayTookAway();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    SetUpApplication();
    InstallTranslations();
    QuitOnSignals politeEnd;

    HeldMessages messages;
    const Result<QString> folder = DataFolder();
    // The history lives beside the best times; with no folder for them, the player has been
    // told once already.
    std::optional<HistoryRecorder> history;
    if (folder) {
        history.emplace(*folder, HistoryTeller([&messages](const QString& message) {
            messages.Tell(message);
        }));
    }
    BestTimesService times(
        BestTimesTeller([&messages](const QString& message) { messages.Tell(message); }), folder);
    ClockSeededRandom random;
    ZaprWin mainWindow(times, random, {}, history ? &*history : nullptr);
    messages.SetWindow(&mainWindow);
    mainWindow.show();

    Running running{&times, history ? &*history : nullptr};
    gRunning = &running;
    gQtsHandler = qInstallMessageHandler(WatchForTheDisplaysEnd);
    // Any other exit() from inside the event loop.
    std::atexit(SaveWhatTheDisplayTookAway);
    const int status = QApplication::exec();
    gRunning = nullptr;

    messages.Stop();
    // The last saves, whose places the history records, before the history's last writes.
    times.Finish();
    if (history) {
        history->Stop();
    }
    TellWhatIsUnsaved(times, history ? &*history : nullptr);
    return status;
}
