// SPDX-License-Identifier: MIT
// Appends stops to history.sqlite in the given folder, each in its own transaction: game k
// finishes at tag * 1e9 + k ms. After each commit it writes "k\n" to its standard output, so
// whoever kills it knows which games were committed. A count of 0 appends until killed.
// Exits 3 if an append fails.
#include <QCoreApplication>

#include <unistd.h>
#include <cstdio>

#include "core/history/HistoryStore.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: historyappender <folder> <tag> <count>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const qint64 tag = QByteArray(argv[2]).toLongLong();
    const qint64 count = QByteArray(argv[3]).toLongLong();
    HistoryStore store(folder);
    if (!store.IsOpen()) {
        std::fprintf(stderr, "%s\n", store.Opened().Reason().c_str());
        return 3;
    }
    for (qint64 k = 1; count == 0 || k <= count; ++k) {
        const auto input = static_cast<PressInput>(k % 3);
        const Result<void> appended =
            store.Append(GameRecord::Stop(static_cast<Ticks>(k % 30000), input,
                                          PressTiming::EventStamp, 0, tag * 1000000000 + k));
        if (!appended) {
            std::fprintf(stderr, "game %lld: %s\n", static_cast<long long>(k),
                         appended.Reason().c_str());
            return 3;
        }
        // One write each, so a kill never leaves half a number behind a committed game.
        const QByteArray line = QByteArray::number(k) + '\n';
        if (write(STDOUT_FILENO, line.constData(), line.size()) != line.size()) {
            return 4;
        }
    }
    return 0;
}
