// SPDX-License-Identifier: MIT
// Two copies of the game, as two real processes, storing new best times into one file at the
// same time: no saved entry may be lost to the other copy's save.
#include <QtTest>

#include <algorithm>
#include <utility>
#include <vector>

#include "FileFixtures.h"
#include "core/besttimes/BestTimesCodec.h"

class TestTwoCopies : public QObject {
    Q_OBJECT

private slots:
    void everySavedEntryIsInTheFinalFile();
    void historyRecordsThePlaceTheHallOfFameShows();
};

void TestTwoCopies::everySavedEntryIsInTheFinalFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    constexpr int kMilliseconds = 3000;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (const char* copy : {"0", "1"}) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(HISAVER_PATH),
                       {"--entries", dir.path(), copy, QString::number(kMilliseconds)});
        copies.push_back(std::move(process));
    }
    // Each entry is the best its copy has stored, so the final file must hold the ten best
    // of all entries saved: any save that wrote a stale table drops some of them.
    std::vector<std::pair<int, QByteArray>> saved;
    int reportedFirst = 0;
    for (auto& process : copies) {
        QVERIFY(process->waitForFinished(kMilliseconds + 60'000));
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                 process->readAllStandardError().constData());
        const QList<QByteArray> lines = process->readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 3) {
                saved.emplace_back(fields[1].toInt(), fields[0]);
                reportedFirst += fields[2] == "1";
            }
        }
    }
    qInfo("%zu entries saved, %d of them told 1st", saved.size(), reportedFirst);
    QVERIFY(saved.size() >= 2 * std::size_t{kPlaces});
    std::sort(saved.begin(), saved.end());

    const auto final = DecodeTable(ReadBytes(dir.filePath("HiTable.dat")).toStdString());
    QVERIFY(final.HasValue());
    for (int i = 0; i < kPlaces; ++i) {
        QCOMPARE(QByteArray::fromStdString(final->names[i]), saved[i].second);
        QCOMPARE(int(final->times[i]), saved[i].first);
    }
    QCOMPARE(Listing(dir.path()), QStringList{"HiTable.dat"});
}

// Two copies finishing close times, one after the other's save: each game's place in the
// history is the row the Hall of Fame shows its entry in once it is saved, and the history
// holds exactly the places the copies were told.
void TestTwoCopies::historyRecordsThePlaceTheHallOfFameShows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    constexpr int kMilliseconds = 2000;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (const char* copy : {"0", "1"}) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(HISAVER_PATH),
                       {"--games", dir.path(), copy, QString::number(kMilliseconds)});
        copies.push_back(std::move(process));
    }
    std::vector<std::pair<int, int>> told;  // time, place
    int behindTheOther = 0;
    for (auto& process : copies) {
        QVERIFY(process->waitForFinished(kMilliseconds + 60'000));
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                 process->readAllStandardError().constData());
        for (const QByteArray& line : process->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 4) {
                continue;
            }
            const int place = fields[2].toInt();
            // A time the other copy's ten better ones left no place: none to show it in.
            QVERIFY2(place == 0 ? fields[3] == "-" : fields[3] == fields[0], line.constData());
            behindTheOther += place > 1;
            told.emplace_back(fields[1].toInt(), place);
        }
    }
    qInfo("%zu games, %d of them placed behind the other copy's", told.size(), behindTheOther);
    QVERIFY(told.size() >= 4);

    QProcess show;
    show.start(QStringLiteral(HISAVER_PATH), {"--show", dir.path()});
    QVERIFY(show.waitForFinished(60'000) && show.exitCode() == 0);
    std::vector<std::pair<int, int>> recorded;
    for (const QByteArray& line : show.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == "game") {
            recorded.emplace_back(fields[1].toInt(), fields[2].toInt());
        }
    }
    std::sort(told.begin(), told.end());
    std::sort(recorded.begin(), recorded.end());
    QVERIFY(recorded == told);
}

QTEST_GUILESS_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
