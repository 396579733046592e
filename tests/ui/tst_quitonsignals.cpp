// SPDX-License-Identifier: MIT
// The polite end: a signal to end the program while the name entry is open stores the
// entry, closes the Hall of Fame the game opens next, and closes the main window. The real
// window, the real best-times file and the program's own signal handling, in this process.
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "FileFixtures.h"
#include "WindowRig.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"
#include "ui/QuitOnSignals.h"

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
        BestTimesFile timesFile(
            table, [&told](const QString& message) { told << message; }, dir.path());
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
        click();
        advance(250);
        advance(120);  // 12 ticks
        click();       // returns once the dialogs it opened have closed

        qApp->removeEventFilter(&shown);
        QCOMPARE(shown.names, (QStringList{"HiEntry", "HiTable"}));
        QCOMPARE(leftOpen, QStringList());
        QTRY_VERIFY(!win->isVisible());
        QVERIFY(told.isEmpty());
        const auto saved = DecodeTable(ReadBytes(timesFile.Path()).toStdString());
        QVERIFY(saved.HasValue());
        QCOMPARE(saved->names[0], std::string("Terry"));
        QCOMPARE(saved->times[0], Ticks{12});
        CloseWindow();
    }
};

QTEST_MAIN(TestQuitOnSignals)
#include "tst_quitonsignals.moc"
