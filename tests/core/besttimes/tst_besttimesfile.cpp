// Loading and saving HiTable.dat on a real disk, in temporary folders.
#include <QtTest>

#include <csignal>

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
    explicit Run(const BestTimesLocations& where)
        : file(
              table, [this](const QString& message) { told << message; }, where) {}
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
    void leftoversOfAKilledSaveAreRemovedAtStart_data();
    void leftoversOfAKilledSaveAreRemovedAtStart();
    void symlinkIsReplacedNotWrittenThrough_data();
    void symlinkIsReplacedNotWrittenThrough();
    void missingProgramFolderFallsBackToDataFolder();
    void readOnlyProgramFolder_data();
    void readOnlyProgramFolder();
    void fileExists_data();
    void fileExists();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    BestTimesLocations where_;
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
    where_ = {prog_, dir_->filePath("user/data")};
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
    QTest::newRow("program and data folders under a regular file") << int(FolderUnderAFile);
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
            where_ = {dir_->filePath("plain/prog"), dir_->filePath("plain/data")};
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

void TestHiFile::leftoversOfAKilledSaveAreRemovedAtStart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("removed");

    QTest::newRow("QSaveFile's copy, linked in before its rename")
        << "HiTable.dat.FIpesX" << int(Ordinary) << true;
    QTest::newRow("the copy that was to replace a link")
        << "HiTable.dat.new" << int(Ordinary) << true;
    QTest::newRow("QSaveFile's copy of that") << "HiTable.dat.new.aBcDeF" << int(Ordinary) << true;
    QTest::newRow("the folder probe's copy") << "HiTable.dat.probe.QwErTy" << int(Ordinary) << true;
    QTest::newRow("a damaged file kept aside") << "HiTable.dat.damaged" << int(Ordinary) << false;
    QTest::newRow("the second one kept aside") << "HiTable.dat.damaged.1" << int(Ordinary) << false;
    QTest::newRow("another name") << "HiTable.dat.bak" << int(Ordinary) << false;
    QTest::newRow("a player's backup of six letters")
        << "HiTable.dat.backup" << int(Ordinary) << false;
    QTest::newRow("the same in capitals") << "HiTable.dat.BACKUP" << int(Ordinary) << false;
    QTest::newRow("digits are not QSaveFile's") << "HiTable.dat.2024ab" << int(Ordinary) << false;
    QTest::newRow("a folder of that name") << "HiTable.dat.FIpesX" << int(Folder) << false;
}

void TestHiFile::leftoversOfAKilledSaveAreRemovedAtStart() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, removed);
    const QByteArray table = QByteArray::fromStdString(EncodeTable(Custom("kept")));
    WriteBytes(path_, table);
    for (const QString& folder : {prog_, where_.dataFolder}) {
        QVERIFY(QDir().mkpath(folder));
        if (kind == Folder) {
            QVERIFY(QDir().mkdir(folder + "/" + name));
        } else {
            WriteBytes(folder + "/" + name, "left over");
        }
    }

    Run run(where_);
    run.file.LoadTimes();
    QVERIFY(SameEntries(run.table, Custom("kept")));
    QVERIFY(run.told.isEmpty());
    QCOMPARE(ReadBytes(path_), table);
    for (const QString& folder : {prog_, where_.dataFolder}) {
        QCOMPARE(QFileInfo::exists(folder + "/" + name), !removed);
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
    QVERIFY(!QFileInfo::exists(path_ + ".new"));
}

void TestHiFile::missingProgramFolderFallsBackToDataFolder() {
    WriteBytes(dir_->filePath("plain"), "a file");
    where_.programFolder = dir_->filePath("plain/prog");
    const QString dataPath = where_.dataFolder + "/HiTable.dat";

    Run run(where_);
    QCOMPARE(run.file.SavePath(), dataPath);
    run.file.LoadTimes();
    QCOMPARE(ReadBytes(dataPath), DefaultFile());
    QVERIFY(run.told.isEmpty());
}

void TestHiFile::readOnlyProgramFolder_data() {
    QTest::addColumn<QByteArray>("programFile");  // null: none
    QTest::addColumn<QByteArray>("dataFile");     // null: none
    QTest::addColumn<QByteArray>("loadedName");
    QTest::addColumn<bool>("damaged");

    const QByteArray prog = QByteArray::fromStdString(EncodeTable(Custom("prog")));
    const QByteArray data = QByteArray::fromStdString(EncodeTable(Custom("data")));
    QTest::newRow("nothing anywhere")
        << QByteArray() << QByteArray() << QByteArray(kDefaultName) << false;
    QTest::newRow("file only in the program folder is read")
        << prog << QByteArray() << QByteArray("prog") << false;
    QTest::newRow("the data folder holds the newer file")
        << prog << data << QByteArray("data") << false;
    QTest::newRow("damaged file in the program folder stays there")
        << QByteArray("junk") << QByteArray() << QByteArray(kDefaultName) << true;
}

void TestHiFile::readOnlyProgramFolder() {
    QFETCH(QByteArray, programFile);
    QFETCH(QByteArray, dataFile);
    QFETCH(QByteArray, loadedName);
    QFETCH(bool, damaged);

    // Unprivileged code must reach both folders; only the program folder is read-only.
    QVERIFY(QFile::setPermissions(dir_->path(), kOpen));
    QVERIFY(QDir().mkpath(dir_->filePath("user")));
    QVERIFY(QFile::setPermissions(dir_->filePath("user"), kOpen | QFileDevice::WriteOther));
    if (!programFile.isNull()) {
        WriteBytes(path_, programFile);
    }
    const QString dataPath = where_.dataFolder + "/HiTable.dat";
    if (!dataFile.isNull()) {
        QVERIFY(QDir().mkpath(where_.dataFolder));
        QVERIFY(QFile::setPermissions(where_.dataFolder, kOpen | QFileDevice::WriteOther));
        WriteBytes(dataPath, dataFile);
        QVERIFY(QFile::setPermissions(dataPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther));
    }
    QVERIFY(QFile::setPermissions(prog_, kReadOnlyFolder));
    {
        AsNobody nobody;
        if (QFile(prog_ + "/probe").open(QIODevice::WriteOnly)) {
            QSKIP("cannot make a folder read-only for this process");
        }
    }

    Run run(where_);
    {
        AsNobody nobody;
        QCOMPARE(run.file.SavePath(), dataPath);
        run.file.LoadTimes();
    }
    QCOMPARE(run.table.names[1], loadedName.toStdString());
    QCOMPARE(ReadBytes(path_), programFile);
    QCOMPARE(run.told.size(), damaged ? 1 : 0);
    if (damaged) {
        QVERIFY2(
            run.told[0].contains("left where it is") && !run.told[0].contains("cannot be saved"),
            qPrintable(run.told[0]));
    }
    if (programFile.isNull() || damaged) {
        QCOMPARE(ReadBytes(dataPath), DefaultFile());
    }

    // A change goes to the data folder and is what the next run reads.
    run.table = Custom("changed");
    {
        AsNobody nobody;
        QVERIFY(run.file.SaveTimes());
    }
    QCOMPARE(ReadBytes(path_), programFile);
    Run next(where_);
    {
        AsNobody nobody;
        next.file.LoadTimes();
    }
    QVERIFY(SameEntries(next.table, Custom("changed")));
    QVERIFY(next.told.isEmpty());
    QVERIFY(QFile::setPermissions(prog_, kOpen));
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
