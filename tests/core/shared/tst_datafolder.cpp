// SPDX-License-Identifier: MIT
// Which folder the program keeps its files in.
#include <QtTest>

#include "core/shared/DataFolder.h"

namespace {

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
    const Result<QString> folder = ChooseDataFolder(prog_, UserFolders{xdg, home, account, {}});
    if (chosen.isEmpty()) {
        QVERIFY(!folder);
        QVERIFY(folder.Reason().find("neither HOME nor") != std::string::npos);
    } else {
        QVERIFY2(folder.HasValue(), folder.Reason().c_str());
        QCOMPARE(*folder, chosen == "PROG" ? prog_ : chosen);
    }
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
