// SPDX-License-Identifier: MIT
// Loading and saving HiTable.dat on a real disk, in temporary folders.
#include <QLockFile>
#include <QtTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"
#include "core/shared/SharedRoutines.h"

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

// One program run: a table, its file routines and what the player was told.
struct Run {
    explicit Run(const Result<QString>& folder)
        : file(
              table, [this](const QString& message) { told << message; }, folder) {}
    BestTimesTable table;
    QStringList told;
    BestTimesFile file;
};

enum SaveFault { DiskFull, FolderInTheWay, FolderUnderAFile };
enum EntryKind { Ordinary, ReadOnly, Folder, Missing };

constexpr QFileDevice::Permissions kOpen =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadOnlyFolder = kOpen & ~QFileDevice::WriteOwner;

}  // namespace

class TestHiFile : public QObject {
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
    void failureIsToldAgainOnlyAfterASaveSucceeded();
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
    void dataFolderChoice_data();
    void dataFolderChoice();
    void fileExists_data();
    void fileExists();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString where_;  // the folder of the file
    QString prog_;
    QString path_;
};

void TestHiFile::initTestCase() {
    // A write past RLIMIT_FSIZE should fail, not kill the test.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TestHiFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    prog_ = dir_->filePath("prog");
    QVERIFY(QDir().mkpath(prog_));
    where_ = prog_;
    path_ = prog_ + "/HiTable.dat";
}

void TestHiFile::noFileGivesDefaultsWrittenAtOnce() {
    Run run(where_);
    run.file.LoadTimes();

    QVERIFY(SameEntries(run.table, Defaults()));
    QCOMPARE(ReadBytes(path_).size(), 220);
    QCOMPARE(ReadBytes(path_), DefaultFile());
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});
    QVERIFY(run.told.isEmpty());
}

void TestHiFile::savedTableComesBackInTheNextRun() {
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
    QVERIFY(second.told.isEmpty());
}

void TestHiFile::extraLinesAreDroppedByTheNextSave() {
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

void TestHiFile::damagedFileIsKeptAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault");

    const QByteArray good = DefaultFile();
    QTest::newRow("empty") << QByteArray() << "the file is empty";
    QTest::newRow("short") << good.left(100) << "it has only 9 of its 20 lines";
    QTest::newRow("bad number") << good.left(15) + "x\r\n" + good.mid(22)
                                << "line 2 does not hold a time";
    QTest::newRow("out of range") << good.left(15) + "')(-,?\r\n" + good.mid(22)
                                  << "line 2 does not hold a time";
    QTest::newRow("CR-only line ends")
        << QByteArray(good).replace("\r\n", "\r") << "it has only 1 of its 20 lines";
    QTest::newRow("a first line of a million characters")
        << QByteArray(1'000'000, 'x') + "\r\n" + good << "line 1 is longer than 32767 characters";
    QTest::newRow("NUL bytes in a time line")
        << good.left(15) + QByteArray("//\0/?\r\n", 7) + good.mid(22)
        << "line 2 does not hold a time";
    QTest::newRow("a million NUL bytes")
        << QByteArray(1'000'000, '\0') << "line 1 is longer than 32767 characters";
}

void TestHiFile::hostileReadableFileIsLoadedAndLeftAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("firstName");

    const QByteArray good = DefaultFile();
    QTest::newRow("a line of a million characters after the 20th")
        << good + QByteArray(1'000'000, 'x') + "\r\n"
        << QByteArray(kDefaultName);
    QTest::newRow("NUL bytes in a name line")
        << QByteArray("A\0\0B\r\n", 6) + good.mid(15) << QByteArray("]\x1f\x1f^", 4);
}

void TestHiFile::hostileReadableFileIsLoadedAndLeftAlone() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, firstName);
    WriteBytes(path_, bytes);

    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(run.told.isEmpty());
    QCOMPARE(run.table.names[1], firstName.toStdString());
    QCOMPARE(ReadBytes(path_), bytes);
    QVERIFY(run.file.SaveTimes());
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(run.table)));
}

void TestHiFile::hostileNamesAreSavedAndReadBack_data() {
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
void TestHiFile::hostileNamesAreSavedAndReadBack() {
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
    QVERIFY(next.told.isEmpty());
    for (int i = 1; i <= kPlaces; ++i) {
        QCOMPARE(next.table.names[i], readBack.toStdString());
        QCOMPARE(next.table.times[i], kDefaultTime);
    }
}

void TestHiFile::damagedFileIsKeptAside() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    WriteBytes(path_, bytes);

    Run run(where_);
    run.table = Custom("stale");
    run.file.LoadTimes();

    QVERIFY(SameEntries(run.table, Defaults()));
    QCOMPARE(ReadBytes(path_), DefaultFile());
    QCOMPARE(ReadBytes(path_ + ".damaged"), bytes);
    QCOMPARE(Listing(prog_), (QStringList{"HiTable.dat", "HiTable.dat.damaged"}));
    QCOMPARE(run.told.size(), 1);
    QVERIFY2(run.told[0].contains(QDir::toNativeSeparators(path_ + ".damaged")),
             qPrintable(run.told[0]));
    QVERIFY2(run.told[0].contains(fault), qPrintable(run.told[0]));
}

void TestHiFile::damagedFileNeverReplacesAnEarlierOne() {
    WriteBytes(path_ + ".damaged", "first");
    WriteBytes(path_ + ".damaged.1", "second");
    WriteBytes(path_, "third");

    Run run(where_);
    run.file.LoadTimes();

    QCOMPARE(ReadBytes(path_ + ".damaged"), QByteArray("first"));
    QCOMPARE(ReadBytes(path_ + ".damaged.1"), QByteArray("second"));
    QCOMPARE(ReadBytes(path_ + ".damaged.2"), QByteArray("third"));
    QCOMPARE(ReadBytes(path_), DefaultFile());
    QCOMPARE(run.told.size(), 1);
    QVERIFY(run.told[0].contains(QDir::toNativeSeparators(path_ + ".damaged.2")));
}

void TestHiFile::damagedFileThatCannotBeMovedIsNeverOverwritten() {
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
    QCOMPARE(run.told.size(), 1);
    QVERIFY2(run.told[0].contains("left where it is") &&
                 run.told[0].contains("cannot be saved until it is moved or deleted"),
             qPrintable(run.told[0]));

    run.table = Custom("new");
    QVERIFY(!run.file.SaveTimes());
    QCOMPARE(ReadBytes(path_), QByteArray("damaged"));
    QCOMPARE(run.told.size(), 1);

    // The player deletes it: the next change is saved.
    QVERIFY(QFile::remove(path_));
    QVERIFY(run.file.SaveTimes());
    QCOMPARE(ReadBytes(path_), QByteArray::fromStdString(EncodeTable(Custom("new"))));
}

void TestHiFile::failedSaveKeepsOldFileAndTable_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("disk full (file size limit)") << int(DiskFull);
    QTest::newRow("folder named HiTable.dat in the way") << int(FolderInTheWay);
    QTest::newRow("data folder under a regular file") << int(FolderUnderAFile);
}

void TestHiFile::failedSaveKeepsOldFileAndTable() {
    QFETCH(int, fault);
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
    QCOMPARE(run.told.size(), 1);
    QVERIFY2(run.told[0].contains("could not be saved to\n" + QDir::toNativeSeparators(path_)),
             qPrintable(run.told[0]));
    QVERIFY2(run.told[0].contains("Reason: ") && !run.told[0].endsWith("Reason: \n"),
             qPrintable(run.told[0]));
}

void TestHiFile::failureIsToldAgainOnlyAfterASaveSucceeded() {
    Run run(where_);
    run.file.LoadTimes();
    auto failingSave = [&run] {
        FileSizeLimit limit(100);
        return run.file.SaveTimes();
    };
    QVERIFY(!failingSave());
    QVERIFY(!failingSave());
    QCOMPARE(run.told.size(), 1);
    QVERIFY(run.file.SaveTimes());
    QCOMPARE(run.told.size(), 1);
    QVERIFY(!failingSave());
    QCOMPARE(run.told.size(), 2);
}

void TestHiFile::onlyOurOwnLeftoversAreRemovedAtStart_data() {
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

void TestHiFile::onlyOurOwnLeftoversAreRemovedAtStart() {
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
    QVERIFY(run.told.isEmpty());
    QCOMPARE(ReadBytes(path_), table);
    QCOMPARE(QFileInfo::exists(prog_ + "/" + name), !removed);
    if (!removed && kind == Ordinary) {
        QCOMPARE(ReadBytes(prog_ + "/" + name), QByteArray("left over"));
    }
}

enum Sharing { BothKept, ResetThenSave, FileReplaced };

// Two copies of the game, A and B, started on one folder; each change goes to the file as it
// is at that moment.
void TestHiFile::twoCopiesShareOneFile_data() {
    QTest::addColumn<int>("sharing");
    QTest::newRow("A stores X, then B stores Y: both kept, B told its true place") << int(BothKept);
    QTest::newRow("B stores, A resets, B stores again: the reset holds") << int(ResetThenSave);
    QTest::newRow("the player puts back an older file: A's next entry goes into it")
        << int(FileReplaced);
}

void TestHiFile::twoCopiesShareOneFile() {
    QFETCH(int, sharing);
    Run a(where_);
    Run b(where_);
    a.file.LoadTimes();
    b.file.LoadTimes();
    BestTimesTable expected = Defaults();
    switch (sharing) {
        case BothKept: {
            QCOMPARE(a.file.StoreEntry("Alice", 15).place, 1);
            const TimesFile::Stored bob = b.file.StoreEntry("Bob", 30);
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
        QVERIFY(run->told.isEmpty());
    }
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});
}

void TestHiFile::heldLockRefusesTheSaveAndTheNextSaveCatchesUp() {
    Run run(where_);
    run.file.LoadTimes();
    {
        QLockFile other(path_ + ".lock");
        QVERIFY(other.tryLock(0));
        const TimesFile::Stored held = run.file.StoreEntry("Held", 40);
        QVERIFY(!held.saved);
        QCOMPARE(held.place, 1);
        // Kept in memory, as a failed save always is.
        QCOMPARE(run.table.names[1], std::string("Held"));
        QCOMPARE(ReadBytes(path_), DefaultFile());
        QCOMPARE(run.told.size(), 1);
        QVERIFY2(run.told[0].contains("another copy of Zaprion kept the best times locked"),
                 qPrintable(run.told[0]));
    }
    // The refused entry is made first, then the new one is placed against it.
    const TimesFile::Stored next = run.file.StoreEntry("Next", 20);
    QVERIFY(next.saved);
    QCOMPARE(next.place, 1);
    const auto saved = DecodeTable(ReadBytes(path_).toStdString());
    QVERIFY(saved.HasValue());
    QCOMPARE(saved->names[0], std::string("Next"));
    QCOMPARE(saved->names[1], std::string("Held"));
    QCOMPARE(saved->names[2], std::string(kDefaultName));
    QCOMPARE(run.told.size(), 1);
}

void TestHiFile::lockOfAKilledCopyIsTakenOver() {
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
    QVERIFY(run.told.isEmpty());
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});
}

enum Unreadable { NoPermissionAtAll, AnotherUsersPrivateFile };

void TestHiFile::unreadableFileIsLeftAlone_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("mode 000") << int(NoPermissionAtAll);
    QTest::newRow("another user's file of mode 600") << int(AnotherUsersPrivateFile);
}

// A file the player may not read is theirs to mend: told why, played with defaults in
// memory, never moved or overwritten, and saved to again once it can be read.
void TestHiFile::unreadableFileIsLeftAlone() {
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
        QCOMPARE(run.told.size(), 1);
        QVERIFY2(run.told[0].contains("cannot be read") &&
                     run.told[0].contains("Permission denied") &&
                     run.told[0].contains(QDir::toNativeSeparators(path_)),
                 qPrintable(run.told[0]));
        const TimesFile::Stored stored = run.file.StoreEntry("Mine", 10);
        QVERIFY(!stored.saved);
        QCOMPARE(run.table.names[1], std::string("Mine"));
        QVERIFY(!run.file.ResetTimes());
        QCOMPARE(run.told.size(), 1);
    }
    QVERIFY(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(ReadBytes(path_), bytes);
    QCOMPARE(Listing(prog_), QStringList{"HiTable.dat"});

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
}

enum Cause { FolderForbidden, FileInTheWay, NoHomeAnywhere };

void TestHiFile::reasonsNameTheRealCause_data() {
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("reason");
    QTest::newRow("data folder in a folder the player may not write")
        << int(FolderForbidden) << "Permission denied";
    QTest::newRow("a file where the data folder's parent should be")
        << int(FileInTheWay) << "Not a directory";
    QTest::newRow("no home folder at all") << int(NoHomeAnywhere) << "neither HOME nor";
}

void TestHiFile::reasonsNameTheRealCause() {
    QFETCH(int, cause);
    QFETCH(QString, reason);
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
            folder = ChooseDataFolder(prog_, UserFolders{});
            break;
    }
    Run run(folder);
    AsNobody nobody;
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, Defaults()));
    QCOMPARE(run.told.size(), 1);
    QVERIFY2(run.told[0].contains(reason), qPrintable(run.told[0]));
    QVERIFY2(!run.told[0].contains("No such file"), qPrintable(run.told[0]));
    QVERIFY2(!run.told[0].contains("//"), qPrintable(run.told[0]));
    QVERIFY(!run.file.StoreEntry("Kept", 10).saved);
    QCOMPARE(run.table.names[1], std::string("Kept"));
    QCOMPARE(run.told.size(), 1);
}

void TestHiFile::dataFolderChoice_data() {
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("chosen");  // empty: none

    QTest::newRow("portable copy: its own folder, whoever runs it") << true << "/x/data"
                                                                    << "/root"
                                                                    << "/root"
                                                                    << "PROG";
    QTest::newRow("installed: XDG_DATA_HOME") << false << "/x/data"
                                              << "/home/ann"
                                              << "/home/ann"
                                              << "/x/data/zaprion";
    QTest::newRow("installed: no XDG_DATA_HOME") << false << ""
                                                 << "/home/ann"
                                                 << "/home/ann"
                                                 << "/home/ann/.local/share/zaprion";
    QTest::newRow("relative XDG_DATA_HOME is ignored") << false << "rel/data"
                                                       << "/home/ann"
                                                       << "/home/ann"
                                                       << "/home/ann/.local/share/zaprion";
    QTest::newRow("HOME unset: the account's home") << false << ""
                                                    << ""
                                                    << "/home/ann"
                                                    << "/home/ann/.local/share/zaprion";
    QTest::newRow("HOME relative: the account's home") << false << ""
                                                       << "ann"
                                                       << "/home/ann"
                                                       << "/home/ann/.local/share/zaprion";
    QTest::newRow("HOME is the root folder") << false << ""
                                             << "/"
                                             << ""
                                             << "/.local/share/zaprion";
    QTest::newRow("no home anywhere") << false << ""
                                      << ""
                                      << ""
                                      << "";
}

void TestHiFile::dataFolderChoice() {
    QFETCH(bool, portable);
    QFETCH(QString, xdg);
    QFETCH(QString, home);
    QFETCH(QString, account);
    QFETCH(QString, chosen);
    if (portable) {
        WriteBytes(prog_ + "/zaprion.portable", "");
    }
    const Result<QString> folder = ChooseDataFolder(prog_, UserFolders{xdg, home, account, {}});
    if (chosen.isEmpty()) {
        QVERIFY(!folder);
        QVERIFY(folder.Reason().find("neither HOME nor") != std::string::npos);
    } else {
        QVERIFY2(folder.HasValue(), folder.Reason().c_str());
        QCOMPARE(*folder, chosen == "PROG" ? prog_ : chosen);
    }
}

void TestHiFile::symlinkIsReplacedNotWrittenThrough_data() {
    QTest::addColumn<QByteArray>("target");  // null: the link dangles
    QTest::addColumn<bool>("loadsTarget");

    QTest::newRow("link to a table elsewhere")
        << QByteArray::fromStdString(EncodeTable(Custom("linked"))) << true;
    QTest::newRow("dangling link") << QByteArray() << false;
    QTest::newRow("link to a damaged file") << QByteArray("junk") << false;
}

void TestHiFile::symlinkIsReplacedNotWrittenThrough() {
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

void TestHiFile::fileExists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("exists");

    QTest::newRow("ordinary file") << "HiTable.dat" << int(Ordinary) << true;
    QTest::newRow("read-only file") << "HiTable.dat" << int(ReadOnly) << true;
    QTest::newRow("folder") << "HiTable.dat" << int(Folder) << false;
    QTest::newRow("hidden dot-file") << ".HiTable.dat" << int(Ordinary) << false;
    QTest::newRow("missing") << "HiTable.dat" << int(Missing) << false;
}

void TestHiFile::fileExists() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, exists);
    const QString path = prog_ + "/" + name;
    switch (kind) {
        case Ordinary:
            WriteBytes(path, "x");
            break;
        case ReadOnly:
            WriteBytes(path, "x");
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
            break;
        case Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        default:
            break;
    }
    QCOMPARE(FileExists(QFile::encodeName(path).toStdString()), exists);
}

QTEST_GUILESS_MAIN(TestHiFile)
#include "tst_besttimesfile.moc"
