// SPDX-License-Identifier: MIT
// Best times that cannot be saved, end to end: the real window and file, a qualifying game
// played through the name entry and the Hall of Fame into a full disk or a folder without
// write permission. The old file stays as it was, the table in memory keeps the new time,
// the player is told once, and the game goes on.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <csignal>

#include <unistd.h>

#include "FileBestTimes.h"
#include "FileFixtures.h"
#include "ModalScript.h"
#include "WindowRig.h"
#include "core/besttimes/BestTimesCodec.h"
#include "core/besttimes/BestTimesFile.h"
#include "ui/besttimes/BestTimesTeller.h"
#include "ui/besttimes/HiEntry.h"
#include "ui/besttimes/HiTable.h"
#include "ui/main/ZaprWin.h"
#include "ui/shell/Messages.h"

namespace {

enum Fault { FilledTmpfs, SizeLimited, NoWritePermission };

BestTimesTable OldTable() {
    BestTimesTable table;
    table.ResetTimes();
    for (int i = 1; i <= kPlaces; ++i) {
        table.names[i] = "old " + std::to_string(i);
        table.times[i] = static_cast<Ticks>(100 * i);
    }
    return table;
}

// Takes write permission away: root ignores permission bits, so root's file-system uid
// becomes nobody's (the folder is root's and 0755); anyone else loses the write bit.
class NoWriteAccess {
public:
    explicit NoWriteAccess(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
        nobody_.emplace();
    }
    ~NoWriteAccess() {
        nobody_.reset();  // root again first, so the folder's owner may restore it
        QFile::setPermissions(
            folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QString folder_;
    std::optional<AsNobody> nobody_;
};

// Answers each modal dialog as it opens: a name and OK in the name entry, O.K in the Hall of
// Fame and in a message box. The buttons are pressed from a fresh event, since the message
// box opens inside the name entry's OK and the script must be free to see it.
struct DialogAnswers {
    QStringList seen;  // class name, and the text of a message box
    QString hallOfFameTop;
    std::vector<QPointer<QDialog>> answered;
    std::unique_ptr<ModalScript> script = ModalScript::Every([this](QDialog& dialog) {
        // Under a window manager the name entry can become the active modal dialog again
        // between the message box and its own closing: it has had its answer already.
        for (const QPointer<QDialog>& done : answered) {
            if (done == &dialog) {
                return;
            }
        }
        answered.emplace_back(&dialog);
        QAbstractButton* press = nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            seen << QStringLiteral("QMessageBox: ") + box->text();
            press = box->button(QMessageBox::Ok);
        } else if (qobject_cast<HiEntry*>(&dialog)) {
            seen << "HiEntry";
            if (seen.count("HiEntry") == 1) {
                FindChild<QLineEdit>(dialog, "PlayerName")->setText("Ann");
            }
            press = FindChild<QPushButton>(dialog, "CloseButton");
        } else if (qobject_cast<HiTable*>(&dialog)) {
            seen << "HiTable";
            hallOfFameTop = FindChild<QLabel>(dialog, "HName1")->text() + " " +
                            FindChild<QLabel>(dialog, "Score1")->text();
            press = FindChild<QPushButton>(dialog, "CmdOK");
        } else {
            seen << dialog.metaObject()->className();
            dialog.done(QDialog::Rejected);
            return;
        }
        QTimer::singleShot(0, press, &QAbstractButton::click);
    });
};

}  // namespace

class TestFullPlace : public QObject, private WindowRig {
    Q_OBJECT

private slots:
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }
    void unsavedTimeIsKeptToldOnceAndPlayGoesOn_data();
    void unsavedTimeIsKeptToldOnceAndPlayGoesOn();
};

void TestFullPlace::unsavedTimeIsKeptToldOnceAndPlayGoesOn_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a tmpfs filled to the last block")
        << int(FilledTmpfs) << "No space left on device";
    QTest::newRow("a file size limit") << int(SizeLimited) << "File too large";
    QTest::newRow("a folder without write permission")
        << int(NoWritePermission) << "Permission denied";
}

void TestFullPlace::unsavedTimeIsKeptToldOnceAndPlayGoesOn() {
    QFETCH(int, fault);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString prog = dir.filePath("prog");
    QVERIFY(QDir().mkpath(prog));
    // Readable for everyone, so that only the missing write permission counts.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    std::optional<SmallTmpfs> tmpfs;
    if (fault == FilledTmpfs) {
        tmpfs.emplace(prog);
        if (!tmpfs->Mounted()) {
            QSKIP("mounting a tmpfs needs root and a working mount");
        }
    }
    const QString path = prog + "/HiTable.dat";
    const QByteArray oldBytes = QByteArray::fromStdString(EncodeTable(OldTable()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(oldBytes) == oldBytes.size());
    }

    random.next = 0.0f;  // 250 ms wait
    QStringList told;
    FileBestTimes file(table, BestTimesTeller([&](const QString& message) {
                           told << message;
                           ShowMessage(win.get(), message);
                       }),
                       prog);
    OpenWindow(&file);
    QVERIFY(told.isEmpty());
    auto* hit = Child<QPushButton>("HitBtn");
    auto playTicks = [&](int ticks) {
        QTest::mouseClick(hit, Qt::LeftButton);
        now += 250 * kMs;
        win->Timer().CatchUp();
        now += ticks * 10 * kMs;
        win->Timer().CatchUp();
        QTest::mouseClick(hit, Qt::LeftButton);
    };

    std::optional<FileSizeLimit> limit;
    std::optional<NoWriteAccess> noAccess;
    switch (fault) {
        case FilledTmpfs:
            QVERIFY(tmpfs->Fill());
            break;
        case SizeLimited:
            limit.emplace(100);
            break;
        case NoWritePermission:
            noAccess.emplace(prog);
            break;
    }

    // A new best time: the name entry's save fails and the player is told, once, between
    // the name entry and the Hall of Fame, which still shows the new time.
    {
        DialogAnswers driver;
        playTicks(12);
        QCOMPARE(driver.seen.size(), 3);
        QCOMPARE(driver.seen[0], QStringLiteral("HiEntry"));
        QVERIFY2(driver.seen[1].startsWith("QMessageBox: ") &&
                     driver.seen[1].contains("could not be saved") &&
                     driver.seen[1].contains(reason),
                 qPrintable(driver.seen[1]));
        QCOMPARE(driver.seen[2], QStringLiteral("HiTable"));
        QCOMPARE(driver.hallOfFameTop, QStringLiteral("Ann 0:00.12"));
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(table.names[1], std::string("Ann"));
    QCOMPARE(table.times[1], Ticks(12));
    QCOMPARE(table.names[2], std::string("old 1"));
    QCOMPARE(ReadBytes(path), oldBytes);

    // The game goes on; the next failures are not told again.
    {
        DialogAnswers driver;
        playTicks(5);
        QCOMPARE(driver.seen, (QStringList{"HiEntry", "HiTable"}));
    }
    QCOMPARE(table.times[1], Ticks(5));
    QCOMPARE(table.times[2], Ticks(12));
    QVERIFY(!Playing());
    QCOMPARE(win->Rules().Count(), Ticks(0));
    QCOMPARE(told.size(), 1);
    QCOMPARE(ReadBytes(path), oldBytes);

    // Once there is room again, the next change is saved.
    limit.reset();
    noAccess.reset();
    if (tmpfs) {
        QVERIFY(QFile::remove(prog + "/filler"));
    }
    QVERIFY(file.file.SaveTimes());
    const auto saved = DecodeTable(ReadBytes(path).toStdString());
    QVERIFY(saved.HasValue());
    QCOMPARE(saved->names[0], std::string("Ann"));
    QCOMPARE(saved->times[0], Ticks(5));
    QCOMPARE(saved->times[1], Ticks(12));
    QCOMPARE(told.size(), 1);
    CloseWindow();
}

QTEST_MAIN(TestFullPlace)
#include "tst_fullplace.moc"
