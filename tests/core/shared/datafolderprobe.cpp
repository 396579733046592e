// SPDX-License-Identifier: MIT
// Starts as the game does, with no window: the data folder of this run, then the best-times
// file loaded and one entry stored into it. Prints each report as
// "<step> <file>: <cause> <reason>"
// and the folder as "folder <path>"; tst_datafolder runs it with a crafted environment.
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "core/besttimes/BestTimesFile.h"

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    const Result<QString> folder = DataFolder();
    if (folder) {
        std::printf("folder %s\n", QFile::encodeName(*folder).constData());
    }
    BestTimesTable table;
    BestTimesFile file(
        table,
        [](const BestTimesReport& report) {
            if (report.kind != BestTimesReport::Kind::Saved) {
                std::printf("%d %s: %d %s\n", static_cast<int>(report.failure.step),
                            QFile::encodeName(report.failure.file).constData(),
                            static_cast<int>(report.failure.cause), report.failure.reason.c_str());
            }
        },
        folder);
    file.LoadTimes();
    return file.StoreEntry("Probe", 10).saved ? 0 : 1;
}
