// SPDX-License-Identifier: MIT
// Two ways of saving best times in a loop, for the tests that run it as a separate process.
//
// hisaver <folder> <first table>: saves SequenceTable(k), k = start, start + 1, ... into
// HiTable.dat in the folder, replacing the file, until it is killed. Before each save it
// writes 2k, and after it 2k + 1 (8 bytes, one write each), to its standard output, so
// whoever kills it knows which table it was writing or had just written.
//
// hisaver --entries <folder> <copy 0 or 1> <milliseconds>: stores new best times as a copy
// of the game does, for that long, each better than the one before; the two copies' times
// never meet (one even, one odd). Each entry that was saved is written as a line
// "<name> <time> <place>".
//
// Exits 3 if a save fails.
#include <unistd.h>

#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SaveSequence.h"
#include "core/besttimes/BestTimesFile.h"

namespace {

// Anything but a save is a fault here.
void FailOnReport(const BestTimesReport& report) {
    if (report.kind != BestTimesReport::Kind::Saved) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(report.failure.file),
                     report.failure.reason.c_str());
        std::exit(3);
    }
}

int StoreEntries(const QString& folder, int copy, int milliseconds) {
    BestTimesTable table;
    BestTimesFile file(table, FailOnReport, folder);
    file.LoadTimes();
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; clock.elapsed() < milliseconds; ++k) {
        const int time = kDefaultTime - 1 - 2 * k - copy;
        if (time < 1) {
            break;
        }
        const std::string name = (copy == 0 ? "A" : "B") + std::to_string(k);
        const TimesFile::Stored stored = file.StoreEntry(name, static_cast<Ticks>(time));
        if (!stored.saved) {
            return 3;
        }
        std::printf("%s %d %d\n", name.c_str(), time, stored.place);
        // A game takes far longer; a moment lets the other copy take its turn.
        usleep(2000);
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && std::strcmp(argv[1], "--entries") == 0) {
        return StoreEntries(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                            std::atoi(argv[4]));
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: hisaver <folder> <first table>\n"
                     "       hisaver --entries <folder> <copy> <milliseconds>\n");
        return 2;
    }
    BestTimesTable table;
    BestTimesFile file(table, FailOnReport, QString::fromLocal8Bit(argv[1]));
    for (std::int64_t k = std::strtoll(argv[2], nullptr, 10);; ++k) {
        table = SequenceTable(k);
        const std::int64_t saving = 2 * k;
        if (write(STDOUT_FILENO, &saving, sizeof saving) != sizeof saving) {
            return 4;
        }
        if (!file.SaveTimes()) {
            return 3;
        }
        const std::int64_t saved = saving + 1;
        if (write(STDOUT_FILENO, &saved, sizeof saved) != sizeof saved) {
            return 4;
        }
    }
}
