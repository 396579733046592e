// SPDX-License-Identifier: MIT
// Timing benchmark: drives the real window with the real GameTimer and reports how exact the
// judged time is, what the game costs in CPU, and how its start-up compares with a minimal
// widgets window. bench/run.sh runs every condition; see the README.
//
//   --accuracy [--condition NAME] [--stalls] [--delays 0.1,1,5,30] [--rounds 30,15,5,2]
//   --limit                 one game stopped after the 32767-tick limit (5.5 minutes)
//   --cpu [--server-pid N] [--seconds S]
//                           idle, counting and foul pause against a plain 10 ms timer, each
//                           phase S seconds (default 10; the foul pause is always 2 s); with N,
//                           the X server's CPU too
//   --startup [--runs N]    first painted frame and peak RSS against a minimal window
//   --verbose               one line per round as well
//   --header                print the header of the accuracy table first
//   --minimal | --zaprion   (child processes of --startup)
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/besttimes/BestTimesService.h"
#include "platform/MonotonicClock.h"
#include "ui/besttimes/BestTimesTeller.h"
#include "ui/main/ZaprWin.h"
#include "ui/shell/AppSetup.h"

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kTickNs = GameRules::kTickMs * kNsPerMs;

std::int64_t Now() {
    return platform::MonotonicNanoseconds();
}  // the game timer's own clock

// Floor division that also holds for the (never expected) negative case.
std::int64_t TicksIn(std::int64_t ns) {
    return ns >= 0 ? ns / kTickNs : -((-ns + kTickNs - 1) / kTickNs);
}

// No time takes a place, so a stopped game never opens the name entry.
struct NoPlaces final : BestTimes {
    BestTimesTable& table;
    explicit NoPlaces(BestTimesTable& t) : table(t) {}
    const BestTimesTable& Table() const override { return table; }
    void Load() override {
        table.ResetTimes();
        table.times.fill(0);
    }
    void Refresh() override {}
    void StoreEntry(const std::string&, Ticks, Done done) override {
        if (done) {
            done({0, true});
        }
    }
    void ResetTimes() override {}
    void SetDraft(std::optional<Draft>) override {}
};

// "m:ss.hh" back to ticks; nullopt for the status texts.
std::optional<int> ParseTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d+):(\\d\\d)\\.(\\d\\d)$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return m.captured(1).toInt() * 6000 + m.captured(2).toInt() * 100 + m.captured(3).toInt();
}

void SendClick(QWidget* target) {
    const QPointF local = target->rect().center();
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// utime + stime of another process, from /proc.
double ProcessCpuSeconds(long pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.readAll();
    // Fields after the command name, which may hold spaces: state is field 3, utime 14.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return 0;
    }
    return (fields[11].toDouble() + fields[12].toDouble()) / sysconf(_SC_CLK_TCK);
}

void RunLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

const char* Verdict(bool pass) {
    return pass ? "PASS" : "MISS";
}

// Blocks the GUI thread for 20-50 ms every 200-400 ms, as a slow repaint would.
class Staller : public QObject {
public:
    Staller() {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const std::int64_t until = Now() + Pick(20, 50) * kNsPerMs;
            while (Now() < until) {
            }
            Arm();
        });
        Arm();
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    void Arm() { timer_.start(Pick(200, 400)); }
    QTimer timer_;
    std::mt19937 engine_{12345};
};

// Sees every event just before and just after the program handles it, so that the moments the
// benchmark compares with the game's judgement are taken outside the game's own code.
class WatchingApplication : public QApplication {
public:
    using QApplication::QApplication;

    // The event's type is passed, not the event: it may be gone once handled.
    std::function<void(QObject*, QEvent::Type)> before;
    std::function<void(QObject*, QEvent::Type)> after;

    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (before) {
            before(receiver, type);
        }
        const bool handled = QApplication::notify(receiver, event);
        if (after) {
            after(receiver, type);
        }
        return handled;
    }
};

WatchingApplication* Application() {
    return static_cast<WatchingApplication*>(QCoreApplication::instance());
}

// The game window as the benchmark watches it: when the frame showing green was handed to the
// window system, what the display shows, and when a press has been handled.
class Harness : public QObject {
public:
    // Without watching, only the turn to green is observed, so that measuring CPU does not
    // count the benchmark's own work on every event.
    explicit Harness(bool watching = true) : file_(table_), win_(file_, random_) {
        win_.show();
        hitBtn_ = win_.findChild<QPushButton*>(QStringLiteral("HitBtn"));
        display_ = win_.findChild<QLineEdit*>(QStringLiteral("TimerDisp"));
        light_ = win_.findChild<QLabel*>(QStringLiteral("ZaprLight"));
        if (watching) {
            Watch();
        } else {
            // Connected after the window's own handler, so it sees the game already green.
            connect(&win_.Timer(), &GameTimer::Fired, this, [this] {
                if (!greenSeen_ && win_.Rules().State() == GameState::Counting) {
                    greenSeen_ = true;
                    if (onGreen) {
                        onGreen();
                    }
                }
            });
        }
        RunLoopFor(200);  // shown and painted once
    }

    ~Harness() override {
        Application()->before = nullptr;
        Application()->after = nullptr;
    }

    ZaprWin& win() { return win_; }
    QPushButton* hitBtn() { return hitBtn_; }

    void StartGame() {
        greenSeen_ = false;
        flushLoNs_ = flushHiNs_ = 0;
        awaitingPress_ = false;
        lastShownTicks_ = -1;
        SendClick(hitBtn_);
    }

    // The next press to reach the target ends the round.
    void AwaitPress() { awaitingPress_ = true; }

    // The green frame was handed over after the last paint of its update and before the update
    // returned: the game's onset lies in [flushLoNs, flushHiNs].
    std::int64_t flushLoNs() const { return flushLoNs_; }
    std::int64_t flushHiNs() const { return flushHiNs_; }
    std::int64_t pressReachedNs() const { return pressReachedNs_; }
    int lastShownTicks() const { return lastShownTicks_; }

    std::function<void()> onGreen;  // without watching: the game has turned green
    std::function<void()> onFlush;  // the green frame has been handed over
    std::function<void()> onPressHandled;

private:
    void Watch() {
        connect(display_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (const auto ticks = ParseTime(text)) {
                lastShownTicks_ = *ticks;
            }
        });
        Application()->before = [this](QObject* receiver, QEvent::Type type) {
            if (receiver == &win_ && type == QEvent::UpdateRequest) {
                inUpdate_ = true;
                greenPainted_ = false;
            } else if (receiver == hitBtn_ && type == QEvent::MouseButtonPress && awaitingPress_) {
                pressReachedNs_ = Now();
            }
        };
        Application()->after = [this](QObject* receiver, QEvent::Type type) {
            if (type == QEvent::Paint && inUpdate_) {
                lastPaintEndNs_ = Now();
                greenPainted_ = greenPainted_ ||
                                (receiver == light_ && win_.Rules().State() == GameState::Counting);
            } else if (receiver == &win_ && type == QEvent::UpdateRequest) {
                inUpdate_ = false;
                if (greenPainted_ && flushHiNs_ == 0) {
                    flushHiNs_ = Now();
                    flushLoNs_ = lastPaintEndNs_;
                    if (onFlush) {
                        onFlush();
                    }
                }
            } else if (receiver == hitBtn_ && type == QEvent::MouseButtonPress && awaitingPress_) {
                awaitingPress_ = false;
                if (onPressHandled) {
                    onPressHandled();
                }
            }
        };
    }

    BestTimesTable table_;
    NoPlaces file_;
    ClockSeededRandom random_;
    ZaprWin win_;
    QPushButton* hitBtn_ = nullptr;
    QLineEdit* display_ = nullptr;
    QLabel* light_ = nullptr;
    bool greenSeen_ = false;
    bool inUpdate_ = false;
    bool greenPainted_ = false;
    bool awaitingPress_ = false;
    std::int64_t lastPaintEndNs_ = 0;
    std::int64_t flushLoNs_ = 0;
    std::int64_t flushHiNs_ = 0;
    std::int64_t pressReachedNs_ = 0;
    int lastShownTicks_ = -1;
};

struct Round {
    int judged;      // the time the game judged and showed, in ticks
    int lo;          // floor((press stamp - flush) / 10 ms) lies in [lo, hi]: the flush is
    int hi;          //   known to within the few microseconds of handing the frame over
    double flushUs;  // that uncertainty
    double lagMs;    // from posting the press to the game taking it
    bool stamped;    // judged by the event's stamp, not by its arrival
};

// Plays one game per round: once the green frame is handed over, a press stamped with the
// moment it is posted (and its release) comes from another thread at the given delay, as input
// arrives whatever the GUI thread is doing.
std::vector<Round> PlayRounds(Harness& h, double delaySeconds, int rounds) {
    std::vector<Round> results;
    QEventLoop loop;
    std::thread clicker;
    std::atomic<std::int64_t> stampNs{0};
    std::atomic<std::int64_t> postedNs{0};
    const std::int64_t delayNs = static_cast<std::int64_t>(delaySeconds * 1e9);

    h.onFlush = [&] {
        QPushButton* target = h.hitBtn();
        const QPointF local = target->rect().center();
        const QPointF global = target->mapToGlobal(local);
        auto* press = new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
        auto* release = new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                        Qt::NoButton, Qt::NoModifier);
        const std::int64_t due = h.flushHiNs() + delayNs;
        h.AwaitPress();
        clicker = std::thread([&stampNs, &postedNs, target, press, release, due] {
            for (std::int64_t left = due - Now(); left > 0; left = due - Now()) {
                std::this_thread::sleep_for(std::chrono::nanoseconds(left));
            }
            // Stamped as the window system stamps input: whole milliseconds of the clock.
            const std::int64_t now = Now();
            const auto ms = static_cast<quint64>(now / kNsPerMs);
            press->setTimestamp(ms);
            release->setTimestamp(ms);
            stampNs = static_cast<std::int64_t>(ms) * kNsPerMs;
            postedNs = now;
            QCoreApplication::postEvent(target, press);
            QCoreApplication::postEvent(target, release);
        });
    };
    h.onPressHandled = [&] {
        clicker.join();
        const std::int64_t limit = kMaxTicks;
        auto clamp = [limit](std::int64_t t) { return static_cast<int>(std::min(t, limit)); };
        Round r{};
        r.judged = h.lastShownTicks() < 0 ? 0 : h.lastShownTicks();
        r.lo = clamp(TicksIn(stampNs - h.flushHiNs()));
        r.hi = clamp(TicksIn(stampNs - h.flushLoNs()));
        r.flushUs = (h.flushHiNs() - h.flushLoNs()) / 1e3;
        r.lagMs = (h.pressReachedNs() - postedNs) / 1e6;
        r.stamped = h.win().LastPressTiming() == PressTiming::EventStamp;
        results.push_back(r);
        if (static_cast<int>(results.size()) == rounds) {
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        } else {
            QTimer::singleShot(300, &h, [&h] { h.StartGame(); });
        }
    };
    QTimer::singleShot(0, &h, [&h] { h.StartGame(); });
    loop.exec();
    h.onFlush = nullptr;
    h.onPressHandled = nullptr;
    return results;
}

void PrintAccuracyHeader() {
    std::printf("Error = judged - floor((press stamp - flush of the green frame) / 10 ms)\n");
    std::printf("%-10s %8s %6s | %-28s | %8s | %7s | %8s\n", "condition", "delay", "rounds",
                "error (ticks)", "flush in", "stamped", "max lag");
    std::printf("%-10s %8s %6s | %6s %6s %6s %7s | %8s | %7s | %8s\n", "", "", "", "median",
                "worst", "exact", "goal", "max us", "", "ms");
}

void Accuracy(const QString& condition, bool stalls, const std::vector<double>& delays,
              const std::vector<int>& rounds, bool verbose) {
    Harness h;
    std::unique_ptr<Staller> staller;
    if (stalls) {
        staller = std::make_unique<Staller>();
    }
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const int n = rounds[std::min(i, rounds.size() - 1)];
        const std::vector<Round> rs = PlayRounds(h, delays[i], n);
        std::vector<int> errors;
        double maxLag = 0;
        double maxFlushUs = 0;
        int exact = 0;
        int stamped = 0;
        for (const Round& r : rs) {
            if (verbose) {
                std::printf(
                    "  round: judged %d, true %d..%d, flush within %.1f us, lag %.1f ms%s\n",
                    r.judged, r.lo, r.hi, r.flushUs, r.lagMs,
                    r.stamped ? "" : ", timed on arrival");
            }
            const int e =
                r.judged < r.lo ? r.judged - r.lo : (r.judged > r.hi ? r.judged - r.hi : 0);
            errors.push_back(e);
            exact += e == 0;
            stamped += r.stamped ? 1 : 0;
            maxLag = std::max(maxLag, r.lagMs);
            maxFlushUs = std::max(maxFlushUs, r.flushUs);
        }
        int worst = 0;
        for (const int e : errors) {
            worst = std::abs(e) > std::abs(worst) ? e : worst;
        }
        const bool pass = exact == static_cast<int>(rs.size());
        const QString delay = delays[i] >= 100 ? QStringLiteral("%1 s").arg(delays[i], 0, 'f', 0)
                                               : QStringLiteral("%1 s").arg(delays[i]);
        std::printf("%-10s %8s %6d | %+6d %+6d %5.0f%% %7s | %8.1f | %6.0f%% | %8.1f\n",
                    qPrintable(condition), qPrintable(delay), n, Median(errors), worst,
                    100.0 * exact / n, Verdict(pass), maxFlushUs, 100.0 * stamped / n, maxLag);
        std::fflush(stdout);
    }
}

struct Usage {
    double appPercent;
    double serverPercent;
};

template <class Phase>
Usage MeasureCpu(long serverPid, Phase phase) {
    const double cpu0 = CpuSeconds();
    const double server0 = serverPid > 0 ? ProcessCpuSeconds(serverPid) : 0;
    const std::int64_t t0 = Now();
    phase();
    const double wall = (Now() - t0) / 1e9;
    const double server1 = serverPid > 0 ? ProcessCpuSeconds(serverPid) : 0;
    return {100.0 * (CpuSeconds() - cpu0) / wall, 100.0 * (server1 - server0) / wall};
}

void Cpu(long serverPid, int seconds) {
    Harness h(false);
    QEventLoop waitGreen;
    h.onGreen = [&] { waitGreen.quit(); };
    const int phaseMs = seconds * 1000;

    const Usage idle = MeasureCpu(serverPid, [phaseMs] { RunLoopFor(phaseMs); });

    h.StartGame();
    waitGreen.exec();
    const Usage counting = MeasureCpu(serverPid, [phaseMs] { RunLoopFor(phaseMs); });
    SendClick(h.hitBtn());
    RunLoopFor(300);

    h.onGreen = nullptr;
    h.StartGame();
    // The second click comes during the random wait: a foul. The pause is a deadline the
    // window starts, so the phase runs until it is over.
    const Usage foul = MeasureCpu(serverPid, [&] {
        SendClick(h.hitBtn());
        RunLoopFor(GameRules::kFoulPauseMs);
    });
    RunLoopFor(300);

    // The floor for showing a time every 10 ms: the same display, with Qt's plain timer.
    QLineEdit reference;
    reference.setFont(h.win().findChild<QLineEdit*>(QStringLiteral("TimerDisp"))->font());
    reference.setAlignment(Qt::AlignCenter);
    reference.setGeometry(360, 311, 185, 49);
    reference.show();
    RunLoopFor(200);
    QTimer plain;
    plain.setTimerType(Qt::PreciseTimer);
    Ticks shown = 0;
    QObject::connect(&plain, &QTimer::timeout, &reference, [&] {
        ++shown;
        reference.setText(QString::fromStdString(FormatTime(shown)));
    });
    plain.start(GameRules::kTickMs);
    const Usage floor = MeasureCpu(serverPid, [phaseMs] { RunLoopFor(phaseMs); });
    plain.stop();

    const bool withServer = serverPid > 0;
    auto total = [withServer](const Usage& u) {
        return u.appPercent + (withServer ? u.serverPercent : 0);
    };
    std::printf("\nCPU, share of one core (getrusage over the phase%s)\n",
                withServer ? "; app + X server" : "");
    std::printf("%-28s %8s %8s %8s %8s\n", "phase", "app", "server", "goal", "");
    auto row = [&](const QString& name, const Usage& u, double goal) {
        const QString server =
            withServer ? QStringLiteral("%1 %").arg(u.serverPercent, 0, 'f', 2) : QString("-");
        std::printf("%-28s %6.2f %% %8s %6.2f %% %8s\n", qPrintable(name), u.appPercent,
                    qPrintable(server), goal, Verdict(total(u) <= goal));
    };
    row(QStringLiteral("idle (%1 s)").arg(seconds), idle, 0.5);
    // Counting must cost no more than the plain timer below, measured in the same run.
    row(QStringLiteral("counting (%1 s, %2)")
            .arg(seconds)
            .arg(withServer ? QStringLiteral("xcb") : QStringLiteral("offscreen")),
        counting, total(floor));
    row(QStringLiteral("foul pause (2 s)"), foul, 1.0);
    std::printf(
        "%-28s %6.2f %% %8s   (a line edit updated by a plain 10 ms QTimer)\n",
        qPrintable(QStringLiteral("reference display (%1 s)").arg(seconds)), floor.appPercent,
        withServer ? qPrintable(QStringLiteral("%1 %").arg(floor.serverPercent, 0, 'f', 2)) : "-");
    std::fflush(stdout);
}

// A child process: build one window, report when its first frame has been painted.
int Child(bool zaprion, int& argc, char** argv) {
    QApplication app(argc, argv);
    std::optional<BestTimesService> times;
    ClockSeededRandom random;
    std::unique_ptr<QWidget> window;
    if (zaprion) {
        // As the game's main() does.
        SetUpApplication();
        // The best-times file is read (or created) beside the benchmark, as a portable copy
        // of the game does beside itself.
        times.emplace(BestTimesTeller([](const QString& message) {
                          std::fprintf(stderr, "%s\n", qPrintable(message));
                      }),
                      QCoreApplication::applicationDirPath());
        window = std::make_unique<ZaprWin>(*times, random);
    } else {
        auto* main = new QMainWindow;
        window.reset(main);
        QMenu* first = main->menuBar()->addMenu(QStringLiteral("Zaprion"));
        first->addAction(QStringLiteral("Show Times"));
        first->addAction(QStringLiteral("Clear Times"));
        first->addSeparator();
        first->addAction(QStringLiteral("Exit"));
        QMenu* help = main->menuBar()->addMenu(QStringLiteral("Help"));
        help->addAction(QStringLiteral("How to play"));
        help->addAction(QStringLiteral("About Zaprion"));
        auto* client = new QWidget;
        main->setCentralWidget(client);
        for (int i = 0; i < 3; ++i) {
            (new QPushButton(QStringLiteral("Button"), client))
                ->setGeometry(8, 24 + 76 * i, 81, 25);
        }
        (new QLineEdit(QStringLiteral("!! Zaprion !!"), client))->setGeometry(128, 8, 185, 49);
        (new QLabel(QStringLiteral("Label"), client))->setGeometry(120, 104, 49, 57);
        main->setGeometry(360, 290, 329, 261);
    }

    struct FirstPaint : QObject {
        QWidget* window = nullptr;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (!seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window) {
                seen = true;
                // The rest of this frame's widgets paint in the same pass; report after it.
                QTimer::singleShot(0, [] {
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    std::printf(
                        "%lld %ld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                        usage.ru_maxrss);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
            return false;
        }
    } watcher;
    watcher.window = window.get();
    app.installEventFilter(&watcher);
    window->show();
    return QApplication::exec();
}

int Startup(int runs) {
    struct Sample {
        double ms;
        long rssKb;
    };
    auto launch = [](const char* mode) -> std::optional<Sample> {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto t0 = std::chrono::steady_clock::now().time_since_epoch();
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
            return std::nullopt;
        }
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (out.size() != 2) {
            return std::nullopt;
        }
        const double t0ns =
            static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(t0).count());
        return Sample{(out[0].toDouble() - t0ns) / 1e6, out[1].toLong()};
    };
    std::vector<double> minimalMs, zaprionMs;
    std::vector<long> minimalKb, zaprionKb;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always finds the caches warmer.
        for (int k = 0; k < 2; ++k) {
            const bool zaprion = (i + k) % 2 == 0;
            const auto s = launch(zaprion ? "--zaprion" : "--minimal");
            if (!s) {
                std::fprintf(stderr, "child %s failed\n", zaprion ? "--zaprion" : "--minimal");
                return 1;
            }
            (zaprion ? zaprionMs : minimalMs).push_back(s->ms);
            (zaprion ? zaprionKb : minimalKb).push_back(s->rssKb);
        }
    }
    const double ms0 = Median(minimalMs), ms1 = Median(zaprionMs);
    const long kb0 = Median(minimalKb), kb1 = Median(zaprionKb);
    std::printf("\nStart-up, median of %d runs each, side by side (%s)\n", runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-26s %10s %10s %8s %10s\n", "", "minimal", "Zaprion", "ratio", "goal <=1.2");
    std::printf("%-26s %7.1f ms %7.1f ms %8.2f %10s\n", "start to first frame", ms0, ms1, ms1 / ms0,
                Verdict(ms1 / ms0 <= 1.2));
    std::printf("%-26s %7.1f MB %7.1f MB %8.2f %10s\n", "peak RSS", kb0 / 1024.0, kb1 / 1024.0,
                static_cast<double>(kb1) / kb0, Verdict(static_cast<double>(kb1) / kb0 <= 1.2));
    std::fflush(stdout);
    return 0;
}

template <class T>
std::vector<T> ParseList(const QString& text) {
    std::vector<T> values;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        values.push_back(static_cast<T>(part.toDouble()));
    }
    return values;
}

}  // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minimal") == 0 || std::strcmp(argv[i], "--zaprion") == 0) {
            return Child(std::strcmp(argv[i], "--zaprion") == 0, argc, argv);
        }
    }
    WatchingApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    auto value = [&](const char* name, const char* fallback) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString::fromLatin1(fallback);
    };
    auto has = [&](const char* name) { return args.contains(QLatin1String(name)); };

    if (has("--header")) {
        PrintAccuracyHeader();
    }
    // A goal missed is printed in the tables; the status says only whether the benchmark ran.
    int rc = 0;
    if (has("--accuracy")) {
        Accuracy(value("--condition", has("--stalls") ? "stalls" : "quiet"), has("--stalls"),
                 ParseList<double>(value("--delays", "0.1,1,5,30")),
                 ParseList<int>(value("--rounds", "30,15,5,2")), has("--verbose"));
    }
    if (has("--limit")) {
        Accuracy(QStringLiteral("limit"), false, {330.0}, {1}, has("--verbose"));
    }
    if (has("--cpu")) {
        Cpu(value("--server-pid", "0").toLong(), std::max(1, value("--seconds", "10").toInt()));
    }
    if (has("--startup")) {
        rc |= Startup(value("--runs", "9").toInt());
    }
    return rc;
}
