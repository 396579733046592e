// SPDX-License-Identifier: MIT
// The history store on a real disk: what it writes reads back, old files are upgraded, damaged
// ones kept aside, copies of the game append side by side, and a kill loses no committed game.
// The recorder writes on its own thread and tells the player on the GUI thread.
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include "FileFixtures.h"
#include "HistoryRaw.h"
#include "core/history/HistoryCsv.h"
#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryStore.h"
#include "core/history/PendingGames.h"

namespace {

// Milliseconds since the epoch for 10:00 UTC on 1 June 2024. The raw SQL further down repeats the
// number as a literal, so the two have to change together.
constexpr qint64 kJune2024 = 1717236000000;

// The record comes in by value, so only the copy handed back carries the new onset and calls can
// be nested.
GameRecord WithOnset(GameRecord game, OnsetSource onset) {
    game.onset = onset;
    return game;
}

// Sets the reaction and the zone offset together. Of the sample games only the first goes through
// here, which is why later checks expect exactly one row with a reaction.
GameRecord WithReaction(GameRecord game, qint64 reactionUs, int utcOffsetS) {
    game.reactionUs = reactionUs;
    game.utcOffsetS = utcOffsetS;
    return game;
}

// The four records cover the edges of what may be stored: ticks of 0 and of kMaxTicks, a foul
// without ticks, places 0 and 10, and a negative zone offset. They are listed oldest first, and
// many tests count on there being four, two of them with the default onset. The vector is built
// anew on each call, so a test may change its copy.
std::vector<GameRecord> SampleGames() {
    return {
        WithReaction(GameRecord::Stop(21, PressInput::Mouse, PressTiming::EventStamp, 1, kJune2024),
                     213456, -5 * 3600),
        WithOnset(GameRecord::Foul(PressInput::Space, PressTiming::Arrival, kJune2024 + 1000),
                  OnsetSource::Drawn),
        WithOnset(GameRecord::Stop(kMaxTicks, PressInput::Enter, PressTiming::Arrival, 0,
                                   kJune2024 + 2000),
                  OnsetSource::Presented),
        // Finished in the same millisecond as the one before: the order of recording decides.
        GameRecord::Stop(0, PressInput::Space, PressTiming::EventStamp, 10, kJune2024 + 2000),
    };
}

// Turns a failed read into nullopt, so that comparing it with an expected list fails the test
// instead of dereferencing an error. An empty history is different: it gives an optional that
// holds an empty vector.
std::optional<std::vector<GameRecord>> AllOf(HistoryStore& store) {
    const Result<std::vector<GameRecord>> games = store.AllGames();
    return games ? std::optional(*games) : std::nullopt;
}

QString FileIn(const QTemporaryDir& dir) {
    return dir.filePath(QLatin1String(kHistoryFileName));
}

// A failed QVERIFY returns only from the function it stands in. The test is marked as failed, but
// the caller of this helper still runs on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Counts what is in the table through a connection of its own, so rows the store leaves out are
// counted too. The condition is pasted into the SQL as it stands; the default of 1 is true for
// every row.
qint64 RowCount(const QString& path, const QString& where = QStringLiteral("1")) {
    RawHistory raw(path);
    return raw.Value(QStringLiteral("SELECT COUNT(*) FROM games WHERE ") + where).toLongLong();
}

// The games an appender with this tag wrote, as numbers 1, 2, ...
QString TagRange(qint64 tag) {
    // Both ends are open. Tag 2 gives finished_utc above 2000000000 and below 3000000000, so game
    // number 5 of that tag is 2000000005 and no two tags can share a row.
    return QStringLiteral("finished_utc > %1 AND finished_utc < %2")
        .arg(tag * 1000000000)
        .arg((tag + 1) * 1000000000);
}

}  // namespace

// Each test that touches the disk makes temporary folders of its own, so no history passes from
// one slot or data row to the next. The store and the recorder do the work, while RawHistory looks
// at the same file from outside, so that a mistake in the store's reading cannot hide one in its
// writing.
class TestHistoryStore : public QObject {
    Q_OBJECT

private slots:
    void roundTrip() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY2(store.IsOpen(), store.Opened().Reason().c_str());
        QCOMPARE(store.Path(), FileIn(dir));
        QVERIFY(store.Append(SampleGames()));

        // Another connection, as a later run would be, reads the same games.
        HistoryStore again(dir.path());
        QCOMPARE(AllOf(again), std::optional(SampleGames()));
        const auto recent = again.RecentGames(10);
        QVERIFY(recent);
        QCOMPARE(recent->size(), std::size_t(4));
        // Recent games come newest first, so index 0 must be the sample at index 3. Samples 2 and
        // 3 finished in the same millisecond, so only the order of recording can put 3 before 2.
        for (std::size_t i = 0; i < recent->size(); ++i) {
            QCOMPARE((*recent)[i].game, SampleGames()[3 - i]);
        }
        QVERIFY(!store.Damaged());

        RawHistory raw(FileIn(dir));
        QCOMPARE(raw.Value("PRAGMA user_version").toInt(), kHistorySchemaVersion);
        // WAL mode is kept in the database file itself, so a new connection that never asked for
        // it still reports it.
        QCOMPARE(raw.Value("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        // The first and last samples never set an onset, so this also pins the default of
        // GameRecord::Stop to the word flushed.
        QCOMPARE(raw.Value("SELECT group_concat(onset) FROM games").toString(),
                 QStringLiteral("flushed,drawn,presented,flushed"));
        // A foul has no ticks, and the column must hold NULL for it rather than 0, since 0 is a
        // valid time for a stop.
        QVERIFY(raw.Value("SELECT ticks FROM games WHERE outcome = 'foul'").isNull());
    }

    void aBatchIsWrittenWholeOrNotAtAll() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        // The four good games stand before the bad one. If rows were committed one by one, those
        // four would be left behind and the check for an empty history below would fail.
        std::vector<GameRecord> games = SampleGames();
        // Place 11 does not exist, so the database refuses the row and with it the batch.
        games.push_back(GameRecord::Stop(30, PressInput::Mouse, PressTiming::EventStamp, 11));
        const Result<void> refused = store.Append(games);
        QVERIFY(!refused);
        QCOMPARE(refused.Error().step, Failure::Step::Write);
        QVERIFY(!refused.Reason().empty());
        QCOMPARE(AllOf(store), std::optional(std::vector<GameRecord>{}));
        // The refused batch must not leave a transaction open or the store unusable: the same
        // object takes the next batch.
        QVERIFY(store.Append(SampleGames()));
        QCOMPARE(store.AllGames()->size(), std::size_t(4));
    }

    void clearDeletesEveryGame() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        QVERIFY(store.Append(SampleGames()));
        QVERIFY(store.Clear());
        QCOMPARE(AllOf(store), std::optional(std::vector<GameRecord>{}));
        // The figures are computed from a snapshot and not from the list of games, so they are
        // checked on their own for anything left over from before the clearing.
        QCOMPARE(ComputeFigures(*store.Snapshot(QDateTime::currentDateTime())).games, 0);
        QVERIFY(store.Append(SampleGames()));
        // Four and not eight: the raw count shows that the rows were really deleted, not merely
        // hidden from the store's own reads.
        QCOMPARE(RowCount(FileIn(dir)), 4);
    }

    void pagesOfRecentGamesCoverEveryGameOnce() {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        // The ticks double as the recording number, from 0 to 249, so the order in which games
        // come back can be read straight from them.
        std::vector<GameRecord> games;
        for (int i = 0; i < 250; ++i) {
            // Three games to a millisecond: a page may end between two of them.
            games.push_back(GameRecord::Stop(static_cast<Ticks>(i), PressInput::Mouse,
                                             PressTiming::EventStamp, 0, kJune2024 + i / 3));
        }
        QVERIFY(store.Append(games));
        std::vector<Ticks> seen;
        std::optional<GamesCursor> after;
        // The pages hold games 249 to 150, then 149 to 50, then 49 to 0. The fourth is empty, and
        // that is what ends the loop; a short page alone does not.
        for (;;) {
            const auto page = store.RecentGames(100, after);
            QVERIFY(page);
            if (page->empty()) {
                break;
            }
            for (const StoredGame& stored : *page) {
                seen.push_back(*stored.game.ticks);
            }
            // The cursor needs the id as well as the time. The second page ends at game 50, which
            // shares its millisecond with 49 and 48 because 50 / 3, 49 / 3 and 48 / 3 are all 16.
            // With the time alone the next page would either skip those two or return game 50
            // again.
            after = GamesCursor{page->back().game.finishedUtcMs, page->back().id};
        }
        QCOMPARE(seen.size(), std::size_t(250));
        // A game that was skipped, repeated or out of place would shift every later value, so this
        // one comparison covers all three.
        for (int i = 0; i < 250; ++i) {
            QCOMPARE(seen[i], Ticks(249 - i));
        }
    }

    void olderFileBroughtUpToDate_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("rows");
        // No SQL is run for this row, so the store meets the zero-byte file itself, which SQLite
        // takes for a database without tables.
        QTest::newRow("an empty file") << QStringList{} << 0;
        QTest::newRow("version 0: the table without its version or indexes")
            << QStringList{"CREATE TABLE games (id INTEGER PRIMARY KEY, finished_utc INTEGER, "
                           "outcome TEXT, ticks INTEGER, input TEXT, timing TEXT, place INTEGER)",
                           "INSERT INTO games VALUES (1, 1717236000000, 'stop', 25, 'mouse', "
                           "'event_stamp', 3)",
                           "INSERT INTO games VALUES (2, 1717236001000, 'foul', NULL, 'enter', "
                           "'arrival', 0)"}
            << 2;
        // This table comes with three indexes of its own. The test expects a single index
        // afterwards, so the upgrade has to drop old ones as well as add the new columns.
        QTest::newRow("version 1: games from before the onset was kept")
            << QStringList{"CREATE TABLE games (id INTEGER PRIMARY KEY, finished_utc INTEGER NOT "
                           "NULL, outcome TEXT NOT NULL, ticks INTEGER, input TEXT NOT NULL, "
                           "timing TEXT NOT NULL, place INTEGER NOT NULL DEFAULT 0)",
                           "CREATE INDEX games_by_outcome_ticks ON games (outcome, ticks)",
                           "CREATE INDEX games_by_outcome_finish ON games (outcome, finished_utc)",
                           "CREATE INDEX games_by_finish ON games (finished_utc)",
                           "INSERT INTO games VALUES (1, 1717236000000, 'stop', 25, 'mouse', "
                           "'event_stamp', 3)",
                           "PRAGMA user_version = 1"}
            << 1;
    }
    void olderFileBroughtUpToDate() {
        QFETCH(QStringList, setup);
        QFETCH(int, rows);
        QTemporaryDir dir;
        // The file exists before any connection opens it, so each row goes down the path of an
        // existing history and not that of a missing one.
        WriteBytes(FileIn(dir), {});
        {
            // The braces close this connection before the store opens the file, so the upgrade
            // does not compete with it for a lock.
            RawHistory raw(FileIn(dir));
            for (const QString& sql : setup) {
                QVERIFY(raw.Exec(sql));
            }
        }
        HistoryStore store(dir.path());
        QVERIFY2(store.IsOpen(), store.Opened().Reason().c_str());
        QVERIFY(!store.ReadOnly());
        QVERIFY(!store.Damaged());
        const auto kept = store.AllGames();
        QCOMPARE(int(kept->size()), rows);
        // Every game of an older file was timed from the flush.
        for (const GameRecord& game : *kept) {
            QCOMPARE(game.onset, OnsetSource::Flushed);
        }
        QVERIFY(store.Append(SampleGames()));
        // The old rows stay and the four samples join them: 2 + 4 = 6 rows for version 0, 1 + 4 =
        // 5 for version 1, and 4 for the empty file.
        QCOMPARE(RowCount(FileIn(dir)), rows + 4);

        RawHistory raw(FileIn(dir));
        QCOMPARE(raw.Value("PRAGMA user_version").toInt(), kHistorySchemaVersion);
        QCOMPARE(raw.Value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                           "tbl_name = 'games'")
                     .toInt(),
                 1);
        // Two of the samples are flushed, the first and the last, and the older games all count as
        // flushed. For version 0 that makes 2 + 2 = 4.
        QCOMPARE(RowCount(FileIn(dir), QStringLiteral("onset = 'flushed'")), rows + 2);
        // Older games have no measured reaction.
        QCOMPARE(RowCount(FileIn(dir), QStringLiteral("reaction_us IS NOT NULL")), 1);
        QCOMPARE(raw.Value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // A file of a later version may mean something else by what it adds: it is shown, never
    // upgraded, switched to WAL or appended to.
    void aLaterVersionIsReadNotWritten() {
        // Taken from the current version rather than written as a number, so the test still means
        // a later file after the schema moves on.
        const int kLater = kHistorySchemaVersion + 1;
        QTemporaryDir dir;
        WriteBytes(FileIn(dir), {});
        {
            RawHistory raw(FileIn(dir));
            for (const char* sql :
                 {"CREATE TABLE games (id INTEGER PRIMARY KEY, finished_utc INTEGER, outcome "
                  "TEXT, ticks INTEGER CHECK (ticks BETWEEN 0 AND 2147483647), input TEXT, "
                  "timing TEXT, place INTEGER, onset TEXT, reaction_us INTEGER, utc_offset_s "
                  "INTEGER, note TEXT)",
                  "INSERT INTO games VALUES (1, 1717236000000, 'stop', 25, 'mouse', "
                  "'event_stamp', 3, 'presented', 251234, 7200, 'x')",
                  // Its times may be longer than this version can show.
                  "INSERT INTO games VALUES (2, 1717236001000, 'stop', 40000, 'mouse', "
                  "'event_stamp', 0, 'presented', NULL, 0, 'x')"}) {
                QVERIFY(raw.Exec(QString::fromLatin1(sql)));
            }
            // The version is set last, once the table and its rows are in place. This number is
            // what the store must go by, and report back in ReadOnly().
            QVERIFY(raw.Exec(QStringLiteral("PRAGMA user_version = %1").arg(kLater)));
        }
        // The bytes are taken after the raw connection has closed and before the store opens, so
        // any later difference comes from the store.
        const QByteArray before = ReadBytes(FileIn(dir));
        HistoryStore store(dir.path());
        QVERIFY2(store.IsOpen(), store.Opened().Reason().c_str());
        QVERIFY(store.ReadOnly());
        QCOMPARE(store.ReadOnly()->why, ReadOnlyHistory::Why::NewerVersion);
        QCOMPARE(store.ReadOnly()->version, kLater);
        const auto games = store.AllGames();
        QVERIFY(games);
        // Of the two rows only the one with 25 ticks can be shown. The one with 40000 appears just
        // as leftOut in the figures further down.
        QCOMPARE(games->size(), std::size_t(1));
        QCOMPARE(games->front().onset, OnsetSource::Presented);
        QCOMPARE(games->front().reactionUs, std::optional<qint64>(251234));
        const HistoryFigures figures =
            ComputeFigures(*store.Snapshot(QDateTime::currentDateTime()));
        QCOMPARE(figures.games, 1);
        QCOMPARE(figures.best, std::optional<Ticks>(25));
        QCOMPARE(figures.leftOut, 1);
        // Its own rows are its own business: nothing to tell at the start.
        QCOMPARE(store.RowsLeftOut(), 0);
        QVERIFY(!store.Append(SampleGames()));
        QVERIFY(!store.Clear());
        QCOMPARE(ReadBytes(FileIn(dir)), before);
        // Switching the file to WAL would make SQLite put a journal beside it under this name, so
        // its absence is checked along with the unchanged bytes.
        QVERIFY(!QFileInfo::exists(FileIn(dir) + QStringLiteral("-wal")));
    }

    // Whatever stands at the name, nothing is written through it or in its place, and opening
    // never waits on it.
    void notARegularFileIsLeftAlone_data() {
        // The first column chooses what is put in place, the second is the kind of file the
        // failure must name. Both sorts of link expect SymLink, so the link itself has to be
        // judged and not what it points to.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FileKind>("found");
        QTest::newRow("a link to another program's database") << "link" << FileKind::SymLink;
        QTest::newRow("a dangling link") << "dangling" << FileKind::SymLink;
        QTest::newRow("a FIFO") << "fifo" << FileKind::Fifo;
        QTest::newRow("a folder") << "folder" << FileKind::Directory;
        QTest::newRow("a link at the journal's name, named") << "wal-link" << FileKind::SymLink;
    }
    void notARegularFileIsLeftAlone() {
        QFETCH(QString, kind);
        QFETCH(FileKind, found);
        QTemporaryDir dir;
        const QString other = dir.filePath("other.sqlite");
        if (kind == QLatin1String("link")) {
            // Only the plain link gets a real database to point at. In the dangling and wal-link
            // rows this file is never made, so anything that followed the link would create it and
            // show up in the listing.
            RawHistory raw(other);
            QVERIFY(raw.Exec("CREATE TABLE notes (text TEXT)"));
        }
        // The path the failure must name. For wal-link it is the journal's name, since the history
        // itself is then an ordinary file.
        const QString named =
            kind == QLatin1String("wal-link") ? FileIn(dir) + QStringLiteral("-wal") : FileIn(dir);
        // A proper history is made first and closed at once by the inner braces. Closing the last
        // connection removes SQLite's own journal, which frees the name for the link.
        if (kind == QLatin1String("wal-link")) {
            { HistoryStore made(dir.path()); }
            QVERIFY(QFile::link(other, named));
        } else if (kind == QLatin1String("link") || kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(other, FileIn(dir)));
        } else if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally blocks until somebody opens it for writing.
            // Nobody does so here, so a store that opened it before looking at its kind would hang
            // the test.
            QCOMPARE(mkfifo(QFile::encodeName(FileIn(dir)).constData(), 0600), 0);
        } else {
            QVERIFY(QDir(dir.path()).mkdir(QLatin1String(kHistoryFileName)));
        }
        const QByteArray before = ReadBytes(other);
        // QDir::System is needed for the listing to include FIFOs and dangling links; without it
        // those rows would compare lists that miss the very thing being tested.
        const QStringList listing =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

        HistoryStore store(dir.path());
        QVERIFY(!store.IsOpen());
        QCOMPARE(store.Opened().Error().step, Failure::Step::CheckKind);
        QCOMPARE(store.Opened().Error().file, named);
        QCOMPARE(store.Opened().Error().found, found);
        QVERIFY(!store.Append(SampleGames()));
        QCOMPARE(ReadBytes(other), before);
        // The same names as before: no journal, no fresh history and no copy set aside has
        // appeared in the folder.
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            listing);
    }

    // The figures of a history this user may not write are still shown; recording is off and
    // says why. Root writes anything, so the reader runs as nobody.
    void aHistoryThePlayerMayNotWriteIsRead_data() {
        QTest::addColumn<bool>("folderWritable");
        QTest::newRow("a read-only file in a folder the player may write") << true;
        QTest::newRow("a read-only file in a read-only folder") << false;
    }
    void aHistoryThePlayerMayNotWriteIsRead() {
        QFETCH(bool, folderWritable);
        QTemporaryDir dir;
        {
            // The store has to be closed before the bytes are read. Closing moves the games from
            // the journal into the main file, which then holds both of them and can be read alone.
            HistoryStore store(dir.path());
            QVERIFY(store.Append({SampleGames()[0], SampleGames()[1]}));
        }
        const QByteArray before = ReadBytes(FileIn(dir));
        // File permissions do not hold root back, so under root the reader has to run as another
        // user. For an ordinary user the permissions set below are enough.
        const bool root = geteuid() == 0;
        QFile::setPermissions(FileIn(dir), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The execute bits on the folder let a user reach the files inside it. Without them the
        // reader could not open the history at all, and the test would be about something else.
        QFile::Permissions folder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (folderWritable) {
            if (root) {
                // Only the owner gets write permission below, so under root the folder must first
                // belong to the account the reader runs as. Otherwise the writable row would test
                // a read-only folder again.
                QCOMPARE(chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
            }
            folder |= QFile::WriteOwner;
        }
        QVERIFY(QFile::setPermissions(dir.path(), folder));

        QProcess reader;
        QString program = QStringLiteral(HISTORYREADER_PATH);
        QStringList arguments{dir.path()};
        if (root) {
            // The double dash ends runuser's own options, so that the reader's path and arguments
            // are passed on untouched.
            arguments = QStringList{"-u", "nobody", "--", program} + arguments;
            program = QStringLiteral("runuser");
        }
        reader.start(program, arguments);
        QVERIFY(reader.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(reader.readAllStandardOutput());
        QVERIFY2(reader.exitCode() == 0, qPrintable(reader.readAllStandardError()));
        // The start and the end of the output are fixed: opened, read-only, two games read, append
        // refused. The reason between them is system text, so only the part about permission is
        // looked for, in the next check.
        QVERIFY2(said.startsWith("open 1\nread-only ") && said.endsWith("games 2\nappend 0\n"),
                 qPrintable(said));
        QVERIFY2(said.contains("Permission denied"), qPrintable(said));
        QCOMPARE(ReadBytes(FileIn(dir)), before);
        // Gives the owner write permission on the folder back, without which an ordinary user
        // could not delete what is in it when the temporary folder is removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Rows another program wrote, or a damaged disk: each is left out of every figure, the
    // table and the export, and counted; the start-up check keeps them, since a row that breaks
    // a constraint is no damaged file.
    void hostileRowsAreLeftOutOfEverything_data() {
        // finished_utc, outcome, ticks, input, timing, place, onset
        QTest::addColumn<QString>("values");
        // Half a second after the first sample and half a second before the second. A bad row that
        // slipped through would therefore land in the middle of the lists and not at an end where
        // a limit might hide it.
        const QString when = QString::number(kJune2024 + 500);
        QTest::newRow("a time past 16 bits")
            << when + ", 'stop', 40000, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("a negative time")
            << when + ", 'stop', -5, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("a time in words")
            << when + ", 'stop', 'abc', 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("a time past any integer")
            << when + ", 'stop', 1e30, 'mouse', 'event_stamp', 0, 'flushed'";
        // SQLite keeps a fraction as a REAL even in an INTEGER column, so such a value can really
        // stand in a file. It must be refused and not rounded to 25 or 26.
        QTest::newRow("a time with a fraction")
            << when + ", 'stop', 25.5, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("a time as bytes")
            << when + ", 'stop', X'19', 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("a stop without a time")
            << when + ", 'stop', NULL, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("a foul with a time")
            << when + ", 'foul', 30, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("an outcome this version does not know")
            << when + ", 'draw', 30, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("no outcome") << when + ", NULL, 30, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("an unknown input")
            << when + ", 'stop', 30, 'joystick', 'event_stamp', 0, 'flushed'";
        QTest::newRow("an unknown timing")
            << when + ", 'stop', 30, 'mouse', 'guessed', 0, 'flushed'";
        QTest::newRow("an unknown onset")
            << when + ", 'stop', 30, 'mouse', 'event_stamp', 0, 'foreseen'";
        // Places run from 0 to 10, and the samples hold both ends, so 11 is the first value past
        // the range.
        QTest::newRow("a place past the tenth")
            << when + ", 'stop', 30, 'mouse', 'event_stamp', 11, 'flushed'";
        QTest::newRow("a place in words")
            << when + ", 'stop', 30, 'mouse', 'event_stamp', 'first', 'flushed'";
        QTest::newRow("a date before 1970")
            << "-1, 'stop', 30, 'mouse', 'event_stamp', 0, 'flushed'";
        // The first millisecond of the year 10000 in UTC, just one past the last date that is
        // accepted.
        QTest::newRow("a date past the year 9999")
            << "253402300800000, 'stop', 30, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("a date in words")
            << "'yesterday', 'stop', 30, 'mouse', 'event_stamp', 0, 'flushed'";
        QTest::newRow("no date") << "NULL, 'stop', 30, 'mouse', 'event_stamp', 0, 'flushed'";
    }
    void hostileRowsAreLeftOutOfEverything() {
        QFETCH(QString, values);
        // Two folders get the same four games, and only one gets the bad row. What the store says
        // about the clean one is the expected answer for the other.
        QTemporaryDir clean;
        QTemporaryDir dir;
        for (const QTemporaryDir* d : {&clean, &dir}) {
            HistoryStore store(d->path());
            QVERIFY(store.Append(SampleGames()));
        }
        QVERIFY(InsertPastConstraints(FileIn(dir), values));
        // Makes sure the bad row really went in; if it had been refused, the checks below would
        // pass without testing anything.
        QCOMPARE(RowCount(FileIn(dir)), 5);

        HistoryStore store(dir.path());
        QVERIFY2(store.IsOpen(), store.Opened().Reason().c_str());
        QVERIFY(!store.Damaged());
        QCOMPARE(store.RowsLeftOut(), 1);
        // Counted again after the store has opened: the start-up check reports the row but does
        // not delete it.
        QCOMPARE(RowCount(FileIn(dir)), 5);

        // One fixed moment for both snapshots, so that figures depending on the current time
        // cannot differ between the two calls.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(kJune2024);
        HistoryStore reference(clean.path());
        HistoryAggregates expected = *reference.Snapshot(now);
        // The count of rows left out is the single difference allowed between the two histories.
        // Everything else in the aggregates must be equal.
        expected.leftOut = 1;
        const Result<HistoryAggregates> snapshot = store.Snapshot(now);
        QVERIFY2(snapshot, snapshot.Reason().c_str());
        QCOMPARE(*snapshot, expected);
        QCOMPARE(ComputeFigures(*snapshot).leftOut, 1);
        // With one bad row among four good ones, a limit of 3 must still give three games. The bad
        // row must not use up a place on the page.
        const auto recent = store.RecentGames(3);
        QVERIFY(recent);
        QCOMPARE(recent->size(), std::size_t(3));
        // The cursor stands at the second sample, the third newest. For the rows dated half a
        // second after the first sample, the bad row comes next and must be passed over, so that
        // the first sample is the one game returned.
        QCOMPARE(
            store
                .RecentGames(10, GamesCursor{recent->back().game.finishedUtcMs, recent->back().id})
                ->size(),
            std::size_t(1));
        QCOMPARE(AllOf(store), std::optional(SampleGames()));
        const QString csv = dir.filePath("games.csv");
        // Never set to true, so the export is not cancelled and the file can be compared whole.
        std::atomic<bool> cancel{false};
        const Result<ExportEnd> exported = ExportHistoryCsv(store, csv, cancel, {});
        QVERIFY2(exported, exported.Reason().c_str());
        QCOMPARE(ReadBytes(csv), GamesCsv(SampleGames()));
    }

    // Ending the program during the start-up check of a large history gives the check up: the
    // file is left as it was, nothing is taken for damage, and the games are still recorded.
    void anInterruptedCheckLeavesTheFileAndLosesNoGame() {
        QTemporaryDir dir;
        {
            HistoryStore store(dir.path());
            // One append writes all 20000 games, which gives the integrity check something to work
            // through.
            QVERIFY(store.Append(std::vector<GameRecord>(20000, SampleGames()[0])));
        }
        const QByteArray before = ReadBytes(FileIn(dir));
        CheckInterrupt interrupt;
        // The interrupt is raised before the store is made, so the outcome does not depend on how
        // fast the check runs on this machine.
        interrupt.Interrupt();
        HistoryStore interrupted(dir.path(), HistoryStore::Check::Integrity, &interrupt);
        QVERIFY(!interrupted.IsOpen());
        QVERIFY(!interrupted.Damaged());
        // Giving up counts as a failed read. Together with Damaged() being empty, this keeps an
        // interrupted check from having an intact history moved aside.
        QCOMPARE(interrupted.Opened().Error().step, Failure::Step::Read);
        QCOMPARE(ReadBytes(FileIn(dir)), before);

        // The recorder stopped while its worker may still be checking.
        {
            HistoryRecorder recorder(dir.path(), {});
            recorder.Record(SampleGames()[1]);
            recorder.Stop();
            // Nothing is handed back, so the recorder must have put the game on disk even though
            // it was stopped right after being given it.
            QVERIFY(!recorder.UnsavedGames());
        }
        QVERIFY(!QFile::exists(FileIn(dir) + QStringLiteral(".damaged")));
        // The 20000 games from before and the one recorded during the check.
        QCOMPARE(RowCount(FileIn(dir)), 20001);
    }

    // Reading needs no free space: on a full disk an intact history is read whole, and a game
    // that cannot be written says the disk is full. Root only: a tmpfs of its own.
    void aFullDiskStillShowsTheHistoryAndSaysItIsFull() {
        QTemporaryDir dir;
        const QString disk = dir.filePath("disk");
        QVERIFY(QDir(dir.path()).mkdir("disk"));
        // Declared after the temporary folder and therefore destroyed before it, since its mount
        // point lies inside that folder.
        SmallTmpfs tmpfs(disk, "1m");
        if (!tmpfs.Mounted()) {
            QSKIP("needs root to mount a small tmpfs");
        }
        {
            HistoryStore store(disk);
            QVERIFY(store.Append(std::vector<GameRecord>(1000, SampleGames()[0])));
        }
        // The disk is filled only after the store has closed, so the 1000 games are complete and
        // only new writes lack room.
        QVERIFY(tmpfs.Fill());

        HistoryStore store(disk);
        QVERIFY2(store.IsOpen(), store.Opened().Reason().c_str());
        QVERIFY(!store.Damaged());
        QVERIFY(store.ReadOnly());
        QCOMPARE(store.ReadOnly()->why, ReadOnlyHistory::Why::DiskFull);
        const auto snapshot = store.Snapshot(QDateTime::currentDateTime());
        QVERIFY2(snapshot, snapshot.Reason().c_str());
        QCOMPARE(ComputeFigures(*snapshot).games, 1000);
        const Result<void> appended = store.Append(SampleGames());
        QVERIFY(!appended);
        QCOMPARE(appended.Error().cause, Failure::Cause::DiskFull);

        // Declared before the recorder, whose callback holds a reference to it, so it is still
        // there while the recorder shuts down.
        QList<HistoryNews> told;
        {
            HistoryRecorder recorder(disk, [&](const HistoryNews& n) { told << n; });
            recorder.Record(SampleGames()[0]);
            QVERIFY(recorder.Flush());
            // Flush() waits for the worker, but the news reaches this thread through its event
            // loop. QTRY_COMPARE keeps that loop running until the news is in, where a plain
            // comparison could look too early.
            QTRY_COMPARE(told.size(), 1);
        }
        QCOMPARE(told[0].kind, HistoryNews::Kind::NotRecorded);
        QVERIFY(told[0].failure);
        QCOMPARE(told[0].failure->cause, Failure::Cause::DiskFull);
    }

    void damagedFileKeptAside_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("firstNameTaken");
        QTest::newRow("not a database at all") << "text" << false;
        QTest::newRow("a database with a page overwritten") << "page" << false;
        // With the usual name taken, the copy must go to the next free one, ending in .damaged.1,
        // and the earlier copy must keep its content.
        QTest::newRow("an earlier damaged copy is kept too") << "text" << true;
    }
    void damagedFileKeptAside() {
        QFETCH(QString, damage);
        QFETCH(bool, firstNameTaken);
        QTemporaryDir dir;
        const QString path = FileIn(dir);
        if (damage == QLatin1String("text")) {
            WriteBytes(path,
                       QByteArray("These are not the games you are looking for.\n").repeated(200));
        } else {
            {
                HistoryStore store(dir.path());
                // Enough games to spread over more than five pages, which the size check below
                // confirms before a page is overwritten.
                std::vector<GameRecord> games(2000, SampleGames()[0]);
                QVERIFY(store.Append(games));
            }
            QByteArray bytes = ReadBytes(path);
            QVERIFY(bytes.size() > 5 * 4096);
            // Overwrites bytes 12288 to 16383, the fourth page of 4096. The first page with the
            // database header stays whole, so the file still looks like a database and the damage
            // has to be found by checking its content.
            bytes.replace(3 * 4096, 4096, QByteArray(4096, '\x5A'));
            WriteBytes(path, bytes);
        }
        const QByteArray original = ReadBytes(path);
        const QString earlier = path + QStringLiteral(".damaged");
        if (firstNameTaken) {
            WriteBytes(earlier, "an earlier one");
        }
        // The name the store must choose: the plain .damaged when it is free, otherwise the same
        // with .1 added.
        const QString aside = firstNameTaken ? earlier + QStringLiteral(".1") : earlier;

        HistoryStore store(dir.path());
        QVERIFY2(store.IsOpen(), store.Opened().Reason().c_str());
        QVERIFY(store.Damaged());
        QVERIFY(!store.Damaged()->damage.isEmpty());
        QCOMPARE(store.Damaged()->keptAs, aside);
        QVERIFY(!store.Damaged()->notMoved);
        // The copy set aside is compared byte for byte with the damaged file, so neither the check
        // nor the move may alter it.
        QCOMPARE(ReadBytes(aside), original);
        if (firstNameTaken) {
            QCOMPARE(ReadBytes(earlier), QByteArray("an earlier one"));
        }
        // Opening still succeeds: an empty history has taken the damaged one's place and accepts
        // games at once.
        QCOMPARE(AllOf(store), std::optional(std::vector<GameRecord>{}));
        QVERIFY(store.Append(SampleGames()));
        QCOMPARE(RowCount(path), 4);
    }

    void twoProcessesAppendingLoseNoRow() {
        QTemporaryDir dir;
        constexpr int kGames = 300;
        // Both start on a folder with no history yet, so they also race to create it.
        QProcess first;
        QProcess second;
        // Both processes are started before either is waited for, so that they run side by side.
        // The tag gives each its own range of finish times, by which its rows are told apart
        // later.
        for (auto [process, tag] : {std::pair{&first, 1}, std::pair{&second, 2}}) {
            process->start(QStringLiteral(HISTORYAPPENDER_PATH),
                           {dir.path(), QString::number(tag), QString::number(kGames)});
        }
        for (QProcess* process : {&first, &second}) {
            QVERIFY(process->waitForFinished(240000));
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                     process->readAllStandardError().constData());
        }
        QCOMPARE(RowCount(FileIn(dir), TagRange(1)), kGames);
        QCOMPARE(RowCount(FileIn(dir), TagRange(2)), kGames);
        RawHistory raw(FileIn(dir));
        // Each game has its own number, so 600 different times in 600 rows means that none was
        // written twice in place of one that was lost.
        QCOMPARE(raw.Value("SELECT COUNT(DISTINCT finished_utc) FROM games").toInt(), 2 * kGames);
        QCOMPARE(raw.Value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // Both copies find the same damaged file at start: only one moves it aside, and the other
    // never moves that copy's fresh history after it, so every game of both lands in one file.
    // The damage lies deep in a large file, so that checking it takes long enough for the
    // second copy to open the old file before the first has moved it, and to finish its check
    // after the first has started the fresh one.
    void twoCopiesOnADamagedHistoryLoseNoGame() {
        constexpr int kRounds = 3;
        constexpr int kGames = 40;
        QTemporaryDir source;
        {
            HistoryStore store(source.path());
            QVERIFY(store.Append(std::vector<GameRecord>(200000, SampleGames()[0])));
        }
        QByteArray damaged = ReadBytes(FileIn(source));
        QVERIFY(damaged.size() > 1024 * 4096);
        // Dividing by 4096 and multiplying again rounds down to the start of a page. A file of
        // 1025 pages has its middle at 2099200, which gives 2097152, so exactly the 513th page is
        // overwritten.
        damaged.replace(damaged.size() / 2 / 4096 * 4096, 4096, QByteArray(4096, '\x5A'));
        // Which copy gets where first depends on timing, so the race is run several times, each in
        // a new folder with the same damaged bytes.
        for (int round = 0; round < kRounds; ++round) {
            QTemporaryDir dir;
            WriteBytes(FileIn(dir), damaged);
            QProcess first;
            QProcess second;
            for (auto [process, tag] : {std::pair{&first, 1}, std::pair{&second, 2}}) {
                process->start(QStringLiteral(HISTORYAPPENDER_PATH),
                               {dir.path(), QString::number(tag), QString::number(kGames)});
                QVERIFY(process->waitForStarted());
                // A short head start for the first copy, so that the two are at different stages
                // when they meet.
                QTest::qSleep(20);
            }
            for (QProcess* process : {&first, &second}) {
                QVERIFY(process->waitForFinished(120000));
                QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                         process->readAllStandardError().constData());
            }
            QCOMPARE(RowCount(FileIn(dir), TagRange(1)), kGames);
            QCOMPARE(RowCount(FileIn(dir), TagRange(2)), kGames);
            // Moved aside once, with the journal SQLite made for it while checking it.
            QStringList aside = QDir(dir.path()).entryList({"history.sqlite.damaged*"});
            // SQLite's journal may or may not have been left next to the copy, so it is taken off
            // the list first. A second move would show up as another name, such as one ending in
            // .1.
            aside.removeAll("history.sqlite.damaged-wal");
            QCOMPARE(aside, QStringList{"history.sqlite.damaged"});
            QCOMPARE(ReadBytes(FileIn(dir) + QStringLiteral(".damaged")), damaged);
        }
    }

    void killDuringAppendsKeepsEveryCommittedRow() {
        bool ok = false;
        // The number of kills can be set from outside for a longer run. When the variable is
        // missing or not a number, ok is false and 12 is used.
        int kills = qEnvironmentVariableIntValue("ZAPRION_HISTORY_KILLS", &ok);
        if (!ok) {
            kills = 12;
        }
        // The seed is printed with the result, so the same sequence of delays can be run again.
        // The delays come back that way, but the exact point of each kill still depends on the
        // system.
        const quint32 seed = qEnvironmentVariableIsSet("ZAPRION_HISTORY_KILL_SEED")
                                 ? qEnvironmentVariable("ZAPRION_HISTORY_KILL_SEED").toUInt()
                                 : QRandomGenerator::global()->generate();
        qInfo("seed %u (replay with ZAPRION_HISTORY_KILL_SEED=%u), %d kills", seed, seed, kills);
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        qint64 total = 0;
        // The round is also the appender's tag, so the games of each kill can be counted apart
        // although all rounds write to the same file.
        for (int round = 1; round <= kills; ++round) {
            QProcess appender;
            appender.start(QStringLiteral(HISTORYAPPENDER_PATH),
                           {dir.path(), QString::number(round), QStringLiteral("0")});
            QVERIFY(appender.waitForStarted());
            // Past its start, so the kill lands among appends.
            QVERIFY2(appender.waitForReadyRead(30000), "the appender never committed a game");
            // Waits 0 to 59 milliseconds more, so that the kills fall at different points within
            // the appends.
            QTest::qSleep(random.bounded(60));
            appender.kill();
            QVERIFY(appender.waitForFinished(30000));
            // Makes sure that the kill ended the process. Had it stopped by itself before that,
            // the round would prove nothing about interrupted writes.
            QCOMPARE(appender.exitStatus(), QProcess::CrashExit);
            const QList<QByteArray> lines = appender.readAllStandardOutput().split('\n');
            // The last line is empty, or a number cut short by the kill.
            const qint64 reported = lines.size() >= 2 ? lines[lines.size() - 2].toLongLong() : 0;
            // The second to last piece is the last complete number. Output of 1, 2, 3 and a
            // newline ends in an empty piece, and the one before it is 3; if the output breaks off
            // within a fourth number, that piece is dropped and 3 is still the answer.
            QVERIFY(reported > 0);

            // This is the first connection after the kill, so SQLite recovers from the journal
            // here, before the integrity check reads the pages.
            RawHistory raw(FileIn(dir));
            QCOMPARE(raw.Value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            const QString mine = TagRange(round);
            const qint64 rows =
                raw.Value(QStringLiteral("SELECT COUNT(*) FROM games WHERE ") + mine).toLongLong();
            // The highest number in this round, with the tag taken off again: in round 3 a maximum
            // of 3000000057 gives 57. If the rows also number 57, there is no gap between 1 and
            // 57.
            const qint64 last = raw.Value(QStringLiteral("SELECT MAX(finished_utc) FROM games "
                                                         "WHERE ") +
                                          mine)
                                    .toLongLong() -
                                round * qint64(1000000000);
            // Every reported game, 1 to reported, and at most the one committed but not yet
            // reported when the kill came.
            QVERIFY2(rows == last && (last == reported || last == reported + 1),
                     qPrintable(QStringLiteral("round %1: %2 rows, last %3, reported %4")
                                    .arg(round)
                                    .arg(rows)
                                    .arg(last)
                                    .arg(reported)));
            total += rows;
            // The whole table must equal the sum of all rounds so far, which shows that recovering
            // from this kill lost nothing from earlier ones.
            QCOMPARE(raw.Value("SELECT COUNT(*) FROM games").toLongLong(), total);
        }
        HistoryStore store(dir.path());
        QVERIFY(store.IsOpen());
        QVERIFY(!store.Damaged());
        qInfo("%d kills, %lld games kept", kills, total);
    }

    void recorderWritesEveryGameInOrder() {
        QTemporaryDir dir;
        QList<HistoryNews> told;
        std::vector<GameRecord> games;
        for (int i = 0; i < 200; ++i) {
            games.push_back(GameRecord::Stop(static_cast<Ticks>(i), PressInput::Mouse,
                                             PressTiming::EventStamp, 0, kJune2024 + i));
        }
        {
            HistoryRecorder recorder(dir.path(), [&told](const HistoryNews& n) { told << n; });
            QCOMPARE(recorder.Folder(), dir.path());
            for (std::size_t i = 0; i < 150; ++i) {
                recorder.Record(games[i]);
            }
            // Flush() returns once the worker has written what was queued, so the second
            // connection below must already find all 150 games.
            QVERIFY(recorder.Flush());
            // Opened while the recorder still has the history open. Check::None leaves out the
            // start-up check, as only the rows matter here.
            HistoryStore reader(dir.path(), HistoryStore::Check::None);
            QCOMPARE(reader.AllGames()->size(), std::size_t(150));
            // The rest only queued: the recorder writes them before it goes.
            for (std::size_t i = 150; i < games.size(); ++i) {
                recorder.Record(games[i]);
            }
        }
        HistoryStore reader(dir.path());
        QCOMPARE(AllOf(reader), std::optional(games));
        // News would wait in this thread's event queue. Without handling the events first, the
        // empty list would prove nothing.
        QCoreApplication::processEvents();
        QVERIFY(told.isEmpty());
    }

    void recorderReportsOnTheGuiThread_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::newRow("a folder that cannot be made")
            << "folder" << int(HistoryNews::Kind::NotRecorded);
        QTest::newRow("a damaged file, kept aside") << "damaged" << int(HistoryNews::Kind::Damaged);
        QTest::newRow("a row this version cannot show, kept")
            << "row" << int(HistoryNews::Kind::RowsLeftOut);
    }
    // Each failed try to record is news, on the GUI thread; what opening finds, once.
    void recorderReportsOnTheGuiThread() {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QTemporaryDir dir;
        QString folder = dir.path();
        if (fault == QLatin1String("folder")) {
            // Under a regular file: not even root can make it.
            WriteBytes(dir.filePath("file"), "x");
            folder = dir.filePath("file/history");
        } else if (fault == QLatin1String("row")) {
            { HistoryStore made(dir.path()); }
            QVERIFY(InsertPastConstraints(
                FileIn(dir), "1, 'stop', 40000, 'mouse', 'event_stamp', 0, 'flushed'"));
        } else {
            WriteBytes(FileIn(dir), "not a database");
        }
        QList<HistoryNews> told;
        // Filled together with the list of news, one entry each, so the same index gives the
        // thread on which that news arrived.
        QList<QThread*> threads;
        HistoryRecorder recorder(folder, [&](const HistoryNews& n) {
            told << n;
            threads << QThread::currentThread();
        });
        for (int i = 0; i < 3; ++i) {
            recorder.Record(SampleGames()[0]);
        }
        QVERIFY(recorder.Flush());
        QTRY_VERIFY(!told.isEmpty());
        // The first news has come; the extra 50 milliseconds let any further news arrive, so that
        // the check for exactly one can catch a repeat.
        QTest::qWait(50);
        for (int i = 0; i < told.size(); ++i) {
            QCOMPARE(threads[i], QThread::currentThread());
            QCOMPARE(int(told[i].kind), kind);
            QCOMPARE(told[i].path, QDir(folder).filePath(QLatin1String(kHistoryFileName)));
        }
        if (fault == QLatin1String("folder")) {
            // The opening, and each round of games after it.
            QVERIFY2(told.size() >= 2, qPrintable(QString::number(told.size())));
        } else {
            QCOMPARE(told.size(), 1);
        }
        if (fault == QLatin1String("damaged")) {
            QVERIFY(told[0].damaged);
            QCOMPARE(told[0].damaged->keptAs, FileIn(dir) + QStringLiteral(".damaged"));
            // Only the three games just recorded are in the fresh file, as the damaged one has
            // been moved away.
            QCOMPARE(RowCount(FileIn(dir)), 3);
        } else if (fault == QLatin1String("row")) {
            QCOMPARE(told[0].rowsLeftOut, 1);
            // The three new games and the unreadable row, which stays in place; the file must not
            // be set aside because of it.
            QCOMPARE(RowCount(FileIn(dir)), 4);
            QVERIFY(!QFile::exists(FileIn(dir) + QStringLiteral(".damaged")));
        } else {
            QVERIFY(told[0].failure);
            QCOMPARE(told[0].failure->step, Failure::Step::CreateFolder);
        }
    }

    void gamesWaitOutALockedHistory() {
        QTemporaryDir dir;
        const GameRecord first = SampleGames()[0];
        const GameRecord second = SampleGames()[1];
        QList<HistoryNews> told;
        HistoryRecorder recorder(dir.path(), [&told](const HistoryNews& n) { told << n; });
        // Waits until the history has been opened and its table made, so the lock below meets a
        // recorder that is ready and the failure comes from the write.
        QVERIFY(recorder.Flush());
        {
            // Another copy holds the write lock for longer than the busy timeout.
            RawHistory other(FileIn(dir));
            // BEGIN IMMEDIATE takes the write lock at once, without writing anything, and holds it
            // until the ROLLBACK.
            QVERIFY(other.Exec("BEGIN IMMEDIATE"));
            recorder.Record(first);
            // The worker first waits out the busy timeout before it gives up, so the limit here is
            // four times as long. The event loop runs meanwhile and delivers the news.
            QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 4 * kHistoryBusyTimeoutMs);
            QCOMPARE(told[0].kind, HistoryNews::Kind::NotRecorded);
            QVERIFY(told[0].failure);
            QCOMPARE(told[0].failure->step, Failure::Step::Write);
            QVERIFY(other.Exec("ROLLBACK"));
        }
        // The game that failed is written with the next one.
        recorder.Record(second);
        QVERIFY(recorder.Flush());
        HistoryStore reader(dir.path(), HistoryStore::Check::None);
        // The game that failed comes before the later one, so waiting games keep their place in
        // the order of recording.
        QCOMPARE(AllOf(reader), std::optional(std::vector<GameRecord>{first, second}));
        QCoreApplication::processEvents();
        // Two pieces of news in all: one for the failure and one when recording works again. The
        // successful write does not repeat the failure.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[1].kind, HistoryNews::Kind::RecordedAgain);
    }

    // Quitting while another copy holds the history's write lock: the games wait in the
    // pending file and are in the history after the next start, once.
    void gamesQueuedAtExitUnderALockComeBackAtTheNextStart() {
        QTemporaryDir dir;
        const std::vector<GameRecord> games = SampleGames();
        const QString pending = FileIn(dir) + QLatin1String(kPendingSuffix);
        {
            // A first recorder makes the history and closes again. The lock below needs a finished
            // file, and the second recorder must fail on the lock alone.
            HistoryRecorder recorder(dir.path(), {});
            QVERIFY(recorder.Flush());
        }
        {
            RawHistory other(FileIn(dir));
            QVERIFY(other.Exec("BEGIN IMMEDIATE"));
            {
                // The recorder is destroyed at the end of this inner block while the lock is still
                // held, so it cannot write to the history and has to put the games in the pending
                // file.
                HistoryRecorder recorder(dir.path(), {});
                for (const GameRecord& game : games) {
                    recorder.Record(game);
                }
            }
            QStringList lines = QString::fromLatin1(ReadBytes(pending)).split('\n');
            // Each pending line ends in a newline, so splitting leaves one empty piece at the end.
            // If it were not empty, the last line would be incomplete.
            QCOMPARE(lines.takeLast(), QString());
            QCOMPARE(lines.size(), int(games.size()));
            QVERIFY(other.Exec("ROLLBACK"));
        }
        // Nothing got past the lock, so whatever the history holds at the end must have come from
        // the pending file.
        QCOMPARE(RowCount(FileIn(dir)), 0);
        // The first start brings the games in. The second would add them again if the pending file
        // were still there, which is what the exact comparison below would show.
        for (int start = 0; start < 2; ++start) {
            HistoryRecorder recorder(dir.path(), {});
            QVERIFY(recorder.Flush());
        }
        HistoryStore reader(dir.path(), HistoryStore::Check::None);
        QCOMPARE(AllOf(reader), std::optional(games));
        QVERIFY(!QFileInfo::exists(pending));
    }

    // Nowhere to write them, not even beside the history: the games are handed back at the end
    // for the program to show, never dropped unseen.
    void gamesThatCannotBeKeptAreHandedBack() {
        QTemporaryDir dir;
        // Under a regular file: not even root can make the folder.
        WriteBytes(dir.filePath("file"), "x");
        HistoryRecorder recorder(dir.filePath("file/history"), {});
        const std::vector<GameRecord> games{SampleGames()[0], SampleGames()[1]};
        for (const GameRecord& game : games) {
            recorder.Record(game);
        }
        // Stop() comes before the question, because what could not be saved is settled only once
        // the worker has ended.
        recorder.Stop();
        QVERIFY(recorder.UnsavedGames());
        // Both games come back, in the order they were recorded, together with the reason they
        // could not be written.
        QCOMPARE(recorder.UnsavedGames()->games, games);
        QVERIFY(!recorder.UnsavedGames()->failure.reason.empty());
    }

    void pendingLinesReadBack_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        // A full line has nine fields: finish time, outcome, ticks, input, timing, place, onset,
        // reaction in microseconds and zone offset in seconds. A dash stands for a value the game
        // does not have.
        QTest::newRow("a measured stop")
            << QByteArray("1717236000000 stop 21 mouse event_stamp 1 presented 213456 7200")
            << true;
        QTest::newRow("a foul") << QByteArray("1717236000000 foul - space arrival 0 drawn - -18000")
                                << true;
        // Seven fields, without reaction and offset, are still accepted, so that games left
        // waiting by an earlier version are not lost.
        QTest::newRow("an earlier version's stop")
            << QByteArray("1717236000000 stop 21 mouse event_stamp 1 flushed") << true;
        QTest::newRow("an earlier version's foul")
            << QByteArray("1717236000000 foul - space arrival 0 drawn") << true;
        QTest::newRow("cut short by a crash") << QByteArray("1717236000000 stop 21 mou") << false;
        // Eight fields fit neither the old form nor the new one. The 2134 may be the beginning of
        // a longer number, so the line is refused rather than read with a wrong reaction.
        QTest::newRow("cut short after the onset")
            << QByteArray("1717236000000 stop 21 mouse event_stamp 1 flushed 2134") << false;
        QTest::newRow("a foul with a time")
            << QByteArray("1 foul 5 space arrival 0 drawn") << false;
        QTest::newRow("a foul with a reaction")
            << QByteArray("1 foul - space arrival 0 drawn 5000 0") << false;
        QTest::newRow("a place past the table")
            << QByteArray("1 stop 5 space arrival 11 drawn") << false;
        // 90000 seconds are 25 hours, more than any zone is away from UTC.
        QTest::newRow("an offset past every zone")
            << QByteArray("1 stop 5 space arrival 0 drawn - 90000") << false;
        QTest::newRow("a word of a later version")
            << QByteArray("1 stop 5 space arrival 0 guessed") << false;
    }
    void pendingLinesReadBack() {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        const auto game = GameFromPendingLine(line);
        QCOMPARE(bool(game), valid);
        if (!game) {
            return;
        }
        // An earlier version's line: no measured reaction, and this zone's local time.
        const QByteArray rewritten =
            line.count(' ') == 6
                ? line + " - " + QByteArray::number(LocalOffsetAt(game->finishedUtcMs))
                : line;
        // Writing the game again must give the same text and a newline. An old line with six
        // spaces gains the two missing fields: where local time was two hours ahead at that
        // moment, a dash and 7200 are added.
        QCOMPARE(PendingLine(*game), rewritten + '\n');
    }
};

// This main makes a QCoreApplication, so there is an event loop for the recorder's news but no
// display is needed. The main thread, on which the tests run, stands in for the GUI thread.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
