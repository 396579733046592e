// Saves SequenceTable(k), k = start, start + 1, ... into HiTable.dat in the given folder until
// it is killed. Before each save it writes 2k, and after it 2k + 1 (8 bytes, one write each),
// to its standard output, so whoever kills it knows which table it was writing or had just
// written. Exits 3 if a save fails.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "SaveSequence.h"
#include "core/besttimes/BestTimesFile.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hisaver <folder> <first table>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    BestTimesTable table;
    BestTimesFile file(
        table,
        [](const QString& message) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::exit(3);
        },
        folder);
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
