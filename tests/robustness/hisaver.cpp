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
// hisaver --games <folder> <copy 0 or 1> <milliseconds>: as --entries, but as the game does
// it: through the best-times service, each stop recorded in the history with the place the
// service answered. Each line is "<name> <time> <place> <name at that place in the table
// the service then shows>".
//
// hisaver --show <folder>: prints HiTable.dat's ten entries as "<name> <time>" lines, then
// every time waiting in HiTable.dat.pending as "pending <name> <time>", then each stop in the
// history, or waiting in its pending file, as "game <ticks> <place>".
//
// Exits 3 if a save fails.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SaveSequence.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"
#include "core/besttimes/BestTimesService.h"
#include "core/history/HistoryRecorder.h"
#include "core/history/PendingGames.h"
#include "core/shared/FileSafety.h"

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
        const StoredEntry stored = file.StoreEntry(name, static_cast<Ticks>(time));
        if (!stored.saved) {
            return 3;
        }
        std::printf("%s %d %d\n", name.c_str(), time, stored.place);
        // A game takes far longer; a moment lets the other copy take its turn.
        usleep(2000);
    }
    return 0;
}

int PlayGames(const QString& folder, int copy, int milliseconds) {
    HistoryRecorder history(folder, [](const HistoryNews&) { std::exit(3); });
    BestTimesService times(FailOnReport, folder);
    times.Load();
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; clock.elapsed() < milliseconds; ++k) {
        const int time = kDefaultTime - 1 - 2 * k - copy;
        if (time < 1) {
            break;
        }
        const std::string name = (copy == 0 ? "A" : "B") + std::to_string(k);
        bool answered = false;
        times.StoreEntry(name, static_cast<Ticks>(time), [&](const StoredEntry& stored) {
            if (!stored.saved) {
                std::exit(3);
            }
            history.Record(GameRecord::Stop(static_cast<Ticks>(time), PressInput::Space,
                                            PressTiming::Arrival, stored.place));
            const std::string& shown = times.Table().names[stored.place];
            std::printf("%s %d %d %s\n", name.c_str(), time, stored.place,
                        stored.place > 0 ? shown.c_str() : "-");
            answered = true;
        });
        while (!answered) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        usleep(2000);
    }
    times.Finish();
    history.Stop();
    return 0;
}

int Show(const QString& folder) {
    BestTimesTable table;
    BestTimesFile file(table, {}, folder);
    const Result<QByteArray> bytes = ReadHead(file.Path(), 1 << 20);
    if (!bytes) {
        return 3;
    }
    const auto decoded = DecodeTable(bytes->toStdString());
    if (!decoded) {
        return 3;
    }
    for (int i = 0; i < kPlaces; ++i) {
        std::printf("%s %d\n", decoded->names[i].c_str(), decoded->times[i]);
    }
    const auto waiting = ReadPendingTimes(file.PendingPath());
    for (const PendingTime& entry : waiting ? *waiting : std::vector<PendingTime>{}) {
        std::printf("pending %s %d\n", entry.name.c_str(), entry.time);
    }
    const QString history = QDir(folder).filePath(QStringLiteral("history.sqlite"));
    if (QFileInfo::exists(history)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(history);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (!db.open() ||
            !query.exec(QStringLiteral("SELECT ticks, place FROM games WHERE outcome = 'stop'"))) {
            return 3;
        }
        while (query.next()) {
            std::printf("game %d %d\n", query.value(0).toInt(), query.value(1).toInt());
        }
    }
    const auto games = ReadPending(history + QLatin1String(kPendingSuffix));
    for (const GameRecord& game : games ? *games : std::vector<GameRecord>{}) {
        if (game.ticks) {
            std::printf("game %d %d\n", *game.ticks, game.place);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0) {
        QCoreApplication app(argc, argv);
        return Show(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 5 && std::strcmp(argv[1], "--games") == 0) {
        QCoreApplication app(argc, argv);
        return PlayGames(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (argc == 5 && std::strcmp(argv[1], "--entries") == 0) {
        return StoreEntries(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                            std::atoi(argv[4]));
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: hisaver <folder> <first table>\n"
                     "       hisaver --entries <folder> <copy> <milliseconds>\n"
                     "       hisaver --games <folder> <copy> <milliseconds>\n"
                     "       hisaver --show <folder>\n");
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
