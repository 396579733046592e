// SPDX-License-Identifier: MIT
// The real program's command line, run as a child process: what it answers, with which exit
// status, whether it starts the game, and that its help and the manual page list the same options.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kStartsGame = -1;  // in place of an exit status: the game must start and run on

// The environment of a child: its own home, and no display at all unless the platform needs
// none, so an answer that opened a window would fail instead of passing unnoticed.
QProcessEnvironment ChildEnvironment(const QString& platform, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    return environment;
}

bool ContainsBestTimes(const QString& folder) {
    QDirIterator files(folder, {QStringLiteral("HiTable.dat")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    return files.hasNext();
}

// "-h, --help" mapped to its description, from the option lines of the help text.
QMap<QString, QString> OptionsOfHelp(const QString& help) {
    QMap<QString, QString> options;
    const QString list = help.mid(help.indexOf(QStringLiteral("\nOptions:\n")));
    static const QRegularExpression line(QStringLiteral("^  (-\\S+(?:, -\\S+)*)\\s{2,}(.+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(list); match.hasNext();) {
        const QRegularExpressionMatch option = match.next();
        options.insert(option.captured(1), option.captured(2));
    }
    return options;
}

// The arguments of a font macro line such as `.BR \-h ", " \-\-help`, run together as printed.
QString MacroText(const QString& line) {
    static const QRegularExpression argument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    QString text;
    auto match = argument.globalMatch(line.section(u' ', 1));
    while (match.hasNext()) {
        const QRegularExpressionMatch part = match.next();
        text += part.hasCaptured(1) ? part.captured(1) : part.captured(2);
    }
    return text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// The same map from the OPTIONS section of the manual page: each .TP tag with its paragraph.
QMap<QString, QString> OptionsOfManPage(const QString& page) {
    QMap<QString, QString> options;
    const QStringList lines = page.split(u'\n');
    qsizetype i = lines.indexOf(QStringLiteral(".SH OPTIONS"));
    if (i < 0) {
        return options;
    }
    for (++i; i < lines.size() && !lines[i].startsWith(QStringLiteral(".SH")); ++i) {
        if (lines[i] != QStringLiteral(".TP") || i + 1 >= lines.size()) {
            continue;
        }
        const QString tag = MacroText(lines[++i]);
        QStringList description;
        while (i + 1 < lines.size() && !lines[i + 1].startsWith(u'.')) {
            description.append(lines[++i]);
        }
        options.insert(tag, description.join(u' '));
    }
    return options;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;
    int runs = 0;

    struct Finished {
        int exitStatus;
        QString output;
        QString error;
    };

    // A fresh home and a copy of the program in a folder of its own, so whatever it writes
    // stays in the scratch folder.
    QString PrepareRun(QProcess& process, const QString& platform) {
        const QString root = scratch.filePath(QString::number(++runs));
        QDir().mkpath(root + QStringLiteral("/bin"));
        QDir().mkpath(root + QStringLiteral("/home/runtime"));
        QFile::setPermissions(root + QStringLiteral("/home/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString program = root + QStringLiteral("/bin/zaprion");
        if (!QFile::copy(QStringLiteral(ZAPRION_PROGRAM), program)) {
            return {};
        }
        process.setProgram(program);
        process.setProcessEnvironment(ChildEnvironment(platform, root + QStringLiteral("/home")));
        return root;
    }

    Finished RunToEnd(const QStringList& arguments) {
        QProcess process;
        PrepareRun(process, QStringLiteral("xcb"));
        process.setArguments(arguments);
        process.start();
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            return {-2, {}, QString::fromLocal8Bit(process.readAllStandardError())};
        }
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

private slots:
    void initTestCase() { QVERIFY(scratch.isValid()); }

    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("output");  // the start of standard output; empty: nothing
        QTest::addColumn<QString>("error");   // the start of standard error; empty: nothing
        const QString usage = QStringLiteral("Usage: zaprion [options]\n");
        const QString version = QStringLiteral("Zaprion " ZAPRION_VERSION "\n");
        const QString xcb = QStringLiteral("xcb");

        QTest::newRow("no option starts the game") << QStringList{} << QStringLiteral("offscreen")
                                                   << kStartsGame << QString() << QString();
        QTest::newRow("Qt's -platform reaches Qt, which then needs no display")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << xcb
            << kStartsGame << QString() << QString();
        QTest::newRow("--help answers without a display")
            << QStringList{QStringLiteral("--help")} << xcb << 0 << usage << QString();
        QTest::newRow("-h is --help")
            << QStringList{QStringLiteral("-h")} << xcb << 0 << usage << QString();
        QTest::newRow("--version answers without a display")
            << QStringList{QStringLiteral("--version")} << xcb << 0 << version << QString();
        QTest::newRow("-v is --version")
            << QStringList{QStringLiteral("-v")} << xcb << 0 << version << QString();
        QTest::newRow("an unknown option is a usage error")
            << QStringList{QStringLiteral("--bogus")} << xcb << 2 << QString()
            << QStringLiteral("zaprion: Unknown option 'bogus'.\n") + usage;
        QTest::newRow("an unknown option beside --help is still an error")
            << QStringList{QStringLiteral("--help"), QStringLiteral("-x")} << xcb << 2 << QString()
            << QStringLiteral("zaprion: Unknown option 'x'.\n") + usage;
        QTest::newRow("an argument is a usage error")
            << QStringList{QStringLiteral("Alice")} << xcb << 2 << QString()
            << QStringLiteral("zaprion: Unexpected argument 'Alice'.\n") + usage;
        const QString noDisplay = QStringLiteral(
            "zaprion: no display was found: neither DISPLAY nor WAYLAND_DISPLAY is set.\n");
        QTest::newRow("no display for X: one line, not Qt's abort")
            << QStringList{} << xcb << 1 << QString() << noDisplay;
        QTest::newRow("no display for Wayland either")
            << QStringList{} << QStringLiteral("wayland") << 1 << QString() << noDisplay;
        QTest::newRow("-platform xcb needs a display as the variable does")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")}
            << QStringLiteral("offscreen") << 1 << QString() << noDisplay;
        QTest::newRow("a platform list with one that needs no display starts the game")
            << QStringList{} << QStringLiteral("xcb;offscreen") << kStartsGame << QString()
            << QString();
        QTest::newRow("a Qt option without its value is a usage error")
            << QStringList{QStringLiteral("-style")} << xcb << 2 << QString()
            << QStringLiteral("zaprion: Missing value after '-style'.\n") + usage;
    }

    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(int, exitStatus);
        QFETCH(QString, output);
        QFETCH(QString, error);

        QProcess process;
        const QString root = PrepareRun(process, platform);
        QVERIFY2(!root.isEmpty(), "the program could not be copied");
        process.setArguments(arguments);
        process.start();
        QVERIFY(process.waitForStarted());

        if (exitStatus == kStartsGame) {
            // The game has loaded its window once it has written its best-times file.
            for (int i = 0;
                 i < 600 && process.state() == QProcess::Running && !ContainsBestTimes(root); ++i) {
                QTest::qWait(50);
            }
            const bool running = process.state() == QProcess::Running;
            process.kill();
            process.waitForFinished();
            const QString stderrText = QString::fromLocal8Bit(process.readAllStandardError());
            QVERIFY2(running, qPrintable(QStringLiteral("the game ended: ") + stderrText));
            QVERIFY(ContainsBestTimes(root));
            QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()), QString());
            QVERIFY2(!stderrText.contains(QStringLiteral("Usage:")), qPrintable(stderrText));
            return;
        }

        QVERIFY2(process.waitForFinished(60000), "the program did not end");
        const QString stdoutText = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString stderrText = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(stderrText));
        QCOMPARE(process.exitCode(), exitStatus);
        QVERIFY2(stdoutText.startsWith(output), qPrintable(stdoutText));
        QVERIFY2(stderrText.startsWith(error), qPrintable(stderrText));
        if (output.isEmpty()) {
            QCOMPARE(stdoutText, QString());
        }
        if (error.isEmpty()) {
            QCOMPARE(stderrText, QString());
        }
        if (exitStatus == 1) {
            // A missing display is told in that one line and nothing more.
            QCOMPARE(stderrText, error);
        }
        QVERIFY2(!ContainsBestTimes(root), "an answer touched the best times");
    }

    // Both say what the options are; neither may name one the other lacks or describe it apart.
    void manPageAndHelpListTheSameOptions() {
        const Finished help = RunToEnd({QStringLiteral("--help")});
        QCOMPARE(help.exitStatus, 0);
        const QMap<QString, QString> fromHelp = OptionsOfHelp(help.output);
        QVERIFY2(fromHelp.contains(QStringLiteral("-h, --help")), qPrintable(help.output));

        QFile page(QStringLiteral(ZAPRION_MAN_PAGE));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QCOMPARE(OptionsOfManPage(QString::fromUtf8(page.readAll())), fromHelp);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
