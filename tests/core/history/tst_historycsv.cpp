// SPDX-License-Identifier: MIT
// The history as CSV: fields quoted where RFC 4180 wants it, the exact bytes of a few games,
// and the export onto every kind of target: what stood there is kept unless the new file is
// whole, and what is not a regular file is refused. An export cancelled or killed halfway
// leaves nothing a player sees.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "core/history/HistoryCsv.h"
#include "core/history/HistoryStore.h"
#include "core/shared/WholeFileWriter.h"

namespace {

// The check macros return only from this helper, so a failed write is recorded as a failure while
// the calling test goes on to its next line.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The list depends on nothing but the count, so a test can export one call's list and build the
// expected bytes from another's. Ticks run from 0 to 499 and start over, so the game at index 500
// has 0 again; finish times are one millisecond apart and never repeat.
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
    // The folder must exist already, as a mount point has to. A refused mount does not fail here:
    // the caller must ask mounted() and skip, or it would fill the real disk.
    explicit FullDisk(const QString& where) : where_(where) {
        mounted_ =
            mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // MNT_DETACH takes the file system out of the tree even while a file on it is open, so an
    // early return from a test cannot leave it mounted.
    ~FullDisk() {
        if (mounted_) {
            umount2(QFile::encodeName(where_).constData(), MNT_DETACH);
        }
    }
    // A copy would unmount the same folder a second time.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    QString where_;
    bool mounted_ = false;
};

}  // namespace

// QTest runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows; initTestCase runs once before them all.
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
        // The eight characters of the text become twelve: one more for each of the two inner
        // quotes, and the pair around the whole.
        QTest::newRow("quotes are doubled inside quotes")
            << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("CR is quoted") << "a\rb" << QByteArray("\"a\rb\"");
        QTest::newRow("LF is quoted") << "a\nb" << QByteArray("\"a\nb\"");
        QTest::newRow("spaces are kept, unquoted") << " a " << QByteArray(" a ");
        // One character outside ASCII gives two bytes, C3 AB, and is no reason for quotes.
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
        // Only games 1 and 3 get an onset here; the other two keep what Stop gave them, which the
        // expected rows show as "flushed".
        games[1].onset = OnsetSource::Drawn;
        games[3].onset = OnsetSource::Presented;
        // Games 1 and 2 get no reaction, so their rows have nothing between the last two commas,
        // rather than a 0.
        games[0].reactionUs = 213456;
        games[3].reactionUs = 300000;
        for (const auto& [game, offset] :
             {std::pair(0, 7200), std::pair(1, 7200), std::pair(2, 0), std::pair(3, -4 * 3600)}) {
            // The offset moves only the last column: 10:00:00.123 UTC with 7200 s reads 12:00:00,
            // and 10:00:09 with -14400 s reads 06:00:09. The local time drops the milliseconds
            // that the UTC column keeps.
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
        // No games still make a valid file: the header with its line end, and nothing more.
        QCOMPARE(GamesCsv({}), QByteArray("finished_utc,outcome,ticks,time,input,timing,onset,"
                                          "place,reaction_us,finished_local\r\n"));
    }

    void exportTargets_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("games");
        // Empty: written. Else words of the system's reason, or "CheckKind": refused for what
        // it found there.
        QTest::addColumn<QString>("refused");
        QTest::newRow("a new file") << "new" << 4 << "";
        QTest::newRow("an existing file is replaced whole") << "old" << 4 << "";
        QTest::newRow("a full disk, a small export: the old file kept")
            << "full" << 4 << "No space left on device";
        QTest::newRow("a full disk, a large export: the old file kept")
            << "full" << 5000 << "No space left on device";
        // Each row starts with a UTC time of 24 characters, so 5000 rows take over 120,000 bytes,
        // far past the 16,384 the test allows.
        QTest::newRow("a file-size limit: the old file kept")
            << "limit" << 5000 << "File too large";
        QTest::newRow("a FIFO is left a FIFO") << "fifo" << 4 << "CheckKind";
        QTest::newRow("a device node is left a device") << "device" << 4 << "CheckKind";
        QTest::newRow("a folder") << "folder" << 4 << "CheckKind";
    }
    // Each row prepares its target inside a folder of its own, exports onto it once, then checks
    // three things: what the folder lists, what the result says, and what now stands at the name.
    void exportTargets() {
        QFETCH(QString, target);
        QFETCH(int, games);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString mountPoint = dir.filePath("disk");
        QVERIFY(QDir(dir.path()).mkdir("disk"));
        // Declared after the temporary folder and so destroyed before it: the disk is unmounted by
        // the time the folder is removed.
        std::optional<FullDisk> disk;
        if (target == QLatin1String("full") || target == QLatin1String("device")) {
            if (geteuid() != 0) {
                QSKIP("needs root: a small tmpfs or a device node");
            }
        }
        const QString path = mountPoint + QStringLiteral("/games.csv");
        const QByteArray old = "finished_utc,outcome\r\nan earlier export\r\n";
        if (target == QLatin1String("full")) {
            // The mount comes before the old file is written; a file written first would be hidden
            // underneath it.
            disk.emplace(mountPoint);
            if (!disk->mounted()) {
                QSKIP("no tmpfs can be mounted here; the file-size limit row stands in");
            }
            WriteBytes(path, old);
            // Fill what is left, so nothing more fits.
            QFile filler(mountPoint + QStringLiteral("/filler"));
            // Unbuffered, so that each write reaches the disk and the loop sees the failure that
            // ends it. The old file is already there and keeps its space.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (filler.write(QByteArray(1024, 'x')) > 0) {
            }
        } else if (target == QLatin1String("old") || target == QLatin1String("limit")) {
            WriteBytes(path, old);
        } else if (target == QLatin1String("fifo")) {
            // Opening a FIFO for writing normally blocks until a reader comes, and there is none
            // here, so an export that opened before checking the kind could hang.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (target == QLatin1String("device")) {
            // A copy of /dev/full.
            if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
                QSKIP("no device node can be made here");
            }
        } else if (target == QLatin1String("folder")) {
            QVERIFY(QDir(mountPoint).mkdir("games.csv"));
        }

        // Set only now, so that preparing the old file is not subject to the limit.
        std::optional<FileSizeLimit> limit;
        if (target == QLatin1String("limit")) {
            limit.emplace(16 * 1024);
        }
        const Result<void> exported = ExportGamesCsv(path, ManyGames(games));
        // Lifted before the checks, so that the limit covers the export alone and not what the
        // test itself writes afterwards.
        limit.reset();
        // Hidden is needed to see leftovers whose names start with a dot, and System to see FIFOs
        // and device nodes, which QDir otherwise leaves out.
        QStringList left =
            QDir(mountPoint)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.removeAll("filler");
        // No temporary copy is left beside it.
        QCOMPARE(left, QStringList{"games.csv"});
        struct stat st {};
        // lstat reads the entry itself without following a link, so the mode tells whether the
        // original FIFO, device or folder still stands there.
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &st), 0);
        if (refused.isEmpty()) {
            QVERIFY2(exported, exported.Reason().c_str());
            QCOMPARE(ReadBytes(path), GamesCsv(ManyGames(games)));
            return;
        }
        QVERIFY(!exported);
        // The error names the file the player chose, not a temporary one.
        QCOMPARE(exported.Error().file, path);
        if (target == QLatin1String("full") || target == QLatin1String("limit")) {
            QCOMPARE(exported.Error().step, Failure::Step::Write);
            // A full disk and a file-size limit share one cause; only the system's words in the
            // reason tell them apart.
            QCOMPARE(exported.Error().cause, Failure::Cause::DiskFull);
            QVERIFY2(QString::fromStdString(exported.Reason()).contains(refused),
                     exported.Reason().c_str());
            QCOMPARE(ReadBytes(path), old);
            return;
        }
        QCOMPARE(exported.Error().step, Failure::Step::CheckKind);
        if (target == QLatin1String("fifo")) {
            QCOMPARE(exported.Error().found, FileKind::Fifo);
            QVERIFY(S_ISFIFO(st.st_mode));
        } else if (target == QLatin1String("device")) {
            // Writes to this device fail for lack of space, so a refusal at CheckKind rather than
            // Write shows that it was turned away for its kind.
            QCOMPARE(exported.Error().found, FileKind::Device);
            QVERIFY(S_ISCHR(st.st_mode));
        } else {
            QCOMPARE(exported.Error().found, FileKind::Directory);
            QVERIFY(S_ISDIR(st.st_mode));
        }
    }

    // The rows come from the store one at a time, yet the bytes are those of the whole list.
    void exportFromTheStoreIsTheSameBytes() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY(store.Append(ManyGames(10000)));
        const QString path = dir.filePath("games.csv");
        std::atomic<bool> cancel{false};
        // Starting at -1 shows that the callback ran at all; the last report must count every row,
        // 10000 of 10000.
        qint64 lastDone = -1;
        qint64 lastTotal = -1;
        const Result<ExportEnd> exported =
            ExportHistoryCsv(store, path, cancel, [&](qint64 done, qint64 total) {
                lastDone = done;
                lastTotal = total;
            });
        QVERIFY2(exported, exported.Reason().c_str());
        QCOMPARE(*exported, ExportEnd::Written);
        QCOMPARE(ReadBytes(path), GamesCsv(ManyGames(10000)));
        QCOMPARE(lastDone, 10000);
        QCOMPARE(lastTotal, 10000);
    }

    void aCancelledExportLeavesTheOldFileAndNothingElse() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY(store.Append(ManyGames(10000)));
        // A folder of its own keeps the store's database out of the listing below.
        QVERIFY(QDir(dir.path()).mkdir("out"));
        const QString path = dir.filePath("out/games.csv");
        WriteBytes(path, "an earlier export");
        std::atomic<bool> cancel{false};
        const Result<ExportEnd> exported =
            ExportHistoryCsv(store, path, cancel, [&](qint64 done, qint64) {
                // The flag is raised from inside the export, once rows are done, so the cancel
                // falls in the middle of the work and not before it.
                if (done > 0) {
                    cancel = true;
                }
            });
        // A cancel is not an error: the result holds a value, and that value says Cancelled.
        QVERIFY2(exported, exported.Reason().c_str());
        QCOMPARE(*exported, ExportEnd::Cancelled);
        QCOMPARE(Listing(dir.filePath("out")), QStringList{"games.csv"});
        QCOMPARE(ReadBytes(path), QByteArray("an earlier export"));
    }

    // Killed halfway, with rows already written: no file of its own is there to see, and what
    // stood at the name is untouched.
    void aKilledExportLeavesNothingBehind() {
        QTemporaryDir dir;
        {
            // The inner scope closes the store before the other process opens the same history.
            HistoryStore store(dir.path());
            QVERIFY(store.Append(ManyGames(20000)));
        }
        QVERIFY(QDir(dir.path()).mkdir("out"));
        const QString path = dir.filePath("out/games.csv");
        WriteBytes(path, "an earlier export");
        QProcess exporter;
        exporter.start(QStringLiteral(HISTORYEXPORTER_PATH), {dir.path(), path});
        QVERIFY(exporter.waitForStarted());
        QByteArray said;
        // Output may arrive in pieces, so it is gathered until the word is whole. The loop also
        // ends when ten seconds pass without output or the process exits, and the check after it
        // then fails.
        while (!said.contains("writing") && exporter.waitForReadyRead(10000)) {
            said += exporter.readAllStandardOutput();
        }
        QVERIFY2(said.contains("writing"), exporter.readAllStandardError().constData());
        // The exporter sleeps inside its progress callback after saying "writing", so the signal
        // finds it mid-export; SIGKILL cannot be caught, so no cleanup of its own can run.
        QCOMPARE(::kill(static_cast<pid_t>(exporter.processId()), SIGKILL), 0);
        // Once the process has ended, the system has closed its files, so the listing shows what
        // really stays behind.
        QVERIFY(exporter.waitForFinished());
        QCOMPARE(Listing(dir.filePath("out")), QStringList{"games.csv"});
        QCOMPARE(ReadBytes(path), QByteArray("an earlier export"));
    }

    // Where a killed export did leave a named file (no unnamed files on that file system, or
    // killed between naming and renaming), the next export removes it: only names of its own
    // making, and never one another export still writes.
    void theNextExportRemovesOnlyDeadExportsLeftovers() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY(store.Append(ManyGames(4)));
        const QString prefix = QStringLiteral(".games.csv") + QLatin1String(kExportInfix);
        const QString dead = prefix + QStringLiteral("Ab12Cd");
        const QString live = prefix + QStringLiteral("Xy34Zw");
        // The first three each differ from the removable name: another infix, four characters at
        // the end instead of six, or no leading dot and an added suffix. The last has the same
        // form as the dead one and is spared only because it is locked.
        const QStringList kept{".games.csv.zaprion-tmp-Ab12Cd", prefix + QStringLiteral("mine"),
                               "games.csv.zaprion-export-Ab12Cd.bak", live};
        for (const QString& name : kept + QStringList{dead}) {
            WriteBytes(dir.filePath(name), "x");
        }
        // An flock belongs to the open file and not to the process, so the export finds this one
        // taken although it runs in the same process. The descriptor must stay open until the
        // export returns.
        const int held =
            ::open(QFile::encodeName(dir.filePath(live)).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        std::atomic<bool> cancel{false};
        const Result<ExportEnd> exported =
            ExportHistoryCsv(store, dir.filePath("games.csv"), cancel, {});
        ::close(held);
        QVERIFY2(exported, exported.Reason().c_str());
        QStringList left;
        for (const QString& name : Listing(dir.path())) {
            // The store lives in the same folder; matching by prefix also drops files SQLite may
            // keep beside the database under a longer name.
            if (!name.startsWith(QLatin1String(kHistoryFileName))) {
                left << name;
            }
        }
        left.sort();
        // The dead name is absent from this list, so the comparison fails if it survives as well
        // as if one of the kept names is gone.
        QStringList expected = kept + QStringList{"games.csv"};
        expected.sort();
        QCOMPARE(left, expected);
    }
};

// No window system is needed, but the main it makes still creates the QCoreApplication that
// running a QProcess relies on.
QTEST_GUILESS_MAIN(TestHistoryCsv)
#include "tst_historycsv.moc"
