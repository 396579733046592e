// SPDX-License-Identifier: MIT
// A program killed while it saves must leave HiTable.dat whole: the table it had before or
// the one it was writing, and nothing beside it that the next start could trip on.
// A helper process saves tables in a tight loop and is killed with SIGKILL at random moments.
// Seeded: ZAPRION_KILL_SEED replays a run, ZAPRION_KILLS sets the number of kills.
#include <QtTest>

#include <chrono>
#include <optional>
#include <random>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "SaveSequence.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

QByteArray Encoded(const BestTimesTable& table) {
    return QByteArray::fromStdString(EncodeTable(table));
}

std::uint64_t SeedFromEnvironment(const char* name) {
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? seed : std::random_device{}();
}

// The saver child, its report pipe and the last table it announced.
class Saver {
public:
    Saver(const QString& folder, std::int64_t first) {
        int fds[2];
        QVERIFY(pipe2(fds, O_CLOEXEC) == 0);
        readEnd_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const QByteArray program = HISAVER_PATH;
        const QByteArray folderArg = QFile::encodeName(folder);
        const QByteArray firstArg = QByteArray::number(qlonglong(first));
        char* argv[] = {const_cast<char*>(program.constData()),
                        const_cast<char*>(folderArg.constData()),
                        const_cast<char*>(firstArg.constData()), nullptr};
        const int spawned =
            posix_spawn(&pid_, program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        QVERIFY2(spawned == 0, strerror(spawned));
    }
    ~Saver() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(readEnd_);
    }

    // Reads reports until the deadline (or until the first report, if asked).
    void ReadUntil(Clock::time_point deadline, bool stopAtFirst) {
        while (!(stopAtFirst && last_) && Clock::now() < deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd{readEnd_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count()) + 1) > 0 && !Drain(false)) {
                return;
            }
        }
    }

    // SIGKILL, then every report the child made before it died. True if SIGKILL ended it.
    bool KillAndCollect() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        Drain(true);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    std::optional<std::int64_t> Last() const { return last_; }

private:
    // False at the end of the pipe.
    bool Drain(bool toEnd) {
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(readEnd_, chunk, sizeof chunk);
            if (n <= 0) {
                return false;
            }
            pending_.append(chunk, n);
            while (pending_.size() >= qsizetype(sizeof(std::int64_t))) {
                std::int64_t k = 0;
                memcpy(&k, pending_.constData(), sizeof k);
                last_ = k;
                pending_.remove(0, sizeof k);
            }
            if (!toEnd) {
                return true;
            }
        }
    }

    pid_t pid_ = -1;
    int readEnd_ = -1;
    QByteArray pending_;
    std::optional<std::int64_t> last_;
};

}  // namespace

class TestKillSave : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesTheOldOrTheNewTable();
};

void TestKillSave::killedSaveLeavesTheOldOrTheNewTable() {
    const std::uint64_t seed = SeedFromEnvironment("ZAPRION_KILL_SEED");
    bool ok = false;
    int kills = qEnvironmentVariableIntValue("ZAPRION_KILLS", &ok);
    if (!ok) {
        kills = 250;
    }
    qInfo("seed %llu (replay with ZAPRION_KILL_SEED=%llu), %d kills", qulonglong(seed),
          qulonglong(seed), kills);
    std::mt19937_64 random(seed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString prog = dir.filePath("prog");
    QVERIFY(QDir().mkpath(prog));
    const QString path = prog + "/HiTable.dat";
    const QString elsewhere = dir.filePath("elsewhere.dat");

    // What the file holds between rounds: nothing yet, then one table of the sequence or the
    // defaults a start writes.
    std::optional<BestTimesTable> onDisk;
    std::int64_t next = 1;
    int oldTables = 0;
    int leftoversRemoved = 0;
    int reportedDone = 0;
    int newTables = 0;
    for (int round = 0; round < kills; ++round) {
        // Now and then the file is a link to a file elsewhere, which a save must replace.
        const bool overLink = onDisk && random() % 5 == 0;
        QByteArray linkedBytes;
        if (overLink) {
            linkedBytes = Encoded(*onDisk);
            QVERIFY(QFile::remove(path));
            QFile::remove(elsewhere);
            QFile target(elsewhere);
            QVERIFY(target.open(QIODevice::WriteOnly) &&
                    target.write(linkedBytes) == linkedBytes.size());
            target.close();
            QVERIFY(QFile::link(elsewhere, path));
        }

        Saver saver(prog, next);
        // Most kills land inside the save loop at a random moment; some during start-up.
        const bool duringStartUp = random() % 10 == 0;
        const auto spawned = Clock::now();
        if (!duringStartUp) {
            saver.ReadUntil(spawned + std::chrono::seconds(30), true);
            QVERIFY2(saver.Last().has_value(), "the saver never reported a save");
        }
        const auto delay = std::chrono::microseconds(random() % (duringStartUp ? 20000 : 4000));
        saver.ReadUntil(Clock::now() + delay, false);
        QVERIFY2(saver.KillAndCollect(), "the saver ended by itself: a save failed");

        // The table being written when the kill came, and the one before it; once the saver
        // has reported a save as done, only that table will do.
        std::optional<BestTimesTable> before = onDisk;
        std::optional<BestTimesTable> being;
        if (const auto report = saver.Last()) {
            const std::int64_t last = *report / 2;
            being = SequenceTable(last);
            if (*report % 2 == 1) {
                before = being;
                ++reportedDone;
            } else if (last > next) {
                before = SequenceTable(last - 1);
            }
            next = last + 1;
        }

        const QFileInfo info(path);
        QStringList listing = Listing(prog);
        // A kill after the new file is written and before it is renamed over the old one
        // leaves that hidden copy, and a kill while locked leaves the lock: the next start
        // removes the copy and takes the lock over.
        static const QRegularExpression temporary(QStringLiteral(
            "^(\\.HiTable\\.dat\\.zaprion-tmp-[A-Za-z0-9]{6}|HiTable\\.dat\\.lock)$"));
        const QStringList leftovers = listing.filter(temporary);
        leftoversRemoved += leftovers.size();
        for (const QString& name : leftovers) {
            listing.removeOne(name);
        }
        QVERIFY2(listing == QStringList{"HiTable.dat"} || (!onDisk && listing.isEmpty()),
                 qPrintable(QString("round %1: %2").arg(round).arg(Listing(prog).join(", "))));
        if (overLink) {
            // Whatever happened, the file the link pointed at is as it was.
            QCOMPARE(ReadBytes(elsewhere), linkedBytes);
        }

        std::optional<BestTimesTable> found;
        if (info.exists()) {
            const QByteArray bytes = ReadBytes(path);
            if (before && bytes == Encoded(*before)) {
                found = before;
            } else if (being && bytes == Encoded(*being)) {
                found = being;
            } else {
                QFAIL(qPrintable(QString("round %1: HiTable.dat (%2 bytes) holds neither the table "
                                         "before nor the one being saved")
                                     .arg(round)
                                     .arg(bytes.size())));
            }
            ++(found == being ? newTables : oldTables);
        } else {
            QVERIFY2(!onDisk, "the file went away");
        }

        // The next start reads it without complaint, and its next save leaves one plain file.
        BestTimesTable table;
        QStringList told;
        BestTimesFile file(
            table,
            [&told](const BestTimesReport& report) {
                if (report.kind != BestTimesReport::Kind::Saved) {
                    told << QString::fromStdString(report.failure.reason);
                }
            },
            prog);
        file.LoadTimes();
        QVERIFY2(told.isEmpty(), qPrintable(told.join("\n")));
        BestTimesTable expected;
        if (found) {
            expected = *found;
        } else {
            expected.ResetTimes();
        }
        QVERIFY(table == expected);
        QVERIFY2(file.SaveTimes(), qPrintable(told.join("\n")));
        QCOMPARE(Listing(prog), QStringList{"HiTable.dat"});
        QVERIFY(!QFileInfo(path).isSymLink());
        onDisk = expected;
    }
    qInfo(
        "%d kills survived: %d left the new table (%d of them after the save was reported "
        "done), %d the one before; %d left a temporary copy that the next start removed; "
        "%lld tables announced",
        kills, newTables, reportedDone, oldTables, leftoversRemoved, qlonglong(next - 1));
}

QTEST_GUILESS_MAIN(TestKillSave)
#include "tst_killsave.moc"
