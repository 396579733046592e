// SPDX-License-Identifier: MIT
// The small routines the windows and the files share.
#include <QtTest>

#include "core/shared/SharedRoutines.h"

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

enum EntryKind { Ordinary, ReadOnly, Folder, Missing };

}  // namespace

class TestSharedRoutines : public QObject {
    Q_OBJECT

private slots:
    void init();

    void fileExists_data();
    void fileExists();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString prog_;
};

void TestSharedRoutines::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    prog_ = dir_->filePath("prog");
    QVERIFY(QDir().mkpath(prog_));
}

void TestSharedRoutines::fileExists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("exists");

    QTest::newRow("ordinary file") << "HiTable.dat" << int(Ordinary) << true;
    QTest::newRow("read-only file") << "HiTable.dat" << int(ReadOnly) << true;
    QTest::newRow("folder") << "HiTable.dat" << int(Folder) << false;
    QTest::newRow("hidden dot-file") << ".HiTable.dat" << int(Ordinary) << false;
    QTest::newRow("missing") << "HiTable.dat" << int(Missing) << false;
}

void TestSharedRoutines::fileExists() {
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

QTEST_GUILESS_MAIN(TestSharedRoutines)
#include "tst_sharedroutines.moc"
