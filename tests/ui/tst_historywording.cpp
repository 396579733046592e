// SPDX-License-Identifier: MIT
// What the player reads about the history: each kind of news from the recorder, and each
// failure, in words that name the file and give the system's reason.
#include <QDir>
#include <QTest>

#include "ui/HistoryWording.h"

namespace {

// Checks the text that HistoryNewsText makes for the player out of a HistoryNews value. Each data
// row starts from News(), fills in the detail that belongs to its kind, and lists phrases the text
// must contain. The one test function then looks for those phrases and also refuses two raw error
// wordings, whatever the row. Phrases are matched as separate substrings, so their order and the
// words between them are free to change. The path is used here as text for the values and the
// expected phrases.
const QString kPath = QStringLiteral("/home/player/.local/share/zaprion/history.sqlite");

// Sets the kind and the path and nothing else; the detail that goes with the kind (failure,
// damaged, readOnly or rowsLeftOut) keeps its default until the row fills it in.
HistoryNews News(HistoryNews::Kind kind) {
    HistoryNews news;
    news.kind = kind;
    news.path = kPath;
    return news;
}

}  // namespace

// The "news" column is stored in a QVariant, which needs the type declared to Qt. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(HistoryNews)

class TestHistoryWording : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before news() and then runs news() once per row; the column names must
    // match the QFETCH names there.
    void news_data() {
        QTest::addColumn<HistoryNews>("news");
        QTest::addColumn<QStringList>("words");

        // The expected path carries a newline, so it must end its line, and it is written with the
        // platform's own separators.
        HistoryNews notRecorded = News(HistoryNews::Kind::NotRecorded);
        notRecorded.failure = Failure{Failure::Step::Write, kPath, "database is locked"};
        QTest::newRow("games not written: what, where and why")
            << notRecorded
            << QStringList{"could not be saved", QDir::toNativeSeparators(kPath) + '\n',
                           "database is locked", "try again after the next game"};

        HistoryNews keptAside = News(HistoryNews::Kind::Damaged);
        // The second field is the name the file was kept under; the failure after it stays empty
        // because the move worked.
        keptAside.damaged = DamagedHistory{"file is not a database", kPath + ".damaged.1", {}};
        QTest::newRow("a damaged file kept aside")
            << keptAside
            << QStringList{QDir::toNativeSeparators(kPath) + '\n', "file is not a database",
                           "kept as", QDir::toNativeSeparators(kPath + ".damaged.1")};

        HistoryNews stuck = News(HistoryNews::Kind::Damaged);
        // The reverse of the row above: no kept name, but a failure at the KeepAside step. The
        // text must then give the system's reason and add that games are not recorded.
        stuck.damaged =
            DamagedHistory{"file is not a database",
                           {},
                           Failure{Failure::Step::KeepAside, kPath, "Permission denied"}};
        QTest::newRow("a damaged file that could not be moved")
            << stuck
            << QStringList{"could not be moved aside", "Permission denied",
                           "games are not recorded"};

        HistoryNews newer = News(HistoryNews::Kind::ReadOnly);
        // No system reason is supplied here, so the words have to come from Why alone.
        newer.readOnly = ReadOnlyHistory{ReadOnlyHistory::Why::NewerVersion, 3, {}};
        QTest::newRow("a newer version's history")
            << newer << QStringList{"newer version", "not recorded"};

        HistoryNews locked = News(HistoryNews::Kind::ReadOnly);
        locked.readOnly =
            ReadOnlyHistory{ReadOnlyHistory::Why::NotWritable, 0, "Permission denied"};
        QTest::newRow("a history the player may not write")
            << locked << QStringList{"cannot be written", "Permission denied", "not recorded"};

        HistoryNews link = News(HistoryNews::Kind::NotRecorded);
        // At the CheckKind step the reason is not an error message but what was found at the path,
        // and the text builds its sentence around it.
        link.failure = Failure{Failure::Step::CheckKind, kPath, "a symbolic link"};
        QTest::newRow("a link at the history's name")
            << link
            << QStringList{QDir::toNativeSeparators(kPath) +
                           " is a symbolic link, not a regular "
                           "file"};

        HistoryNews walLink = News(HistoryNews::Kind::NotRecorded);
        // The failure's path differs from news.path here. The text must name the failure's path,
        // or the player would look at the wrong file.
        walLink.failure = Failure{Failure::Step::CheckKind, kPath + "-wal", "a symbolic link"};
        QTest::newRow("a link at the journal's name names the journal")
            << walLink << QStringList{QDir::toNativeSeparators(kPath) + "-wal is a symbolic link"};

        // SQLite's words for it are "disk I/O error"; the system's reason behind them counts.
        HistoryNews full = News(HistoryNews::Kind::NotRecorded);
        // The cause has to win over the reason: repeating the "disk I/O error" given here would
        // fail the last check in news().
        full.failure =
            Failure{Failure::Step::Write, kPath, "disk I/O error", Failure::Cause::DiskFull};
        QTest::newRow("a full disk is called full")
            << full << QStringList{"cannot be written: the disk is full"};

        HistoryNews fullRead = News(HistoryNews::Kind::ReadOnly);
        // For a read-only history the full disk is told by Why, not by a failure's cause, yet the
        // player must read the same words.
        fullRead.readOnly = ReadOnlyHistory{ReadOnlyHistory::Why::DiskFull, 0, {}};
        QTest::newRow("a history read on a full disk")
            << fullRead << QStringList{"not recorded", "the disk is full"};

        HistoryNews one = News(HistoryNews::Kind::RowsLeftOut);
        // One and many have rows of their own because noun, verb and pronoun all change. The
        // singular "stays in the file" does not contain the plural "stay in the file", so neither
        // text can pass for the other.
        one.rowsLeftOut = 1;
        QTest::newRow("one row this version cannot show")
            << one
            << QStringList{QDir::toNativeSeparators(kPath) + '\n', "one game", "cannot show",
                           "stays in the file", "leave it out"};
        HistoryNews many = News(HistoryNews::Kind::RowsLeftOut);
        many.rowsLeftOut = 31;
        QTest::newRow("rows this version cannot show")
            << many << QStringList{"31 games", "stay in the file", "leave them out"};
    }
    void news() {
        QFETCH(HistoryNews, news);
        QFETCH(QStringList, words);
        const QString text = HistoryNewsText(news);
        for (const QString& word : words) {
            // The whole text is the failure message, so a missing phrase is reported together with
            // what was said instead.
            QVERIFY2(text.contains(word), qPrintable(text));
        }
        // A failure never reaches the player without its reason.
        QVERIFY2(!text.contains("Unknown error"), qPrintable(text));
        QVERIFY2(!text.contains("I/O error"), qPrintable(text));
    }
};

// This main creates a QCoreApplication and no GUI: wording needs no display.
QTEST_GUILESS_MAIN(TestHistoryWording)
#include "tst_historywording.moc"
