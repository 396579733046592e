// SPDX-License-Identifier: MIT
// The game history at size: with 100,000 games stored, the time to open the Statistics window
// (open the reader, query, build, show, first paint; and as the main window opens it, on the
// screen at once with its figures read on the recorder's thread) and what recording one game
// costs the GUI thread; and the first opening in a freshly started program, with its recorder
// still checking the file; and how long the window ever waits while another copy holds the
// best-times lock and another connection the history. Figures and goals are printed; nothing here
// is a pass or fail. Usage: zaprion_history_bench [--games N] [--rounds N] [--screenshot FILE.png]
// [--export]
//   --screenshot  shows the window over a few hundred plausible games and saves it as PNG.
//   --export      exports N games (1,000,000 unless given) from the open window: how long the
//                 GUI thread stalls and how much memory the export takes above the window's
//                 own; then how long the recorder takes to stop during the start-up check.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/besttimes/BestTimesService.h"
#include "core/game/RandomSource.h"
#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryStore.h"
#include "ui/besttimes/BestTimesTeller.h"
#include "ui/main/ZaprWin.h"
#include "ui/shell/AppSetup.h"
#include "ui/statistics/HistoryWording.h"
#include "ui/statistics/StatsWin.h"

namespace {

constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// A player's games, oldest first, ending now: reaction times around 0.25 s with a long slow
// tail, a tenth of them fouls, a few dozen a day.
std::vector<GameRecord> PlausibleGames(int count, quint32 seed) {
    QRandomGenerator random(seed);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::vector<GameRecord> games;
    games.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 finished = now - static_cast<qint64>(count - i) * kDayMs / 40;
        const auto input = static_cast<PressInput>(random.bounded(3));
        const auto timing =
            random.bounded(20) == 0 ? PressTiming::Arrival : PressTiming::EventStamp;
        if (random.bounded(10) == 0) {
            games.push_back(GameRecord::Foul(input, timing, finished));
            continue;
        }
        // Log-normal around 25 ticks, improving slowly with practice.
        const double u1 = std::max(random.generateDouble(), 1e-12);
        const double u2 = random.generateDouble();
        const double normal = std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
        const double practice = 1.0 - 0.15 * i / count;
        const double ticks = std::clamp(26.0 * practice * std::exp(0.22 * normal), 12.0, 3000.0);
        games.push_back(
            GameRecord::Stop(static_cast<Ticks>(std::lround(ticks)), input, timing, 0, finished));
    }
    return games;
}

bool Fill(HistoryStore& store, int count) {
    const std::vector<GameRecord> games = PlausibleGames(count, 1013);
    constexpr std::size_t kBatch = 10000;
    for (std::size_t i = 0; i < games.size(); i += kBatch) {
        const auto end =
            games.begin() + static_cast<std::ptrdiff_t>(std::min(i + kBatch, games.size()));
        const Result<void> appended = store.Append(std::vector<GameRecord>(games.begin() + i, end));
        if (!appended) {
            std::fprintf(stderr, "filling: %s\n", appended.Reason().c_str());
            return false;
        }
    }
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
}

double Ms(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

// The window's thread's longest stall: the longest gap between the firings of a short timer,
// and the gap since the last one when asked. `onTick` runs at each firing.
class StallProbe {
public:
    explicit StallProbe(int intervalMs, std::function<void()> onTick = {}) {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this, onTick] {
            Note();
            if (onTick) {
                onTick();
            }
        });
    }
    void Start() {
        since_.start();
        timer_.start();
    }
    double Stop() {
        Note();
        timer_.stop();
        return longestMs_;
    }

private:
    void Note() {
        longestMs_ = std::max(longestMs_, Ms(since_));
        since_.restart();
    }
    QTimer timer_;
    QElapsedTimer since_;
    double longestMs_ = 0;
};

// Open the reader as the window's opener does, build, show and paint once.
double OpenWindow(const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    HistoryStore store(folder, HistoryStore::Check::None);
    StatsWin window(store);
    window.show();
    QApplication::processEvents();
    // Offscreen and on X alike, grab() paints every child as the first frame would.
    const QPixmap frame = window.grab();
    const double ms = Ms(timer);
    if (frame.isNull() || !store.IsOpen()) {
        std::fprintf(stderr, "the window did not open: %s\n", store.Opened().Reason().c_str());
    }
    return ms;
}

// As the main window opens it: the window on the screen at once, the figures read on the
// recorder's thread. The time until its first paint, and until the figures are painted.
std::pair<double, double> OpenWindowAsync(HistoryRecorder& recorder) {
    QElapsedTimer timer;
    timer.start();
    HistoryStore store(recorder.Folder(), HistoryStore::Check::None);
    StatsWin window(store, nullptr, {{}, {}, StatsWin::ReadThrough(recorder)});
    window.show();
    QApplication::processEvents();
    QPixmap frame = window.grab();
    const double shown = Ms(timer);
    const auto* played = window.findChild<QLabel*>(QStringLiteral("StatPlayed"));
    while (played->text().isEmpty() && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    frame = window.grab();
    const double filled = Ms(timer);
    if (frame.isNull() || played->text().isEmpty()) {
        std::fprintf(stderr, "the figures did not arrive\n");
    }
    return {shown, filled};
}

// The first opening of a run, in a process of its own: the main window as the program starts
// it, the recorder still in its start-up check, then Statistics chosen from the menu. Prints
// the time from the choice to the window's first paint, and to its figures painted.
int FirstOpeningChild(const QString& folder) {
    HistoryRecorder recorder(folder, {});
    BestTimesService times(BestTimesTeller([](const QString&) {}), Result<QString>(folder));
    ClockSeededRandom random;
    ZaprWin window(times, random, {}, &recorder);
    window.show();
    QApplication::processEvents();
    auto* choice = window.findChild<QAction*>(QStringLiteral("Zapr_Stats"));
    if (choice == nullptr) {
        return 1;
    }
    QElapsedTimer timer;
    double shown = -1;
    double filled = -1;
    // Runs inside the window's own modal loop.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* stats = qobject_cast<StatsWin*>(QApplication::activeModalWidget());
        if (stats == nullptr || !stats->isVisible()) {
            return;
        }
        if (shown < 0) {
            static_cast<void>(stats->grab());
            shown = Ms(timer);
        }
        const auto* played = stats->findChild<QLabel*>(QStringLiteral("StatPlayed"));
        if (played != nullptr && !played->text().isEmpty()) {
            static_cast<void>(stats->grab());
            filled = Ms(timer);
        }
        if (filled >= 0 || timer.elapsed() > 10000) {
            poll.stop();
            stats->reject();
        }
    });
    poll.start();
    timer.start();
    choice->trigger();
    std::printf("%f %f\n", shown, filled);
    return filled >= 0 ? 0 : 1;
}

// Another copy holds the best-times lock for 1.5 s and another connection the history's write
// lock, while the window saves a new best time and records two games: the longest the window's
// thread went without running its 10 ms timer and repainting the window, from the save until
// its answer.
std::pair<double, double> LongestStallWhileFilesWait(const QString& folder) {
    int ready[2];
    if (pipe(ready) != 0) {
        return {-1, -1};
    }
    const QString timesPath = QDir(folder).filePath(QStringLiteral("HiTable.dat"));
    const pid_t holder = fork();
    if (holder == 0) {
        QLockFile lock(timesPath + QStringLiteral(".lock"));
        const char held = lock.tryLock(0) ? 1 : 0;
        [[maybe_unused]] const ssize_t written = write(ready[1], &held, 1);
        usleep(1500 * 1000);
        _exit(0);
    }
    char held = 0;
    const bool locked = read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
    close(ready[1]);

    HistoryRecorder recorder(folder, {});
    recorder.Flush(std::chrono::seconds(30));
    BestTimesService times(BestTimesTeller([](const QString&) {}), Result<QString>(folder));
    ClockSeededRandom random;
    ZaprWin window(times, random, {}, &recorder);
    window.show();
    QApplication::processEvents();

    QSqlDatabase other =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("busy"));
    other.setDatabaseName(QDir(folder).filePath(QStringLiteral("history.sqlite")));
    QSqlQuery busy(other);
    const bool historyBusy = other.open() && busy.exec(QStringLiteral("BEGIN IMMEDIATE"));

    int paints = 0;
    StallProbe probe(10, [&] {
        window.repaint();
        ++paints;
    });
    bool answered = false;
    probe.Start();
    recorder.Record(GameRecord::Stop(21, PressInput::Space, PressTiming::EventStamp, 1));
    times.StoreEntry("Waiting", 21, [&answered](const StoredEntry&) { answered = true; });
    recorder.Record(GameRecord::Stop(22, PressInput::Mouse, PressTiming::EventStamp, 2));
    QElapsedTimer limit;
    limit.start();
    while (!answered && limit.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const double longest = probe.Stop();
    if (historyBusy) {
        busy.exec(QStringLiteral("ROLLBACK"));
    }
    busy = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("busy"));
    waitpid(holder, nullptr, 0);
    if (!locked || !historyBusy || !answered || paints == 0) {
        std::fprintf(stderr, "the files were not held as meant (lock %d, history %d, answer %d)\n",
                     locked, historyBusy, answered);
        return {-1, -1};
    }
    return {longest, static_cast<double>(limit.elapsed())};
}

// Each round a fresh start of the program over the same history.
std::pair<std::vector<double>, std::vector<double>> FirstOpenings(const QString& folder,
                                                                  int rounds) {
    std::vector<double> shown;
    std::vector<double> filled;
    for (int r = 0; r < rounds; ++r) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-opening-child"), folder});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the first opening did not finish\n");
            continue;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() == 2) {
            shown.push_back(figures[0].toDouble());
            filled.push_back(figures[1].toDouble());
        }
    }
    return {shown, filled};
}

int Screenshot(const QString& path) {
    QTemporaryDir dir;
    {
        HistoryStore store(dir.path());
        std::vector<GameRecord> games = PlausibleGames(420, 7);
        // Two places in the Hall of Fame among them.
        games[300].place = games[300].ticks ? 2 : 0;
        games[410].place = games[410].ticks ? 1 : 0;
        if (!store.Append(games)) {
            return 1;
        }
    }
    HistoryStore store(dir.path());
    StatsWin window(store);
    window.show();
    QTest::qWait(200);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return 1;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(path), window.width(), window.height());
    return 0;
}

// A field of /proc/self/status in KiB: VmRSS now, VmHWM the peak since the last ResetPeak().
qint64 StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<qsizetype>(qstrlen(field)))
                .trimmed()
                .split(' ')[0]
                .toLongLong();
        }
    }
    return -1;
}

bool ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

int ExportRow(int games) {
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    {
        HistoryStore store(dir.path());
        if (!store.IsOpen() || !Fill(store, games)) {
            return 1;
        }
    }
    std::printf("History with %d games (%lld KB) filled in %.0f ms\n\n", games,
                QFileInfo(dir.filePath(kHistoryFileName)).size() / 1024, Ms(timer));
    const QString target = dir.filePath(QStringLiteral("export.csv"));
    HistoryStore store(dir.path(), HistoryStore::Check::None);
    StatsWin window(store, nullptr,
                    {[&target](QWidget*, const QString&) { return target; }, {}, {}});
    window.show();
    QApplication::processEvents();
    const QPixmap frame = window.grab();
    QApplication::processEvents();
    const qint64 ownKb = StatusKb("VmRSS:");
    if (!ResetPeak()) {
        std::fprintf(stderr, "the peak cannot be reset here: it counts the filling too\n");
    }
    StallProbe probe(5);
    probe.Start();
    timer.restart();
    window.ExportCsv();
    const double exportMs = Ms(timer);
    const double longestMs = probe.Stop();
    const qint64 peakKb = StatusKb("VmHWM:");
    const qint64 csvKb = QFileInfo(target).size() / 1024;
    std::printf("%-44s %10s %10s\n", "", "measured", "goal");
    std::printf("%-44s %7.0f ms %10s\n", "export CSV, window open", exportMs, "");
    std::printf("%-44s %7lld KB %10s\n", "  file written", csvKb, "");
    std::printf("%-44s %7.1f ms %7s ms\n", "  GUI thread's longest stall", longestMs, "<= 100");
    std::printf("%-44s %7lld KB %10s\n", "  window's own memory (RSS before)", ownKb, "");
    std::printf("%-44s %7lld KB %7s KB\n", "  peak memory above the window's own", peakKb - ownKb,
                "<= 51200");
    if (csvKb == 0) {
        std::fprintf(stderr, "nothing was exported\n");
        return 1;
    }

    // The end of the program during the start-up check: Stop() gives the check up.
    timer.restart();
    {
        HistoryRecorder recorder(dir.path(), {});
        QTest::qSleep(300);
        timer.restart();
        recorder.Stop();
    }
    std::printf("%-44s %7.1f ms %7s ms\n", "recorder Stop() 0.3 s into the start-up check",
                Ms(timer), "<= 500");
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetUpApplication();
    int games = 100000;
    int rounds = 7;
    bool exporting = false;
    bool gamesGiven = false;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--games") && i + 1 < args.size()) {
            games = args[++i].toInt();
            gamesGiven = true;
        } else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size()) {
            rounds = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) {
            return Screenshot(args[++i]);
        } else if (args[i] == QLatin1String("--export")) {
            exporting = true;
        } else if (args[i] == QLatin1String("--first-opening-child") && i + 1 < args.size()) {
            return FirstOpeningChild(args[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--games N] [--rounds N] [--screenshot FILE.png] [--export]\n",
                         argv[0]);
            return 2;
        }
    }
    if (exporting) {
        return ExportRow(gamesGiven ? games : 1000000);
    }

    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    {
        HistoryStore store(dir.path());
        if (!store.IsOpen() || !Fill(store, games)) {
            return 1;
        }
    }
    std::printf("History with %d games (%lld KB) filled in %.0f ms\n\n", games,
                QFileInfo(dir.filePath(kHistoryFileName)).size() / 1024, Ms(timer));

    std::printf("%-44s %10s %10s %10s\n", "", "first", "median", "goal");
    // The checked opening a start does, on the recorder's worker thread.
    timer.restart();
    { HistoryStore checked(dir.path()); }
    std::printf("%-44s %7.1f ms %10s %10s\n", "open with integrity check (worker thread)",
                Ms(timer), "", "");

    std::vector<double> snapshots;
    {
        HistoryStore store(dir.path(), HistoryStore::Check::None);
        for (int r = 0; r < rounds; ++r) {
            timer.restart();
            const auto snapshot = store.Snapshot(QDateTime::currentDateTime());
            snapshots.push_back(Ms(timer));
            if (!snapshot) {
                return 1;
            }
        }
    }
    std::printf("%-44s %7.1f ms %7.1f ms %10s\n", "figures and histogram queries", snapshots[0],
                Median(snapshots), "");

    std::vector<double> openings;
    for (int r = 0; r < rounds; ++r) {
        openings.push_back(OpenWindow(dir.path()));
    }
    std::printf("%-44s %7.1f ms %7.1f ms %7s ms\n", "Statistics window: open, show, first paint",
                openings[0], Median(openings), "<= 250");

    {
        HistoryRecorder recorder(dir.path(), {});
        // Past the start-up check, as when a player opens the window during a run.
        recorder.Flush(std::chrono::seconds(30));
        std::vector<double> shown;
        std::vector<double> filled;
        for (int r = 0; r < rounds; ++r) {
            const auto [frame, figures] = OpenWindowAsync(recorder);
            shown.push_back(frame);
            filled.push_back(figures);
        }
        std::printf("%-44s %7.1f ms %7.1f ms %7s ms\n", "Statistics from the menu: on screen",
                    shown[0], Median(shown), "<= 100");
        std::printf("%-44s %7.1f ms %7.1f ms %7s ms\n", "  its figures in (recorder's thread)",
                    filled[0], Median(filled), "<= 300");
    }

    {
        const auto [shown, filled] = FirstOpenings(dir.path(), rounds);
        if (shown.empty()) {
            return 1;
        }
        std::printf("%-44s %7.1f ms %7.1f ms %7s ms\n", "first opening after the start: on screen",
                    shown[0], Median(shown), "<= 100");
        std::printf("%-44s %7.1f ms %7.1f ms %7s ms\n", "  its figures in", filled[0],
                    Median(filled), "<= 300");
    }

    {
        QTemporaryDir busy;
        const auto [stall, answer] = LongestStallWhileFilesWait(busy.path());
        if (stall < 0) {
            return 1;
        }
        std::printf("%-44s %7.1f ms %10s %7s ms\n", "window while the files wait: longest stall",
                    stall, "", "<= 50");
        std::printf("%-44s %7.0f ms\n", "  the save's answer, after the lock's wait", answer);
    }

    // Recording while the worker writes: each Record() timed on this (the GUI) thread.
    timer.restart();
    std::vector<double> costs;
    {
        HistoryRecorder recorder(dir.path(), [](const HistoryNews& news) {
            std::fprintf(stderr, "%s\n", qPrintable(HistoryNewsText(news)));
        });
        std::printf("%-44s %7.1f ms %10s %10s\n", "recorder start (GUI thread)", Ms(timer), "", "");
        const std::vector<GameRecord> more = PlausibleGames(1000, 99);
        QElapsedTimer one;
        for (const GameRecord& game : more) {
            one.start();
            recorder.Record(game);
            costs.push_back(one.nsecsElapsed() / 1e6);
            // About as often as the worker commits, so they meet.
            QTest::qSleep(2);
        }
        timer.restart();
        recorder.Flush();
        std::printf("%-44s %7.1f ms %10s %10s\n", "waiting for the worker after the last game",
                    Ms(timer), "", "");
    }
    std::printf("%-44s %7.4f ms %7.4f ms %7s ms\n", "Record(), GUI thread (1000 games)", costs[0],
                Median(costs), "<= 1");
    std::printf("%-44s %7.4f ms %7.4f ms\n", "  99th percentile, slowest", Quantile(costs, 0.99),
                *std::max_element(costs.begin(), costs.end()));
    return 0;
}
