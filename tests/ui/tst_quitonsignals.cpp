// SPDX-License-Identifier: MIT
// The polite end: a signal to end the program while the name entry is open stores the
// entry, closes the Hall of Fame the game opens next, and closes the main window. The real
// window, the real best-times file and the program's own signal handling, in this process;
// and the real program, started with a signal ignored, keeps it ignored.
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <signal.h>

#include "FileFixtures.h"
#include "WindowRig.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesService.h"
#include "ui/besttimes/BestTimesTeller.h"
#include "ui/shell/QuitOnSignals.h"

// Every dialog shown, however briefly.
class ShownDialogs : public QObject {
public:
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched) != nullptr) {
            names << watched->objectName();
        }
        return false;
    }
};

// A running process's signal masks from /proc, where bit n - 1 stands for signal n.
struct Dispositions {
    quint64 ignored = 0;
    quint64 caught = 0;

    bool Ignores(int signal) const { return ((ignored >> (signal - 1)) & 1) != 0; }
    bool Catches(int signal) const { return ((caught >> (signal - 1)) & 1) != 0; }
};

Dispositions DispositionsOf(qint64 pid) {
    Dispositions dispositions;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return dispositions;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QByteArray mask = line.mid(line.indexOf(':') + 1).trimmed();
        if (line.startsWith("SigIgn:")) {
            dispositions.ignored = mask.toULongLong(nullptr, 16);
        } else if (line.startsWith("SigCgt:")) {
            dispositions.caught = mask.toULongLong(nullptr, 16);
        }
    }
    return dispositions;
}

class TestQuitOnSignals : public QObject, private WindowRig {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The test goes on after the window closes; the program itself would end here.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void signalWithTheNameEntryOpenStoresIt_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM, as at shutdown") << SIGTERM;
        QTest::newRow("SIGHUP, as when the terminal goes") << SIGHUP;
        QTest::newRow("SIGINT, as Ctrl+C") << SIGINT;
    }
    void signalWithTheNameEntryOpenStoresIt() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList told;
        BestTimesService timesFile(
            BestTimesTeller([&told](const QString& message) { told << message; }), dir.path());
        QuitOnSignals politeEnd;
        OpenWindow(&timesFile);

        // Watches the dialogs without answering them; only the signal may close them. One
        // still open after five seconds is closed, so a failure cannot hang the test.
        ShownDialogs shown;
        qApp->installEventFilter(&shown);
        QStringList leftOpen;
        QPointer<QWidget> last;
        QElapsedTimer since;
        QTimer watch;
        watch.callOnTimeout([&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) {
                return;
            }
            if (modal != last) {
                last = modal;
                since.start();
                if (modal->objectName() == QStringLiteral("HiEntry")) {
                    FindChild<QLineEdit>(*modal, QStringLiteral("PlayerName"))
                        ->setText(QStringLiteral("Terry"));
                    std::raise(signal);
                }
            } else if (since.hasExpired(5000)) {
                leftOpen << modal->objectName();
                static_cast<QDialog*>(modal)->done(QDialog::Rejected);
            }
        });
        watch.start(10);

        random.next = 0.0f;
        Click();
        Advance(250);
        Advance(120);  // 12 ticks
        Click();       // returns once the dialogs it opened have closed

        qApp->removeEventFilter(&shown);
        QCOMPARE(shown.names, (QStringList{"HiEntry", "HiTable"}));
        QCOMPARE(leftOpen, QStringList());
        QTRY_VERIFY(!win->isVisible());
        timesFile.Finish();
        QVERIFY(told.isEmpty());
        const auto saved = DecodeTable(ReadBytes(timesFile.Path()).toStdString());
        QVERIFY(saved.HasValue());
        QCOMPARE(saved->names[0], std::string("Terry"));
        QCOMPARE(saved->times[0], Ticks{12});
        CloseWindow();
    }

    // `nohup zaprion` outlives its terminal, and a background job outlives Ctrl+C: the real
    // program, started with the signal ignored, keeps it ignored and still ends politely on
    // the others.
    void signalIgnoredAtStartStaysIgnored_data() {
        QTest::addColumn<bool>("underNohup");
        QTest::addColumn<int>("ignored");  // 0: none
        QTest::addColumn<int>("ending");   // the signal that then ends the game
        QTest::newRow("SIGHUP under nohup") << true << SIGHUP << SIGTERM;
        QTest::newRow("SIGINT ignored, as for a background job") << false << SIGINT << SIGHUP;
        QTest::newRow("SIGTERM ignored by the parent") << false << SIGTERM << SIGINT;
        QTest::newRow("none ignored: SIGHUP ends the game politely") << false << 0 << SIGHUP;
    }
    void signalIgnoredAtStartStaysIgnored() {
        QFETCH(bool, underNohup);
        QFETCH(int, ignored);
        QFETCH(int, ending);
        // A copy away from the build's portable marker, with a home of its own.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString program = home.filePath(QStringLiteral("zaprion"));
        QVERIFY(QFile::copy(QStringLiteral(ZAPRION_PROGRAM), program));
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(runtime));
        QVERIFY(
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        QProcess game;
        game.setProcessEnvironment(environment);
        // Whatever this test was started with, the game starts with exactly the one ignored.
        game.setChildProcessModifier([ignored] {
            for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
                std::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
            }
        });
        if (underNohup) {
            game.start(QStringLiteral("nohup"), {program});
        } else {
            game.start(program, {});
        }
        QVERIFY(game.waitForStarted());
        const qint64 pid = game.processId();
        // Ready once its handlers are in place; the minute is only a guard against a hang.
        QTRY_VERIFY_WITH_TIMEOUT(DispositionsOf(pid).Catches(ending), 60000);

        const Dispositions dispositions = DispositionsOf(pid);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            QCOMPARE(dispositions.Ignores(signal), signal == ignored);
            QCOMPARE(dispositions.Catches(signal), signal != ignored);
        }
        if (ignored != 0) {
            QCOMPARE(kill(static_cast<pid_t>(pid), ignored), 0);
        }
        QCOMPARE(kill(static_cast<pid_t>(pid), ending), 0);
        if (!game.waitForFinished(60000)) {
            game.kill();
            game.waitForFinished();
            QFAIL("the game did not end");
        }
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }
};

QTEST_MAIN(TestQuitOnSignals)
#include "tst_quitonsignals.moc"
