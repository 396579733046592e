// SPDX-License-Identifier: MIT
// The history as CSV: fields quoted where RFC 4180 wants it, the exact bytes of a few games,
// and the export onto every kind of target: what stood there is kept unless the new file is
// whole, and what is not a regular file is refused.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "core/history/HistoryCsv.h"

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

std::vector<GameRecord> ManyGames(int count) {
    std::vector<GameRecord> games;
    for (int i = 0; i < count; ++i) {
        games.push_back(GameRecord::Stop(static_cast<Ticks>(i % 500), PressInput::Mouse,
                                         PressTiming::EventStamp, 0, 1717236000000 + i));
    }
    return games;
}

// A file system of 64 KiB already nearly full, mounted for the test's life; root only.
class FullDisk {
public:
    explicit FullDisk(const QString& where) : where_(where) {
        mounted_ =
            mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk() {
        if (mounted_) {
            umount2(QFile::encodeName(where_).constData(), MNT_DETACH);
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    QString where_;
    bool mounted_ = false;
};

}  // namespace

class TestHistoryCsv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A write past the file-size limit then fails with EFBIG instead of ending the test.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void csvField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain, unquoted") << "stop" << QByteArray("stop");
        QTest::newRow("empty stays empty") << "" << QByteArray("");
        QTest::newRow("a comma is quoted") << "a,b" << QByteArray("\"a,b\"");
        QTest::newRow("quotes are doubled inside quotes")
            << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("CR is quoted") << "a\rb" << QByteArray("\"a\rb\"");
        QTest::newRow("LF is quoted") << "a\nb" << QByteArray("\"a\nb\"");
        QTest::newRow("spaces are kept, unquoted") << " a " << QByteArray(" a ");
        QTest::newRow("UTF-8 bytes") << QString::fromUtf16(u"Zo\u00EB") << QByteArray("Zo\xC3\xAB");
    }
    void csvField() {
        QFETCH(QString, text);
        QTEST(CsvField(text), "field");
    }

    void csvOfGamesIsExact() {
        std::vector<GameRecord> games = {
            GameRecord::Stop(21, PressInput::Mouse, PressTiming::EventStamp, 1, 1717236000123),
            GameRecord::Foul(PressInput::Space, PressTiming::Arrival, 1717236005000),
            GameRecord::Stop(6001, PressInput::Enter, PressTiming::Arrival, 0, 0),
            GameRecord::Stop(30, PressInput::Mouse, PressTiming::EventStamp, 2, 1717236009000),
        };
        games[1].onset = OnsetSource::Drawn;
        games[3].onset = OnsetSource::Presented;
        games[0].reactionUs = 213456;
        games[3].reactionUs = 300000;
        for (const auto& [game, offset] :
             {std::pair(0, 7200), std::pair(1, 7200), std::pair(2, 0), std::pair(3, -4 * 3600)}) {
            games[game].utcOffsetS = offset;
        }
        // Today's columns stay as they were; the measured reaction and the local time follow.
        QCOMPARE(GamesCsv(games),
                 QByteArray("finished_utc,outcome,ticks,time,input,timing,onset,place,"
                            "reaction_us,finished_local\r\n"
                            "2024-06-01T10:00:00.123Z,stop,21,0:00.21,mouse,event_stamp,flushed,1,"
                            "213456,2024-06-01 12:00:00\r\n"
                            "2024-06-01T10:00:05.000Z,foul,,,space,arrival,drawn,0,,"
                            "2024-06-01 12:00:05\r\n"
                            "1970-01-01T00:00:00.000Z,stop,6001,1:00.01,enter,arrival,flushed,0,,"
                            "1970-01-01 00:00:00\r\n"
                            "2024-06-01T10:00:09.000Z,stop,30,0:00.30,mouse,event_stamp,presented,"
                            "2,300000,2024-06-01 06:00:09\r\n"));
        QCOMPARE(GamesCsv({}), QByteArray("finished_utc,outcome,ticks,time,input,timing,onset,"
                                          "place,reaction_us,finished_local\r\n"));
    }

    void exportTargets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("games");
        // Empty: written. Else words of the reason given.
        QTest::addColumn<QString>("refused");
        QTest::newRow("a new file") << "new" << 4 << "";
        QTest::newRow("an existing file is replaced whole") << "old" << 4 << "";
        QTest::newRow("a full disk, a small export: the old file kept")
            << "full" << 4 << "No space left on device";
        QTest::newRow("a full disk, a large export: the old file kept")
            << "full" << 5000 << "No space left on device";
        QTest::newRow("a file-size limit: the old file kept")
            << "limit" << 5000 << "File too large";
        QTest::newRow("a FIFO is left a FIFO") << "fifo" << 4 << "FIFO";
        QTest::newRow("a device node is left a device") << "device" << 4 << "device";
        QTest::newRow("a folder") << "folder" << 4 << "directory";
    }
    void exportTargets() {
        QFETCH(QString, target);
        QFETCH(int, games);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath("disk");
        QVERIFY(QDir(dir.path()).mkdir("disk"));
        std::optional<FullDisk> disk;
        if (target == QLatin1String("full") || target == QLatin1String("device")) {
            if (geteuid() != 0) {
                QSKIP("needs root: a small tmpfs or a device node");
            }
        }
        const QString path = mountPoint + QStringLiteral("/games.csv");
        const QByteArray old = "finished_utc,outcome\r\nan earlier export\r\n";
        if (target == QLatin1String("full")) {
            disk.emplace(mountPoint);
            if (!disk->mounted()) {
                QSKIP("no tmpfs can be mounted here; the file-size limit row stands in");
            }
            WriteBytes(path, old);
            // Fill what is left, so nothing more fits.
            QFile filler(mountPoint + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (filler.write(QByteArray(1024, 'x')) > 0) {
            }
        } else if (target == QLatin1String("old") || target == QLatin1String("limit")) {
            WriteBytes(path, old);
        } else if (target == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (target == QLatin1String("device")) {
            // A copy of /dev/full.
            if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
                QSKIP("no device node can be made here");
            }
        } else if (target == QLatin1String("folder")) {
            QVERIFY(QDir(mountPoint).mkdir("games.csv"));
        }

        std::optional<FileSizeLimit> limit;
        if (target == QLatin1String("limit")) {
            limit.emplace(16 * 1024);
        }
        const Result<void> exported = ExportGamesCsv(path, ManyGames(games));
        limit.reset();
        QStringList left =
            QDir(mountPoint)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeAll("filler");
        // No temporary copy is left beside it.
        QCOMPARE(left, QStringList{"games.csv"});
        struct stat st {};
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &st), 0);
        if (refused.isEmpty()) {
            QVERIFY2(exported, exported.Reason().c_str());
            QCOMPARE(ReadBytes(path), GamesCsv(ManyGames(games)));
            return;
        }
        QVERIFY(!exported);
        QCOMPARE(exported.Error().file, path);
        QVERIFY2(QString::fromStdString(exported.Reason()).contains(refused),
                 exported.Reason().c_str());
        if (target == QLatin1String("full") || target == QLatin1String("limit")) {
            QCOMPARE(exported.Error().step, Failure::Step::Write);
            QCOMPARE(ReadBytes(path), old);
            return;
        }
        QCOMPARE(exported.Error().step, Failure::Step::CheckKind);
        if (target == QLatin1String("fifo")) {
            QVERIFY(S_ISFIFO(st.st_mode));
        } else if (target == QLatin1String("device")) {
            QVERIFY(S_ISCHR(st.st_mode));
        } else {
            QVERIFY(S_ISDIR(st.st_mode));
        }
    }
};

QTEST_GUILESS_MAIN(TestHistoryCsv)
#include "tst_historycsv.moc"
