// SPDX-License-Identifier: MIT
// The one way the program keeps a file: lock, whole-file write, keeping a damaged file aside
// and retrying, on a real disk in temporary folders.
#include <QtTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "core/shared/FileSafety.h"

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Something other than a regular file at a name.
enum Kind { Fifo, Directory, LinkToFile, DanglingLink };

void Make(Kind kind, const QString& path, const QString& elsewhere) {
    switch (kind) {
        case Fifo:
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Directory:
            QVERIFY(QDir().mkdir(path));
            break;
        case LinkToFile:
            WriteBytes(elsewhere, "elsewhere");
            QVERIFY(QFile::link(elsewhere, path));
            break;
        case DanglingLink:
            QVERIFY(QFile::link(elsewhere, path));
            break;
    }
}

// Fails the test rather than letting a call that blocks hang it until ctest gives up.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds) { alarm(seconds); }
    ~HangGuard() { alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace

class TestFileSafety : public QObject {
    Q_OBJECT

private slots:
    void init();

    void lockWaitsForItsHolder_data();
    void lockWaitsForItsHolder();
    void lockThatIsNotARegularFileFailsAtOnce_data();
    void lockThatIsNotARegularFileFailsAtOnce();
    void readRefusesWhatIsNotARegularFile_data();
    void readRefusesWhatIsNotARegularFile();
    void writeReplacesTheWholeFileOrNothing_data();
    void writeReplacesTheWholeFileOrNothing();
    void writeKeepsTheOldFileWhenTheDiskIsFull();
    void leftoversOfAKilledWriteAreTheOnlyOnesRemoved();
    void appendedLinesStartOnTheirOwnLine_data();
    void appendedLinesStartOnTheirOwnLine();
    void anAppendCutShortIsTakenBack();
    void keepAsideTakesTheNextFreeName_data();
    void keepAsideTakesTheNextFreeName();
    void retryStopsAtSuccessRefusalOrDeadline_data();
    void retryStopsAtSuccessRefusalOrDeadline();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

void TestFileSafety::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath("data.dat");
}

enum Holder { NoOne, ThisProcessBriefly, ThisProcessThroughout, KilledProcess, EmptyOldLockFile };

void TestFileSafety::lockWaitsForItsHolder_data() {
    QTest::addColumn<int>("holder");
    QTest::addColumn<bool>("taken");
    QTest::newRow("free: taken at once") << int(NoOne) << true;
    QTest::newRow("held, let go within the wait: taken") << int(ThisProcessBriefly) << true;
    QTest::newRow("held for the whole wait: refused as busy")
        << int(ThisProcessThroughout) << false;
    QTest::newRow("stale: its holder was killed") << int(KilledProcess) << true;
    QTest::newRow("stale: a lock file left empty by a copy killed while making it")
        << int(EmptyOldLockFile) << true;
}

void TestFileSafety::lockWaitsForItsHolder() {
    QFETCH(int, holder);
    QFETCH(bool, taken);
    const QString lockPath = path_ + ".lock";
    QLockFile other(lockPath);
    switch (holder) {
        case NoOne:
            break;
        case ThisProcessBriefly:
            QVERIFY(other.tryLock(0));
            QTimer::singleShot(0, [&other] { other.unlock(); });
            break;
        case ThisProcessThroughout:
            QVERIFY(other.tryLock(0));
            break;
        case KilledProcess: {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                QLockFile lock(lockPath);
                _exit(lock.tryLock(0) ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            QVERIFY(QFileInfo::exists(lockPath));
            break;
        }
        case EmptyOldLockFile: {
            QFile empty(lockPath);
            QVERIFY(empty.open(QIODevice::WriteOnly));
            QVERIFY(empty.setFileTime(QDateTime::currentDateTime().addSecs(-5),
                                      QFileDevice::FileModificationTime));
            break;
        }
    }
    FileLock lock(path_);
    if (holder == ThisProcessBriefly) {
        // The holder lets go from the event loop, so the wait runs on another thread.
        bool got = false;
        std::unique_ptr<QThread> waiter(
            QThread::create([&lock, &got] { got = bool(lock.Take(60'000)); }));
        waiter->start();
        QTRY_VERIFY_WITH_TIMEOUT(waiter->isFinished(), 60'000);
        QVERIFY(got);
        return;
    }
    const Result<void> result = lock.Take(200);
    QCOMPARE(bool(result), taken);
    if (taken) {
        QCOMPARE(lock.LockPath(), lockPath);
        QLockFile again(lockPath);
        QVERIFY2(!again.tryLock(0), "the lock was not really held");
    } else {
        QCOMPARE(result.Error().step, Failure::Step::WaitForLock);
        QCOMPARE(result.Error().file, lockPath);
    }
}

void TestFileSafety::lockThatIsNotARegularFileFailsAtOnce_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<FileKind>("found");
    QTest::newRow("a FIFO, which would block whoever opens it") << int(Fifo) << FileKind::Fifo;
    QTest::newRow("a directory, no other copy's lock") << int(Directory) << FileKind::Directory;
    QTest::newRow("a link to a file elsewhere") << int(LinkToFile) << FileKind::SymLink;
    QTest::newRow("a dangling link") << int(DanglingLink) << FileKind::SymLink;
}

void TestFileSafety::lockThatIsNotARegularFileFailsAtOnce() {
    QFETCH(int, kind);
    QFETCH(FileKind, found);
    Make(Kind(kind), path_ + ".lock", dir_->filePath("elsewhere"));
    FileLock lock(path_);
    HangGuard guard(30);
    // Far longer than any test runs: refused by what it is, not by waiting.
    const Result<void> result = lock.Take(3'600'000);
    QVERIFY(!result);
    QCOMPARE(result.Error().step, Failure::Step::CheckKind);
    QCOMPARE(result.Error().file, path_ + ".lock");
    QCOMPARE(result.Error().found, found);
    QCOMPARE(ReadBytes(dir_->filePath("elsewhere")), kind == LinkToFile ? "elsewhere" : "");
}

void TestFileSafety::readRefusesWhatIsNotARegularFile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<FileKind>("found");  // for CheckKind
    QTest::newRow("a FIFO with no writer")
        << int(Fifo) << int(Failure::Step::CheckKind) << false << FileKind::Fifo;
    QTest::newRow("a directory") << int(Directory) << int(Failure::Step::CheckKind) << false
                                 << FileKind::Directory;
    QTest::newRow("a dangling link reads as missing")
        << int(DanglingLink) << int(Failure::Step::Read) << true << FileKind::Other;
}

void TestFileSafety::readRefusesWhatIsNotARegularFile() {
    QFETCH(int, kind);
    QFETCH(int, step);
    QFETCH(bool, missing);
    QFETCH(FileKind, found);
    Make(Kind(kind), path_, dir_->filePath("elsewhere"));
    HangGuard guard(30);
    bool wasMissing = !missing;
    const Result<QByteArray> head = ReadHead(path_, 100, &wasMissing);
    QVERIFY(!head);
    QCOMPARE(int(head.Error().step), step);
    QCOMPARE(head.Error().file, path_);
    QCOMPARE(wasMissing, missing);
    if (!missing) {
        QCOMPARE(head.Error().found, found);
    }
}

enum Before { NoFile, OldFile, ReadOnlyFile, LinkToElsewhere, FolderInTheWay, FifoInTheWay };

void TestFileSafety::writeReplacesTheWholeFileOrNothing_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("written");
    QTest::newRow("no file yet") << int(NoFile) << true;
    QTest::newRow("an older file is replaced") << int(OldFile) << true;
    QTest::newRow("a read-only file is replaced and stays read-only") << int(ReadOnlyFile) << true;
    QTest::newRow("a link is replaced, its target left alone") << int(LinkToElsewhere) << true;
    QTest::newRow("a folder at the name is refused") << int(FolderInTheWay) << false;
    QTest::newRow("a FIFO at the name is refused") << int(FifoInTheWay) << false;
}

void TestFileSafety::writeReplacesTheWholeFileOrNothing() {
    QFETCH(int, before);
    QFETCH(bool, written);
    const QString elsewhere = dir_->filePath("elsewhere");
    constexpr QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadOther;
    // The *User bits say what this process may do, which for root is everything.
    constexpr QFileDevice::Permissions kOwnerGroupOther = ~QFileDevice::Permissions(
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    switch (before) {
        case OldFile:
            WriteBytes(path_, "old contents, longer than the new");
            break;
        case ReadOnlyFile:
            WriteBytes(path_, "old");
            QVERIFY(QFile::setPermissions(path_, kReadOnly));
            break;
        case LinkToElsewhere:
            Make(LinkToFile, path_, elsewhere);
            break;
        case FolderInTheWay:
            Make(Directory, path_, elsewhere);
            break;
        case FifoInTheWay:
            Make(Fifo, path_, elsewhere);
            break;
        default:
            break;
    }
    HangGuard guard(30);
    const Result<void> result = WriteWhole(path_, "new");
    QCOMPARE(bool(result), written);
    const QFileInfo info(path_);
    if (written) {
        QVERIFY(info.isFile() && !info.isSymLink());
        QCOMPARE(ReadBytes(path_), QByteArray("new"));
    } else {
        QCOMPARE(result.Error().step, Failure::Step::CheckKind);
        QCOMPARE(result.Error().file, path_);
        QCOMPARE(result.Error().found,
                 before == FolderInTheWay ? FileKind::Directory : FileKind::Fifo);
        QCOMPARE(info.isDir(), before == FolderInTheWay);
    }
    if (before == ReadOnlyFile) {
        QCOMPARE(QFile::permissions(path_) & kOwnerGroupOther, kReadOnly);
    }
    if (before == LinkToElsewhere) {
        QCOMPARE(ReadBytes(elsewhere), QByteArray("elsewhere"));
    }
    QStringList expected{"data.dat"};
    if (before == LinkToElsewhere) {
        expected.append("elsewhere");
    }
    QCOMPARE(Listing(dir_->path()), expected);
}

void TestFileSafety::writeKeepsTheOldFileWhenTheDiskIsFull() {
    // A write past RLIMIT_FSIZE should fail, not kill the test.
    std::signal(SIGXFSZ, SIG_IGN);
    WriteBytes(path_, "old");
    const QByteArray large(4096, 'n');
    Result<void> result;
    {
        FileSizeLimit limit(100);
        result = WriteWhole(path_, large);
    }
    QVERIFY(!result);
    QCOMPARE(result.Error().step, Failure::Step::Write);
    QVERIFY2(result.Reason() == "File too large", result.Reason().c_str());
    QCOMPARE(ReadBytes(path_), QByteArray("old"));
    QCOMPARE(Listing(dir_->path()), QStringList{"data.dat"});
}

// The pending files: a line cut short by a crash must not swallow the first line added.
void TestFileSafety::appendedLinesStartOnTheirOwnLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no file") << QByteArray() << QByteArray("new 1\n");
    QTest::newRow("whole lines") << QByteArray("old 1\n") << QByteArray("old 1\nnew 1\n");
    QTest::newRow("a line cut short")
        << QByteArray("old 1\nol") << QByteArray("old 1\nol\nnew 1\n");
}

void TestFileSafety::appendedLinesStartOnTheirOwnLine() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    if (!before.isEmpty()) {
        WriteBytes(path_, before);
    }
    QVERIFY(AppendLines(path_, "new 1\n"));
    QCOMPARE(ReadBytes(path_), after);
    const Result<QList<QByteArray>> lines = ReadLines(path_, 1000);
    QVERIFY(lines);
    QVERIFY(lines->contains("new 1"));
}

// The caller keeps what it could not add and adds it again later: a part written now would
// be there twice.
void TestFileSafety::anAppendCutShortIsTakenBack() {
    std::signal(SIGXFSZ, SIG_IGN);
    WriteBytes(path_, "old 1\n");
    Result<void> result;
    {
        FileSizeLimit limit(100);
        result = AppendLines(path_, QByteArray(4096, 'n') + '\n');
    }
    QVERIFY(!result);
    QCOMPARE(result.Error().step, Failure::Step::Write);
    QCOMPARE(ReadBytes(path_), QByteArray("old 1\n"));
    QVERIFY(!AppendLines(dir_->path(), "x\n"));
}

void TestFileSafety::leftoversOfAKilledWriteAreTheOnlyOnesRemoved() {
    const QStringList kept{"data.dat", "data.dat.backup", ".data.dat.zaprion-tmp-abc",
                           ".data.dat.zaprion-tmp-abcdef.mine", ".other.dat.zaprion-tmp-abcdef"};
    for (const QString& name : kept) {
        WriteBytes(dir_->filePath(name), "x");
    }
    QVERIFY(QDir().mkdir(dir_->filePath(".data.dat.zaprion-tmp-folder")));
    QVERIFY(!HasLeftovers(path_));
    WriteBytes(dir_->filePath(".data.dat.zaprion-tmp-Ab3dEf"), "left by a killed write");
    QVERIFY(HasLeftovers(path_));
    RemoveLeftovers(path_);
    QVERIFY(!HasLeftovers(path_));
    QStringList expected = kept;
    expected << ".data.dat.zaprion-tmp-folder";
    expected.sort();
    QCOMPARE(Listing(dir_->path()), expected);
}

void TestFileSafety::keepAsideTakesTheNextFreeName_data() {
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("aside");  // empty: refused
    QTest::newRow("none kept yet") << QStringList{} << ".damaged";
    QTest::newRow("one kept") << QStringList{".damaged"} << ".damaged.1";
    QTest::newRow("two kept") << QStringList{".damaged", ".damaged.1"} << ".damaged.2";
    QTest::newRow("a gap is filled") << QStringList{".damaged", ".damaged.2"} << ".damaged.1";
    QStringList all{".damaged"};
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        all << ".damaged." + QString::number(n);
    }
    QTest::newRow("every name taken: the file stays where it is") << all << "";
}

void TestFileSafety::keepAsideTakesTheNextFreeName() {
    QFETCH(QStringList, taken);
    QFETCH(QString, aside);
    for (const QString& suffix : taken) {
        WriteBytes(path_ + suffix, "kept " + suffix.toLatin1());
    }
    WriteBytes(path_, "damaged");
    const Result<QString> result = KeepAside(path_);
    for (const QString& suffix : taken) {
        QCOMPARE(ReadBytes(path_ + suffix), "kept " + suffix.toLatin1());
    }
    if (aside.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(result.Error().step, Failure::Step::KeepAside);
        QCOMPARE(result.Error().cause, Failure::Cause::AllNamesTaken);
        QCOMPARE(ReadBytes(path_), QByteArray("damaged"));
    } else {
        QVERIFY2(result, result.Reason().c_str());
        QCOMPARE(*result, path_ + aside);
        QCOMPARE(ReadBytes(path_ + aside), QByteArray("damaged"));
        QVERIFY(!QFileInfo::exists(path_));
    }
}

enum Attempts { SucceedsOnTheThird, RefusedOutright, FailsThroughout };

void TestFileSafety::retryStopsAtSuccessRefusalOrDeadline_data() {
    QTest::addColumn<int>("attempts");
    QTest::newRow("a passing fault: retried until it succeeds") << int(SucceedsOnTheThird);
    QTest::newRow("a fault not worth retrying: tried once") << int(RefusedOutright);
    QTest::newRow("a lasting fault: given up at the deadline") << int(FailsThroughout);
}

void TestFileSafety::retryStopsAtSuccessRefusalOrDeadline() {
    QFETCH(int, attempts);
    int tried = 0;
    const auto attempt = [&]() -> Result<void> {
        ++tried;
        if (attempts == SucceedsOnTheThird && tried == 3) {
            return {};
        }
        return Failure{Failure::Step::Write, path_, "attempt " + std::to_string(tried)};
    };
    const auto worthRetrying = [&](const Failure&) { return attempts != RefusedOutright; };
    // The deadline of a lasting fault is short; the others must not depend on it.
    const int waitMs = attempts == FailsThroughout ? 50 : 600'000;
    QElapsedTimer clock;
    clock.start();
    const Result<void> result = RetryUntil(waitMs, attempt, worthRetrying, 1);
    switch (attempts) {
        case SucceedsOnTheThird:
            QVERIFY(result);
            QCOMPARE(tried, 3);
            break;
        case RefusedOutright:
            QVERIFY(!result);
            QCOMPARE(tried, 1);
            break;
        case FailsThroughout:
            QVERIFY(!result);
            QVERIFY(tried >= 2);
            QCOMPARE(result.Reason(), "attempt " + std::to_string(tried));
            QVERIFY(clock.elapsed() >= waitMs);
            break;
    }
}

QTEST_GUILESS_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
