// SPDX-License-Identifier: MIT
// Loading and saving HiTable.dat on a real disk, in temporary folders.
#include <QLockFile>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <iterator>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

BestTimesTable Defaults() {
    BestTimesTable table;
    table.ResetTimes();
    return table;
}

QByteArray DefaultFile() {
    return QByteArray::fromStdString(EncodeTable(Defaults()));
}

BestTimesTable Custom(const std::string& first) {
    BestTimesTable table = Defaults();
    table.names[1] = first;
    table.times[1] = 123;
    table.names[2] = "  spaced  ";
    table.times[2] = -5;
    table.names[3] = "";
    table.times[3] = 32767;
    table.names[4] = "Zo\xEB";
    table.times[4] = -32768;
    return table;
}

bool SameEntries(const BestTimesTable& a, const BestTimesTable& b) {
    for (int i = 1; i <= kPlaces; ++i) {
        if (a.names[i] != b.names[i] || a.times[i] != b.times[i]) {
            return false;
        }
    }
    return true;
}

// One program run: a table, its file routines and what the file reported.
struct Run {
    explicit Run(const Result<QString>& folder)
        : file(
              table, [this](const BestTimesReport& report) { reports.push_back(report); }, folder) {
    }
    // The reports of what went wrong, saves left out.
    std::vector<BestTimesReport> Told() const {
        std::vector<BestTimesReport> told;
        std::copy_if(
            reports.begin(), reports.end(), std::back_inserter(told),
            [](const BestTimesReport& r) { return r.kind != BestTimesReport::Kind::Saved; });
        return told;
    }
    BestTimesTable table;
    std::vector<BestTimesReport> reports;
    BestTimesFile file;
};

// One letter a report: S saved, F failed, K kept aside, N not kept aside.
QString Letters(const std::vector<BestTimesReport>& reports) {
    QString letters;
    for (const BestTimesReport& report : reports) {
        switch (report.kind) {
            case BestTimesReport::Kind::Saved:
                letters += u'S';
                break;
            case BestTimesReport::Kind::Failed:
                letters += u'F';
                break;
            case BestTimesReport::Kind::KeptAside:
                letters += u'K';
                break;
            case BestTimesReport::Kind::NotKeptAside:
                letters += u'N';
                break;
        }
    }
    return letters;
}

enum SaveFault { DiskFull, FolderInTheWay, FolderUnderAFile };
enum EntryKind { Ordinary, Folder };

constexpr QFileDevice::Permissions kOpen =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadOnlyFolder = kOpen & ~QFileDevice::WriteOwner;

}  // namespace

class TestBestTimesFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void noFileGivesDefaultsWrittenAtOnce();
    void savedTableComesBackInTheNextRun();
    void extraLinesAreDroppedByTheNextSave();
    void damagedFileIsKeptAside_data();
    void damagedFileIsKeptAside();
    void hostileReadableFileIsLoadedAndLeftAlone_data();
    void hostileReadableFileIsLoadedAndLeftAlone();
    void hostileNamesAreSavedAndReadBack_data();
    void hostileNamesAreSavedAndReadBack();
    void damagedFileNeverReplacesAnEarlierOne();
    void damagedFileThatCannotBeMovedIsNeverOverwritten();
    void failedSaveKeepsOldFileAndTable_data();
    void failedSaveKeepsOldFileAndTable();
    void everySaveReportsHowItWent();
    void onlyOurOwnLeftoversAreRemovedAtStart_data();
    void onlyOurOwnLeftoversAreRemovedAtStart();
    void symlinkIsReplacedNotWrittenThrough_data();
    void symlinkIsReplacedNotWrittenThrough();
    void twoCopiesShareOneFile_data();
    void twoCopiesShareOneFile();
    void heldLockRefusesTheSaveAndTheNextSaveCatchesUp();
    void lockOfAKilledCopyIsTakenOver();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void reasonsNameTheRealCause_data();
    void reasonsNameTheRealCause();
    void whatIsNotARegularFileIsReportedAtOnce_data();
    void whatIsNotARegularFileIsReportedAtOnce();
    void messagesWaitWithNoLockHeld_data();
    void messagesWaitWithNoLockHeld();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString where_;  // the folder of the file
    QString prog_;
    QString path_;
};

void TestBestTimesFile::initTestCase() {
    // A write past RLIMIT_FSIZE should fail, not kill the test.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestBestTimesFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    prog_ = dir_->filePath("prog");
    QVERIFY(QDir().mkpath(prog_));
    where_ = prog_;
    path_ = prog_ + "/HiTable.dat";
}

void TestBestTimesFile::noFileGivesDefaultsWrittenAtOnce() {
    Run run(where_);
    run.file.LoadTimes();

    QVERIFY(SameEntries(run.table, Defaults()));
    QCOMPARE(ReadBytes(path_).size(), 220);
    QCOMPARE(ReadBytes(path_), DefaultFile());
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});
    QVERIFY(run.Told().empty());
}

void TestBestTimesFile::savedTableComesBackInTheNextRun() {
    {
        Run first(where_);
        first.file.LoadTimes();
        first.table = Custom("Ann");
        QVERIFY(first.file.SaveTimes());
    }
    Run second(where_);
    second.table.names[0] = "entry 0";
    second.file.LoadTimes();

    QVERIFY(SameEntries(second.table, Custom("Ann")));
    QCOMPARE(second.table.names[0], std::string("entry 0"));
    QVERIFY(second.Told().empty());
}

void TestBestTimesFile::extraLinesAreDroppedByTheNextSave() {
    const QByteArray withExtra =
        QByteArray::fromStdString(EncodeTable(Custom("Bo"))) + "x\r\ny\r\n";
    WriteBytes(path_, withExtra);
    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, Custom("Bo")));
    QCOMPARE(ReadBytes(path_), withExtra);

    QVERIFY(run.file.SaveTimes());
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(Custom("Bo"))));
}

void TestBestTimesFile::damagedFileIsKeptAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Failure::Cause>("cause");
    QTest::addColumn<int>("line");

    const QByteArray good = DefaultFile();
    QTest::newRow("empty") << QByteArray() << Failure::Cause::EmptyFile << 0;
    QTest::newRow("short") << good.left(100) << Failure::Cause::TooFewLines << 9;
    QTest::newRow("bad number") << good.left(15) + "x\r\n" + good.mid(22)
                                << Failure::Cause::NotATime << 2;
    QTest::newRow("out of range") << good.left(15) + "')(-,?\r\n" + good.mid(22)
                                  << Failure::Cause::NotATime << 2;
    QTest::newRow("CR-only line ends")
        << QByteArray(good).replace("\r\n", "\r") << Failure::Cause::TooFewLines << 1;
    QTest::newRow("a first line of a million characters")
        << QByteArray(1'000'000, 'x') + "\r\n" + good << Failure::Cause::LineTooLong << 1;
    QTest::newRow("NUL bytes in a time line")
        << good.left(15) + QByteArray("//\0/?\r\n", 7) + good.mid(22) << Failure::Cause::NotATime
        << 2;
    QTest::newRow("a million NUL bytes")
        << QByteArray(1'000'000, '\0') << Failure::Cause::LineTooLong << 1;
}

void TestBestTimesFile::hostileReadableFileIsLoadedAndLeftAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("firstName");

    const QByteArray good = DefaultFile();
    QTest::newRow("a line of a million characters after the 20th")
        << good + QByteArray(1'000'000, 'x') + "\r\n"
        << QByteArray(kDefaultName);
    QTest::newRow("NUL bytes in a name line")
        << QByteArray("A\0\0B\r\n", 6) + good.mid(15) << QByteArray("]\x1f\x1f^", 4);
}

void TestBestTimesFile::hostileReadableFileIsLoadedAndLeftAlone() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, firstName);
    WriteBytes(path_, bytes);

    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(run.Told().empty());
    QCOMPARE(run.table.names[1], firstName.toStdString());
    QCOMPARE(ReadBytes(path_), bytes);
    QVERIFY(run.file.SaveTimes());
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(run.table)));
}

void TestBestTimesFile::hostileNamesAreSavedAndReadBack_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("readBack");

    QByteArray everyByte;
    QByteArray everyWritableByte;
    for (int code = 0; code <= 0xFF; ++code) {
        everyByte += char(code);
        if ((code ^ kScrambleMask) != '\r' && (code ^ kScrambleMask) != '\n') {
            everyWritableByte += char(code);
        }
    }
    QTest::newRow("every byte 0x00 to 0xFF") << everyByte << everyWritableByte;
    QTest::newRow("a pasted line break") << QByteArray("Ann\r\nLee") << QByteArray("Ann\r\nLee");
    QTest::newRow("10 000 characters") << QByteArray(10000, 'n') << QByteArray(10000, 'n');
}

// Names straight into the table, past the name entry's rules: the file stays readable.
void TestBestTimesFile::hostileNamesAreSavedAndReadBack() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, readBack);
    {
        Run first(where_);
        first.file.LoadTimes();
        for (int i = 1; i <= kPlaces; ++i) {
            first.table.names[i] = name.toStdString();
        }
        QVERIFY(first.file.SaveTimes());
    }
    Run next(where_);
    next.file.LoadTimes();
    QVERIFY(next.Told().empty());
    for (int i = 1; i <= kPlaces; ++i) {
        QCOMPARE(next.table.names[i], readBack.toStdString());
        QCOMPARE(next.table.times[i], kDefaultTime);
    }
}

void TestBestTimesFile::damagedFileIsKeptAside() {
    QFETCH(QByteArray, bytes);
    QFETCH(Failure::Cause, cause);
    QFETCH(int, line);
    WriteBytes(path_, bytes);

    Run run(where_);
    run.table = Custom("stale");
    run.file.LoadTimes();

    QVERIFY(SameEntries(run.table, Defaults()));
    QCOMPARE(ReadBytes(path_), DefaultFile());
    QCOMPARE(ReadBytes(path_ + ".damaged"), bytes);
    QCOMPARE(Listing(prog_), (QStringList{"HiTable.dat", "HiTable.dat.damaged"}));
    QCOMPARE(Letters(run.reports), "KS");
    const BestTimesReport& told = run.reports[0];
    QCOMPARE(told.aside, path_ + ".damaged");
    QVERIFY(told.atStart);
    QCOMPARE(told.damage.step, Failure::Step::Decode);
    QCOMPARE(told.damage.cause, cause);
    QCOMPARE(told.damage.line, line);
    QCOMPARE(told.damage.file, path_);
}

void TestBestTimesFile::damagedFileNeverReplacesAnEarlierOne() {
    WriteBytes(path_ + ".damaged", "first");
    WriteBytes(path_ + ".damaged.1", "second");
    WriteBytes(path_, "third");

    Run run(where_);
    run.file.LoadTimes();

    QCOMPARE(ReadBytes(path_ + ".damaged"), QByteArray("first"));
    QCOMPARE(ReadBytes(path_ + ".damaged.1"), QByteArray("second"));
    QCOMPARE(ReadBytes(path_ + ".damaged.2"), QByteArray("third"));
    QCOMPARE(ReadBytes(path_), DefaultFile());
    QCOMPARE(Letters(run.reports), "KS");
    QCOMPARE(run.reports[0].aside, path_ + ".damaged.2");
}

void TestBestTimesFile::damagedFileThatCannotBeMovedIsNeverOverwritten() {
    // Every name for a kept copy is taken.
    WriteBytes(path_ + ".damaged", "kept");
    for (int n = 1; n <= 99; ++n) {
        WriteBytes(path_ + ".damaged." + QString::number(n), "kept");
    }
    WriteBytes(path_, "damaged");

    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, Defaults()));
    QCOMPARE(ReadBytes(path_), QByteArray("damaged"));
    // Found damaged, and the load failed for it.
    QCOMPARE(Letters(run.reports), "NF");
    QCOMPARE(run.reports[0].damage.cause, Failure::Cause::TooFewLines);
    for (const BestTimesReport& told : run.reports) {
        QCOMPARE(told.failure.step, Failure::Step::KeepAside);
        QCOMPARE(told.failure.cause, Failure::Cause::AllNamesTaken);
    }

    run.table = Custom("new");
    QVERIFY(!run.file.SaveTimes());
    QCOMPARE(ReadBytes(path_), QByteArray("damaged"));
    QCOMPARE(Letters(run.reports), "NFNF");

    // The player deletes it: the next change is saved.
    QVERIFY(QFile::remove(path_));
    QVERIFY(run.file.SaveTimes());
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(Custom("new"))));
}

void TestBestTimesFile::failedSaveKeepsOldFileAndTable_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<Failure::Step>("step");
    QTest::addColumn<QString>("reported");  // the letters from the start on
    QTest::newRow("disk full (file size limit)") << int(DiskFull) << Failure::Step::Write << "FF";
    QTest::newRow("folder named HiTable.dat in the way")
        << int(FolderInTheWay) << Failure::Step::CheckKind << "FFF";
    QTest::newRow("data folder under a regular file")
        << int(FolderUnderAFile) << Failure::Step::CreateFolder << "FFF";
}

void TestBestTimesFile::failedSaveKeepsOldFileAndTable() {
    QFETCH(int, fault);
    QFETCH(Failure::Step, step);
    QFETCH(QString, reported);
    QByteArray old;
    switch (fault) {
        case DiskFull:
            old = QByteArray::fromStdString(EncodeTable(Custom("old")));
            WriteBytes(path_, old);
            break;
        case FolderInTheWay:
            QVERIFY(QDir().mkdir(path_));
            break;
        case FolderUnderAFile:
            WriteBytes(dir_->filePath("plain"), "a file");
            where_ = dir_->filePath("plain/data");
            path_ = dir_->filePath("plain/data/HiTable.dat");
            break;
    }
    const QStringList before = Listing(prog_);

    Run run(where_);
    run.file.LoadTimes();
    run.table = Custom("new");
    {
        FileSizeLimit limit(fault == DiskFull ? 100 : RLIM_INFINITY);
        QVERIFY(!run.file.SaveTimes());
        QVERIFY(!run.file.SaveTimes());
    }

    BestTimesTable expected = Custom("new");
    QVERIFY(run.table == expected);
    QCOMPARE(ReadBytes(path_), old);
    QCOMPARE(Listing(prog_), before);
    QCOMPARE(Letters(run.reports), reported);
    for (const BestTimesReport& told : run.reports) {
        QCOMPARE(told.path, path_);
        QCOMPARE(told.failure.step, step);
        if (step == Failure::Step::CheckKind) {
            QCOMPARE(told.failure.found, FileKind::Directory);
        } else {
            QVERIFY(!told.failure.reason.empty());
        }
    }
}

// The player is told once until a save succeeds (BestTimesTeller), so each save says how
// it went.
void TestBestTimesFile::everySaveReportsHowItWent() {
    Run run(where_);
    run.file.LoadTimes();
    auto failingSave = [&run] {
        FileSizeLimit limit(100);
        return run.file.SaveTimes();
    };
    QVERIFY(!failingSave());
    QVERIFY(!failingSave());
    QVERIFY(run.file.SaveTimes());
    QVERIFY(!failingSave());
    QCOMPARE(Letters(run.reports), "SFFSF");
}

void TestBestTimesFile::onlyOurOwnLeftoversAreRemovedAtStart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("removed");

    QTest::newRow("the temporary copy of a killed save")
        << ".HiTable.dat.zaprion-tmp-FIp3sX" << int(Ordinary) << true;
    QTest::newRow("a player's Backup") << "HiTable.dat.Backup" << int(Ordinary) << false;
    QTest::newRow("a player's MyCopy") << "HiTable.dat.MyCopy" << int(Ordinary) << false;
    QTest::newRow("a player's Oldest") << "HiTable.dat.Oldest" << int(Ordinary) << false;
    QTest::newRow("a player's .new") << "HiTable.dat.new" << int(Ordinary) << false;
    QTest::newRow("six mixed letters, as an older save named its copy")
        << "HiTable.dat.FIpesX" << int(Ordinary) << false;
    QTest::newRow("a damaged file kept aside") << "HiTable.dat.damaged" << int(Ordinary) << false;
    QTest::newRow("our prefix with a longer tail")
        << ".HiTable.dat.zaprion-tmp-FIp3sX.mine" << int(Ordinary) << false;
    QTest::newRow("a folder of our temporary name")
        << ".HiTable.dat.zaprion-tmp-FIp3sX" << int(Folder) << false;
}

void TestBestTimesFile::onlyOurOwnLeftoversAreRemovedAtStart() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, removed);
    const QByteArray table = QByteArray::fromStdString(EncodeTable(Custom("kept")));
    WriteBytes(path_, table);
    if (kind == Folder) {
        QVERIFY(QDir().mkdir(prog_ + "/" + name));
    } else {
        WriteBytes(prog_ + "/" + name, "left over");
    }

    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, Custom("kept")));
    QVERIFY(run.Told().empty());
    QCOMPARE(ReadBytes(path_), table);
    QCOMPARE(QFileInfo::exists(prog_ + "/" + name), !removed);
    if (!removed && kind == Ordinary) {
        QCOMPARE(ReadBytes(prog_ + "/" + name), QByteArray("left over"));
    }
}

enum Sharing { BothKept, ResetThenSave, FileReplaced };

// Two copies of the game, A and B, started on one folder; each change goes to the file as it
// is at that moment.
void TestBestTimesFile::twoCopiesShareOneFile_data() {
    QTest::addColumn<int>("sharing");
    QTest::newRow("A stores X, then B stores Y: both kept, B told its true place") << int(BothKept);
    QTest::newRow("B stores, A resets, B stores again: the reset holds") << int(ResetThenSave);
    QTest::newRow("the player puts back an older file: A's next entry goes into it")
        << int(FileReplaced);
}

void TestBestTimesFile::twoCopiesShareOneFile() {
    QFETCH(int, sharing);
    Run a(where_);
    Run b(where_);
    a.file.LoadTimes();
    b.file.LoadTimes();
    BestTimesTable expected = Defaults();
    switch (sharing) {
        case BothKept: {
            QCOMPARE(a.file.StoreEntry("Alice", 15).place, 1);
            const StoredEntry bob = b.file.StoreEntry("Bob", 30);
            QVERIFY(bob.saved);
            QCOMPARE(bob.place, 2);
            expected.MakeRoom(1);
            expected.names[1] = "Alice";
            expected.times[1] = 15;
            expected.MakeRoom(2);
            expected.names[2] = "Bob";
            expected.times[2] = 30;
            break;
        }
        case ResetThenSave: {
            QVERIFY(b.file.StoreEntry("Old", 10).saved);
            a.file.Refresh();
            QCOMPARE(a.table.names[1], std::string("Old"));
            QVERIFY(a.file.ResetTimes());
            QCOMPARE(b.file.StoreEntry("New", 20).place, 1);
            expected.MakeRoom(1);
            expected.names[1] = "New";
            expected.times[1] = 20;
            break;
        }
        case FileReplaced: {
            QVERIFY(a.file.StoreEntry("Lost", 5).saved);
            WriteBytes(path_, QByteArray::fromStdString(EncodeTable(Custom("restored"))));
            expected = Custom("restored");
            const int place = expected.FindPlace(200);
            QCOMPARE(a.file.StoreEntry("Zed", 200).place, place);
            expected.MakeRoom(place);
            expected.names[place] = "Zed";
            expected.times[place] = 200;
            break;
        }
    }
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(expected)));
    // The copy that saved last shows the table as saved; the other one once it looks again.
    for (Run* run : {&a, &b}) {
        run->file.Refresh();
        QVERIFY(SameEntries(run->table, expected));
        QVERIFY(run->Told().empty());
    }
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});
}

void TestBestTimesFile::heldLockRefusesTheSaveAndTheNextSaveCatchesUp() {
    Run run(where_);
    run.file.LoadTimes();
    {
        QLockFile other(path_ + ".lock");
        QVERIFY(other.tryLock(0));
        const StoredEntry held = run.file.StoreEntry("Held", 40);
        QVERIFY(!held.saved);
        QCOMPARE(held.place, 1);
        // Kept in memory, as a failed save always is.
        QCOMPARE(run.table.names[1], std::string("Held"));
        QCOMPARE(ReadBytes(path_), DefaultFile());
        QCOMPARE(run.Told().size(), std::size_t{1});
        QCOMPARE(run.Told()[0].failure.step, Failure::Step::WaitForLock);
        QCOMPARE(run.Told()[0].failure.file, path_ + ".lock");
    }
    // The refused entry is made first, then the new one is placed against it.
    const StoredEntry next = run.file.StoreEntry("Next", 20);
    QVERIFY(next.saved);
    QCOMPARE(next.place, 1);
    const auto saved = DecodeTable(ReadBytes(path_).toStdString());
    QVERIFY(saved.HasValue());
    QCOMPARE(saved->names[0], std::string("Next"));
    QCOMPARE(saved->names[1], std::string("Held"));
    QCOMPARE(saved->names[2], std::string(kDefaultName));
    QCOMPARE(run.Told().size(), std::size_t{1});
}

void TestBestTimesFile::lockOfAKilledCopyIsTakenOver() {
    // A child takes the lock and dies holding it, as a copy killed in the middle of a save.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        QLockFile lock(path_ + ".lock");
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFileInfo::exists(path_ + ".lock"));

    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(run.file.StoreEntry("After", 10).saved);
    QVERIFY(run.Told().empty());
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});
}

enum Unreadable { NoPermissionAtAll, AnotherUsersPrivateFile };

void TestBestTimesFile::unreadableFileIsLeftAlone_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("mode 000") << int(NoPermissionAtAll);
    QTest::newRow("another user's file of mode 600") << int(AnotherUsersPrivateFile);
}

// A file the player may not read is theirs to mend: told why, played with defaults in
// memory, never moved or overwritten, and saved to again once it can be read.
void TestBestTimesFile::unreadableFileIsLeftAlone() {
    QFETCH(int, how);
    QVERIFY(QFile::setPermissions(dir_->path(), kOpen));
    QVERIFY(QFile::setPermissions(prog_, kOpen | QFileDevice::WriteOther));
    const QByteArray bytes = QByteArray::fromStdString(EncodeTable(Custom("private")));
    WriteBytes(path_, bytes);
    QVERIFY(QFile::setPermissions(path_, how == NoPermissionAtAll
                                             ? QFileDevice::Permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (geteuid() != 0 && how == AnotherUsersPrivateFile) {
        QSKIP("needs root to stand for another user");
    }

    Run run(where_);
    {
        AsNobody nobody;
        if (QFile(path_).open(QIODevice::ReadOnly)) {
            QSKIP("this process can read the file anyway");
        }
        run.file.LoadTimes();
        QVERIFY(SameEntries(run.table, Defaults()));
        QCOMPARE(Letters(run.reports), "F");
        QVERIFY(run.reports[0].atStart);
        const StoredEntry stored = run.file.StoreEntry("Mine", 10);
        QVERIFY(!stored.saved);
        QCOMPARE(run.table.names[1], std::string("Mine"));
        QVERIFY(!run.file.ResetTimes());
        QCOMPARE(Letters(run.reports), "FFF");
        for (const BestTimesReport& told : run.reports) {
            QCOMPARE(told.path, path_);
            QCOMPARE(told.failure.step, Failure::Step::Read);
            QCOMPARE(told.failure.file, path_);
            QCOMPARE(told.failure.reason, std::string("Permission denied"));
        }
    }
    QVERIFY(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(ReadBytes(path_), bytes);
    // The new time waits beside the file; the reset after it waits in memory.
    QCOMPARE(Listing(prog_), (QStringList{"HiTable.dat", "HiTable.dat.pending"}));

    // Mended: the changes kept in memory go into the file as it is.
    QVERIFY(QFile::setPermissions(path_, kOpen | QFileDevice::WriteOther));
    {
        AsNobody nobody;
        QVERIFY(run.file.StoreEntry("Later", 20).saved);
    }
    BestTimesTable expected = Defaults();
    expected.MakeRoom(1);
    expected.names[1] = "Later";
    expected.times[1] = 20;
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(expected)));
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});
}

enum Cause { FolderForbidden, FileInTheWay, NoHomeAnywhere };

void TestBestTimesFile::reasonsNameTheRealCause_data() {
    QTest::addColumn<int>("cause");
    QTest::addColumn<Failure::Step>("step");
    QTest::addColumn<QString>("reason");  // the system's, when it has one
    QTest::addColumn<Failure::Cause>("why");
    QTest::newRow("data folder in a folder the player may not write")
        << int(FolderForbidden) << Failure::Step::CreateFolder << "Permission denied"
        << Failure::Cause::Other;
    QTest::newRow("a file where the data folder's parent should be")
        << int(FileInTheWay) << Failure::Step::CreateFolder << "Not a directory"
        << Failure::Cause::Other;
    QTest::newRow("no home folder at all")
        << int(NoHomeAnywhere) << Failure::Step::ChooseFolder << "" << Failure::Cause::NoHome;
}

void TestBestTimesFile::reasonsNameTheRealCause() {
    QFETCH(int, cause);
    QFETCH(Failure::Step, step);
    QFETCH(QString, reason);
    QFETCH(Failure::Cause, why);
    Result<QString> folder = dir_->filePath("locked/share/zaprion");
    QVERIFY(QFile::setPermissions(dir_->path(), kOpen));
    switch (cause) {
        case FolderForbidden:
            QVERIFY(QDir().mkpath(dir_->filePath("locked")));
            QVERIFY(QFile::setPermissions(dir_->filePath("locked"), kReadOnlyFolder));
            break;
        case FileInTheWay:
            WriteBytes(dir_->filePath("locked"), "a file");
            break;
        case NoHomeAnywhere:
            folder = ChooseDataFolder(QFile::encodeName(prog_), UserFolders{});
            break;
    }
    Run run(folder);
    AsNobody nobody;
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, Defaults()));
    QVERIFY(!run.file.StoreEntry("Kept", 10).saved);
    QCOMPARE(run.table.names[1], std::string("Kept"));
    QCOMPARE(Letters(run.reports), "FF");
    for (const BestTimesReport& told : run.reports) {
        QCOMPARE(told.failure.step, step);
        QCOMPARE(QString::fromStdString(told.failure.reason), reason);
        QCOMPARE(told.failure.cause, why);
        QVERIFY2(!told.failure.file.contains("//"), qPrintable(told.failure.file));
    }
}

void TestBestTimesFile::symlinkIsReplacedNotWrittenThrough_data() {
    QTest::addColumn<QByteArray>("target");  // null: the link dangles
    QTest::addColumn<bool>("loadsTarget");

    QTest::newRow("link to a table elsewhere")
        << QByteArray::fromStdString(EncodeTable(Custom("linked"))) << true;
    QTest::newRow("dangling link") << QByteArray() << false;
    QTest::newRow("link to a damaged file") << QByteArray("junk") << false;
}

void TestBestTimesFile::symlinkIsReplacedNotWrittenThrough() {
    QFETCH(QByteArray, target);
    QFETCH(bool, loadsTarget);
    const QString elsewhere = dir_->filePath("elsewhere.dat");
    if (!target.isNull()) {
        WriteBytes(elsewhere, target);
    }
    QVERIFY(QFile::link(elsewhere, path_));

    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, loadsTarget ? Custom("linked") : Defaults()));
    run.table = Custom("saved");
    QVERIFY(run.file.SaveTimes());

    const QFileInfo saved(path_);
    QVERIFY(!saved.isSymLink());
    QVERIFY(saved.isFile());
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(Custom("saved"))));
    if (target.isNull()) {
        QVERIFY(!QFileInfo::exists(elsewhere));
    } else {
        QCOMPARE(ReadBytes(elsewhere), target);
    }
    // No temporary copy and no lock stay behind (a damaged link is kept aside).
    QStringList left = Listing(prog_);
    left.removeAll("HiTable.dat.damaged");
    QCOMPARE(left, QStringList{"HiTable.dat"});
}

enum Where { LockFile, DataFile, DataLinkedToAFifo, TemporaryName };
enum OddKind { Fifo, Directory, LinkElsewhere };

// A lock, data or temporary file that is not a regular file: no start or save waits on it,
// and none is written through or replaced.
void TestBestTimesFile::whatIsNotARegularFileIsReportedAtOnce_data() {
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refused");  // the file refused; empty: saved as usual
    QTest::addColumn<FileKind>("found");

    QTest::newRow("a FIFO as the lock file")
        << int(LockFile) << int(Fifo) << "HiTable.dat.lock" << FileKind::Fifo;
    QTest::newRow("a directory as the lock file, with no other copy running")
        << int(LockFile) << int(Directory) << "HiTable.dat.lock" << FileKind::Directory;
    QTest::newRow("a link as the lock file")
        << int(LockFile) << int(LinkElsewhere) << "HiTable.dat.lock" << FileKind::SymLink;
    QTest::newRow("a FIFO as the data file")
        << int(DataFile) << int(Fifo) << "HiTable.dat" << FileKind::Fifo;
    QTest::newRow("a directory as the data file")
        << int(DataFile) << int(Directory) << "HiTable.dat" << FileKind::Directory;
    QTest::newRow("the data file a link to a FIFO")
        << int(DataLinkedToAFifo) << int(LinkElsewhere) << "HiTable.dat" << FileKind::Fifo;
    QTest::newRow("a FIFO with a temporary file's name is left alone")
        << int(TemporaryName) << int(Fifo) << QString() << FileKind::Other;
}

void TestBestTimesFile::whatIsNotARegularFileIsReportedAtOnce() {
    QFETCH(int, where);
    QFETCH(int, kind);
    QFETCH(QString, refused);
    QFETCH(FileKind, found);
    const QString elsewhere = dir_->filePath("elsewhere");
    QString odd = path_;
    if (where == LockFile) {
        odd = path_ + ".lock";
    } else if (where == TemporaryName) {
        odd = prog_ + "/.HiTable.dat.zaprion-tmp-AbCdEf";
    }
    if (where == DataLinkedToAFifo) {
        QCOMPARE(mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
    } else if (kind == LinkElsewhere) {
        WriteBytes(elsewhere, "elsewhere");
    }
    switch (kind) {
        case Fifo:
            QCOMPARE(mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
            break;
        case Directory:
            QVERIFY(QDir().mkdir(odd));
            break;
        case LinkElsewhere:
            QVERIFY(QFile::link(elsewhere, odd));
            break;
    }
    const QFileInfo before(odd);

    // Far more than a start and a save take; a FIFO opened for good would hang here.
    alarm(60);
    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, Defaults()));
    const StoredEntry stored = run.file.StoreEntry("Kept", 10);
    alarm(0);

    QCOMPARE(run.table.names[1], std::string("Kept"));
    const QFileInfo after(odd);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.isFile(), before.isFile());
    if (refused.isEmpty()) {
        QVERIFY(stored.saved);
        QVERIFY2(run.Told().empty(), qPrintable(Letters(run.reports)));
        return;
    }
    QVERIFY(!stored.saved);
    // The start and the entry, each refused at once: nothing waited for the lock.
    QCOMPARE(Letters(run.reports), "FF");
    for (const BestTimesReport& told : run.reports) {
        QCOMPARE(told.failure.step, Failure::Step::CheckKind);
        QCOMPARE(told.failure.file, prog_ + "/" + refused);
        QCOMPARE(told.failure.found, found);
    }
    if (kind == LinkElsewhere && where != DataLinkedToAFifo) {
        QCOMPARE(ReadBytes(elsewhere), QByteArray("elsewhere"));
    }
    if (where == LockFile) {
        QVERIFY(!QFileInfo::exists(path_));
    }
}

enum Waiting { DamagedAtStart, DamagedOnASave, SaveThatFails };

// While the player reads a message, another copy may save: nothing is locked meanwhile, and
// the table shown afterwards is the file as that copy left it.
void TestBestTimesFile::messagesWaitWithNoLockHeld_data() {
    QTest::addColumn<int>("waiting");
    QTest::newRow("a damaged file found at start") << int(DamagedAtStart);
    QTest::newRow("a damaged file found by a save") << int(DamagedOnASave);
    QTest::newRow("a save that fails") << int(SaveThatFails);
}

void TestBestTimesFile::messagesWaitWithNoLockHeld() {
    QFETCH(int, waiting);
    BestTimesTable table;
    QString told;
    QString lockedWhileTold;
    const auto teller = [&](const BestTimesReport& report) {
        if (report.kind == BestTimesReport::Kind::Saved) {
            return;
        }
        told += Letters({report});
        QLockFile probe(path_ + ".lock");
        if (!probe.tryLock(0)) {
            lockedWhileTold += Letters({report});
            return;
        }
        probe.unlock();
        if (waiting != SaveThatFails) {
            Run other(where_);
            QVERIFY(other.file.StoreEntry("Other", 5).saved);
        }
    };
    BestTimesFile file(table, teller, where_);
    if (waiting == DamagedAtStart) {
        WriteBytes(path_, "damaged");
    }
    file.LoadTimes();
    if (waiting == DamagedOnASave) {
        WriteBytes(path_, "damaged");
        QVERIFY(file.StoreEntry("Mine", 20).saved);
    } else if (waiting == SaveThatFails) {
        FileSizeLimit limit(100);
        QVERIFY(!file.StoreEntry("Mine", 20).saved);
    }
    QCOMPARE(told, waiting == SaveThatFails ? "F" : "K");
    QVERIFY2(lockedWhileTold.isEmpty(), qPrintable(lockedWhileTold));
    if (waiting != SaveThatFails) {
        QCOMPARE(table.names[1], std::string("Other"));
        const auto saved = DecodeTable(ReadBytes(path_).toStdString());
        QVERIFY(saved.HasValue());
        QCOMPARE(saved->names[0], std::string("Other"));
    }
}

QTEST_GUILESS_MAIN(TestBestTimesFile)
#include "tst_besttimesfile.moc"
