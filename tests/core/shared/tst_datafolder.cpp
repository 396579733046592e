// SPDX-License-Identifier: MIT
// Which folder the program keeps its files in.
#include <QtTest>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/shared/DataFolder.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    void init();

    void dataFolderChoice_data();
    void dataFolderChoice();
    void folderNamesThatAreNotUtf8_data();
    void folderNamesThatAreNotUtf8();
    void aRunWritesOnlyIntoTheFolderItNames_data();
    void aRunWritesOnlyIntoTheFolderItNames();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString prog_;
};

void TestDataFolder::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    prog_ = dir_->filePath("prog");
    QVERIFY(QDir().mkpath(prog_));
}

void TestDataFolder::dataFolderChoice_data() {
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

void TestDataFolder::dataFolderChoice() {
    QFETCH(bool, portable);
    QFETCH(QString, xdg);
    QFETCH(QString, home);
    QFETCH(QString, account);
    QFETCH(QString, chosen);
    if (portable) {
        WriteBytes(prog_ + "/zaprion.portable", "");
    }
    const Result<QString> folder = ChooseDataFolder(
        QFile::encodeName(prog_),
        UserFolders{
            QFile::encodeName(xdg), QFile::encodeName(home), QFile::encodeName(account), {}});
    if (chosen.isEmpty()) {
        QVERIFY(!folder);
        QCOMPARE(folder.Error().step, Failure::Step::ChooseFolder);
        QCOMPARE(folder.Error().cause, Failure::Cause::NoHome);
    } else {
        QVERIFY2(folder.HasValue(), folder.Reason().c_str());
        QCOMPARE(*folder, chosen == "PROG" ? prog_ : chosen);
    }
}

// A name Qt cannot hold unchanged is never swapped for another folder: not for U+FFFD in its
// place, not for the home folder when a portable copy's own folder has such a name.
void TestDataFolder::folderNamesThatAreNotUtf8_data() {
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("progName");
    QTest::addColumn<QByteArray>("chosen");  // empty: none, and why names the folder

    QTest::newRow("XDG_DATA_HOME ending in bytes that are not UTF-8: no folder at all")
        << false << QByteArray("/x/data\xff\xfe") << QByteArray("/home/ann") << QByteArray("prog")
        << QByteArray();
    QTest::newRow("HOME not UTF-8: no folder at all")
        << false << QByteArray() << QByteArray("/home/\xe9") << QByteArray("prog") << QByteArray();
    QTest::newRow("portable copy in a folder not UTF-8: never the home folder instead")
        << true << QByteArray() << QByteArray("/home/ann") << QByteArray("prog\xe9")
        << QByteArray();
    QTest::newRow("installed copy in a folder not UTF-8: the home folder, as ever")
        << false << QByteArray() << QByteArray("/home/ann") << QByteArray("prog\xe9")
        << QByteArray("/home/ann/.local/share/zaprion");
    QTest::newRow("valid UTF-8 beyond ASCII is a name like any other")
        << false << QByteArray("/x/d\xc3\xa9j\xc3\xa0") << QByteArray("/home/ann")
        << QByteArray("prog") << QByteArray("/x/d\xc3\xa9j\xc3\xa0/zaprion");
}

void TestDataFolder::folderNamesThatAreNotUtf8() {
    QFETCH(bool, portable);
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, progName);
    QFETCH(QByteArray, chosen);
    const QByteArray prog = QFile::encodeName(dir_->path()) + '/' + progName;
    QVERIFY(::mkdir(prog.constData(), 0700) == 0 || errno == EEXIST);
    // QTemporaryDir cannot name what is inside a folder that is not UTF-8.
    const auto removeProg = qScopeGuard([&prog] {
        ::unlink((prog + "/zaprion.portable").constData());
        ::rmdir(prog.constData());
    });
    if (portable) {
        QFile marker;
        QVERIFY(marker.open(::creat((prog + "/zaprion.portable").constData(), 0600),
                            QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    }
    const Result<QString> folder = ChooseDataFolder(prog, UserFolders{xdg, home, {}, {}});
    if (chosen.isEmpty()) {
        QVERIFY(!folder);
        QCOMPARE(folder.Error().step, Failure::Step::ChooseFolder);
        QVERIFY(!folder.Error().file.isEmpty());
    } else {
        QVERIFY2(folder.HasValue(), folder.Reason().c_str());
        QCOMPARE(QFile::encodeName(*folder), chosen);
    }
}

namespace {

// Runs `program` with exactly `environment` (bytes, as the system passes them) and its output
// into `output`; the exit status, or -1 when it had to be killed.
int RunWithEnvironment(const std::string& program, const std::vector<std::string>& environment,
                       const std::string& output) {
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -2;
    }
    // A hang guard only: a start takes a fraction of this.
    QDeadlineTimer deadline(60'000);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        QThread::msleep(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file under `root`, as bytes relative to it.
std::set<std::string> FilesUnder(const std::filesystem::path& root) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files.insert(entry.path().lexically_relative(root).string());
        }
    }
    return files;
}

}  // namespace

// The real start, in a child with the system's bytes for its environment and its own folder:
// the best times go into the folder chosen, or, when its name cannot be used, nowhere.
void TestDataFolder::aRunWritesOnlyIntoTheFolderItNames_data() {
    QTest::addColumn<QByteArray>("progName");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QByteArray>("xdgName");
    QTest::addColumn<QByteArray>("written");  // the file's place under the scratch folder, or empty

    QTest::newRow("XDG_DATA_HOME ending in \\xff\\xfe")
        << QByteArray("prog") << false << QByteArray("data\xff\xfe") << QByteArray();
    QTest::newRow("a portable copy in a folder named with \\xe9")
        << QByteArray("prog\xe9") << true << QByteArray("data") << QByteArray();
    QTest::newRow("a portable copy in a folder named in UTF-8")
        << QByteArray("prog\xc3\xa9") << true << QByteArray("data")
        << QByteArray("prog\xc3\xa9/HiTable.dat");
    QTest::newRow("an installed copy with XDG_DATA_HOME in UTF-8")
        << QByteArray("prog") << false << QByteArray("d\xc3\xa9")
        << QByteArray("d\xc3\xa9/zaprion/HiTable.dat");
}

void TestDataFolder::aRunWritesOnlyIntoTheFolderItNames() {
    QFETCH(QByteArray, progName);
    QFETCH(bool, portable);
    QFETCH(QByteArray, xdgName);
    QFETCH(QByteArray, written);
    namespace fs = std::filesystem;
    const fs::path scratch = QFile::encodeName(dir_->path()).toStdString() + "/run";
    const auto removeScratch = qScopeGuard([&scratch] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    });
    const fs::path prog = scratch / progName.toStdString();
    fs::create_directories(prog);
    fs::create_directories(scratch / "home");
    fs::copy_file(DATAFOLDERPROBE_PATH, prog / "datafolderprobe");
    if (portable) {
        std::FILE* marker = std::fopen((prog / "zaprion.portable").c_str(), "w");
        QVERIFY(marker != nullptr);
        std::fclose(marker);
    }
    std::set<std::string> before = FilesUnder(scratch);
    const std::string output =
        (fs::path(QFile::encodeName(dir_->path()).toStdString()) / "out").string();

    const int status = RunWithEnvironment(
        (prog / "datafolderprobe").string(),
        {"HOME=" + (scratch / "home").string(),
         "XDG_DATA_HOME=" + (scratch / xdgName.toStdString()).string(), "LANG=C.UTF-8"},
        output);
    const QByteArray said = ReadAll(QString::fromStdString(output));
    QCOMPARE(status, written.isEmpty() ? 1 : 0);

    std::set<std::string> expected = before;
    if (!written.isEmpty()) {
        expected.insert(written.toStdString());
    }
    QCOMPARE(FilesUnder(scratch), expected);
    if (written.isEmpty()) {
        // Told which folder's name cannot be used, as the system spells it.
        QVERIFY2(said.startsWith(QByteArray::number(int(Failure::Step::ChooseFolder)) + ' ') &&
                     said.contains(": " + QByteArray::number(int(Failure::Cause::NotUtf8)) + ' '),
                 said.constData());
    } else {
        QVERIFY2(said.startsWith("folder " + QByteArray::fromStdString(scratch.string()) + '/'),
                 said.constData());
    }
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
