// SPDX-License-Identifier: MIT
// Opens history.sqlite in the given folder as the game would, and prints what it found, one
// fact a line: "open 1", "read-only <why>", "games <n>", "append 0"; tst_historystore runs it
// as an unprivileged user, for whom permissions hold.
#include <QCoreApplication>

#include <cstdio>

#include "core/history/HistoryStore.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: historyreader <folder>\n");
        return 2;
    }
    HistoryStore store(QString::fromLocal8Bit(argv[1]));
    std::printf("open %d\n", store.IsOpen() ? 1 : 0);
    if (!store.IsOpen()) {
        std::printf("error %s\n", store.Opened().Reason().c_str());
        return 0;
    }
    if (const auto& readOnly = store.ReadOnly()) {
        std::printf("read-only %s\n", readOnly->why == ReadOnlyHistory::Why::NotWritable
                                          ? qPrintable(readOnly->reason)
                                          : "newer version");
    }
    const auto games = store.AllGames();
    std::printf("games %d\n", games ? static_cast<int>(games->size()) : -1);
    std::printf("append %d\n",
                store.Append(GameRecord::Foul(PressInput::Mouse, PressTiming::Arrival)) ? 1 : 0);
    return 0;
}
