// SPDX-License-Identifier: MIT
// Exports a history as the Statistics window does, and stops halfway to be killed: says
// "writing" once rows have gone to the file, then waits.
// Usage: historyexporter FOLDER TARGET
#include <QCoreApplication>
#include <QThread>

#include <cstdio>

#include "core/history/HistoryCsv.h"
#include "core/history/HistoryStore.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: historyexporter FOLDER TARGET\n");
        return 2;
    }
    HistoryStore store(QString::fromLocal8Bit(argv[1]), HistoryStore::Check::None);
    const std::atomic<bool> cancel{false};
    const Result<ExportEnd> exported =
        ExportHistoryCsv(store, QString::fromLocal8Bit(argv[2]), cancel, [](qint64 done, qint64) {
            if (done > 0) {
                std::puts("writing");
                std::fflush(stdout);
                QThread::sleep(60);
            }
        });
    return exported ? 0 : 1;
}
