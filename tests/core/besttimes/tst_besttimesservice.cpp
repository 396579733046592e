// SPDX-License-Identifier: MIT
// The best-times service on a real disk: the caller's thread never waits on the file, and new
// times that cannot be saved are kept beside it, told at the end, and saved at the next start.
#include <QElapsedTimer>
#include <QLockFile>
#include <QtTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesService.h"

namespace {

// Another copy of the game: a process that holds the best-times lock until ended, or for
// `holdMs`. Returns once the lock is held.
pid_t HoldLock(const QString& path, int holdMs) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(path + ".lock");
        const char byte = lock.tryLock(0) ? 1 : 0;
        [[maybe_unused]] const ssize_t written = write(ready[1], &byte, 1);
        usleep(static_cast<useconds_t>(holdMs) * 1000);
        _exit(0);
    }
    char byte = 0;
    const bool held = read(ready[0], &byte, 1) == 1 && byte == 1;
    close(ready[0]);
    close(ready[1]);
    return held ? child : -1;
}

void EndChild(pid_t child) {
    kill(child, SIGKILL);
    kill(child, SIGCONT);
    waitpid(child, nullptr, 0);
}

}  // namespace

class TestBestTimesService : public QObject {
    Q_OBJECT

private slots:
    void theCallersThreadNeverWaitsForAnotherCopysLock();
    void timesThatCannotBeSavedAreNeverLostQuietly_data();
    void timesThatCannotBeSavedAreNeverLostQuietly();
};

// The regression behind it: a save waited for the lock, and fsynced, on the windows' thread.
void TestBestTimesService::theCallersThreadNeverWaitsForAnotherCopysLock() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList told;
    BestTimesService times(
        [&told](const BestTimesReport& r) {
            if (r.kind != BestTimesReport::Kind::Saved) {
                told << r.failure.file;
            }
        },
        dir.path());
    times.Load();
    QTRY_VERIFY(QFileInfo::exists(times.Path()));

    constexpr int kHoldMs = 1500;
    const pid_t other = HoldLock(times.Path(), kHoldMs);
    QVERIFY(other > 0);
    std::optional<StoredEntry> stored;
    QElapsedTimer clock;
    clock.start();
    times.StoreEntry("Held", 40, [&stored](const StoredEntry& s) { stored = s; });
    // The table the windows read has the entry at once.
    QCOMPARE(times.Table().names[1], std::string("Held"));
    // The event loop keeps running meanwhile: the longest gap between a 10 ms timer's firings.
    qint64 last = clock.elapsed();
    qint64 longestGap = last;
    QTimer beat;
    connect(&beat, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    beat.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(stored.has_value(), 10000);
    const qint64 answeredAfter = clock.elapsed();
    waitpid(other, nullptr, 0);
    qInfo("answered after %lld ms; the longest the event loop waited: %lld ms", answeredAfter,
          longestGap);
    // No timed goal on a shared machine: only that it was not held for the lock's time.
    QVERIFY2(longestGap < kHoldMs, qPrintable(QString::number(longestGap)));
    QVERIFY(stored->saved);
    QCOMPARE(stored->place, 1);
    QVERIFY(told.isEmpty());
    const auto saved = DecodeTable(ReadBytes(times.Path()).toStdString());
    QVERIFY(saved.HasValue());
    QCOMPARE(saved->names[0], std::string("Held"));
}

enum Fault { LockHeldByAStoppedCopy, FolderCannotBeMade };

void TestBestTimesService::timesThatCannotBeSavedAreNeverLostQuietly_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("another copy stopped holding the lock: kept beside the file")
        << int(LockHeldByAStoppedCopy);
    QTest::newRow("no folder can be made: kept in memory, then on standard error")
        << int(FolderCannotBeMade);
}

void TestBestTimesService::timesThatCannotBeSavedAreNeverLostQuietly() {
    QFETCH(int, fault);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    pid_t other = -1;
    if (fault == LockHeldByAStoppedCopy) {
        // A table there already, so that the start needs no lock. The whole run stays within
        // the ten seconds after which a lock is taken for a hung copy's.
        BestTimesTable defaults;
        defaults.ResetTimes();
        QFile file(dir.filePath("HiTable.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(EncodeTable(defaults)));
        file.close();
        other = HoldLock(dir.filePath("HiTable.dat"), 600'000);
        QVERIFY(other > 0);
        QCOMPARE(kill(other, SIGSTOP), 0);
    } else {
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        folder = dir.filePath("plain/data");
    }
    QStringList failures;
    QString keptIn;
    {
        BestTimesService times(
            [&](const BestTimesReport& r) {
                if (r.kind == BestTimesReport::Kind::Failed) {
                    failures << r.failure.file;
                    keptIn = r.keptIn;
                }
            },
            folder);
        times.Load();
        int answers = 0;
        times.StoreEntry("First", 30, [&answers](const StoredEntry&) { ++answers; });
        times.StoreEntry("Second", 20, [&answers](const StoredEntry&) { ++answers; });
        QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 20000);
        QVERIFY(!failures.isEmpty());
        // Still shown while the program runs.
        QCOMPARE(times.Table().names[1], std::string("Second"));
        QCOMPARE(times.Table().names[2], std::string("First"));
        times.Finish();
        const BestTimesFile::Unsaved unsaved = times.UnsavedTimes();
        const std::vector<PendingTime> both{{"First", 30}, {"Second", 20}};
        if (fault == LockHeldByAStoppedCopy) {
            QCOMPARE(keptIn, times.Path() + ".pending");
            QVERIFY(unsaved.keptBeside == both);
            QVERIFY(unsaved.inMemory.empty());
        } else {
            QVERIFY(keptIn.isEmpty());
            QVERIFY(unsaved.inMemory == both);
        }
        QCOMPARE(unsaved.failure.step, fault == LockHeldByAStoppedCopy
                                           ? Failure::Step::WaitForLock
                                           : Failure::Step::CreateFolder);
    }
    if (fault == FolderCannotBeMade) {
        return;
    }
    // The stopped copy is gone; the next start saves what waited.
    EndChild(other);
    BestTimesTable table;
    BestTimesFile next(table, {}, folder);
    next.LoadTimes();
    QCOMPARE(table.names[1], std::string("Second"));
    QCOMPARE(table.names[2], std::string("First"));
    const auto saved = DecodeTable(ReadBytes(next.Path()).toStdString());
    QVERIFY(saved.HasValue());
    QCOMPARE(saved->names[0], std::string("Second"));
    QCOMPARE(saved->names[1], std::string("First"));
    QCOMPARE(saved->names[2], std::string(kDefaultName));
    QVERIFY(!QFileInfo::exists(next.PendingPath()));
}

QTEST_GUILESS_MAIN(TestBestTimesService)
#include "tst_besttimesservice.moc"
