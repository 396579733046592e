// SPDX-License-Identifier: MIT
#include "core/history/HistorySchema.h"

#include <QStringList>

#include <initializer_list>

#include "core/besttimes/BestTimesTable.h"
#include "core/history/GameRecord.h"
#include "core/history/HistoryStore.h"

namespace {

// The latest moment a finished game may carry: the end of year 9999, the last a date of four
// digits can show.
constexpr qint64 kLatestFinishUtcMs = 253402300799999;

// Version 1's table; later steps change it with ALTER TABLE, so that a file of any earlier
// version takes the same path.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS games ("
    " id INTEGER PRIMARY KEY,"
    " finished_utc INTEGER NOT NULL,"
    " outcome TEXT NOT NULL CHECK (outcome IN ('stop', 'foul')),"
    " ticks INTEGER CHECK (ticks BETWEEN 0 AND 32767),"
    " input TEXT NOT NULL CHECK (input IN ('mouse', 'space', 'enter')),"
    " timing TEXT NOT NULL CHECK (timing IN ('event_stamp', 'arrival')),"
    " place INTEGER NOT NULL DEFAULT 0 CHECK (place BETWEEN 0 AND 10),"
    " CHECK ((outcome = 'stop') = (ticks IS NOT NULL)),"
    " CHECK (outcome = 'stop' OR place = 0))";

// Version 2: games recorded before the onset was kept were all timed from the flush.
const char kAddOnset[] =
    "ALTER TABLE games ADD COLUMN onset TEXT NOT NULL DEFAULT 'flushed'"
    " CHECK (onset IN ('flushed', 'presented', 'drawn'))";

// By finish: the one ordered walk every figure comes from, the table of recent games, today's
// games and the export.
const char kCreateIndex[] = "CREATE INDEX IF NOT EXISTS games_by_finish ON games (finished_utc)";

// Version 3: the reaction as measured, in microseconds (older games have none), and the local
// time's offset from UTC when the game finished (older games take this zone's, once, on the
// upgrade). The figures come from one walk in order of finish now, so the indexes by outcome
// that version 1 made go: each one slowed every write and the start-up check.
const char* const kAddMeasured[] = {
    "ALTER TABLE games ADD COLUMN reaction_us INTEGER"
    " CHECK (reaction_us IS NULL OR (outcome = 'stop' AND reaction_us >= 0))",
    "ALTER TABLE games ADD COLUMN utc_offset_s INTEGER NOT NULL DEFAULT 0"
    " CHECK (utc_offset_s BETWEEN -64800 AND 64800)",
    "UPDATE games SET utc_offset_s = CAST(strftime('%s', finished_utc / 1000, 'unixepoch',"
    " 'localtime') AS INTEGER) - finished_utc / 1000",
    "DROP INDEX IF EXISTS games_by_outcome_ticks",
    "DROP INDEX IF EXISTS games_by_outcome_finish",
};

// A file from before version 3 read as it is: this zone's offsets.
const char kOffsetBefore3[] =
    "CAST(strftime('%s', finished_utc / 1000, 'unixepoch', 'localtime') AS INTEGER) - "
    "finished_utc / 1000";

// A word of the given kinds, quoted for SQL; the names are our own plain words.
template <class Kind>
QString WordsOf(std::initializer_list<Kind> kinds, QString (*name)(Kind)) {
    QStringList quoted;
    for (const Kind kind : kinds) {
        quoted << QLatin1Char('\'') + name(kind) + QLatin1Char('\'');
    }
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

int SchemaVersion(QSqlQuery& query) {
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        return -1;
    }
    return query.value(0).toInt();
}

bool UpgradeSchema(QSqlQuery& query, int found) {
    bool done = true;
    // Version 0: a new file, or the table from before versions were kept.
    if (found < 1) {
        done = query.exec(QString::fromLatin1(kCreateTable)) &&
               query.exec(QString::fromLatin1(kCreateIndex));
    }
    if (found < 2) {
        done = done && query.exec(QString::fromLatin1(kAddOnset));
    }
    if (found < 3) {
        for (const char* step : kAddMeasured) {
            done = done && query.exec(QString::fromLatin1(step));
        }
    }
    return done &&
           query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion));
}

QString GameColumns(int version) {
    // A file from before version 2: every game was timed from the flush.
    return QStringLiteral("id, finished_utc, outcome, ticks, input, timing, place, %1, %2, %3")
        .arg(version >= 2 ? QStringLiteral("onset") : QStringLiteral("'flushed'"),
             ReactionColumn(version), OffsetColumn(version));
}

QString ReactionColumn(int version) {
    return version >= 3 ? QStringLiteral("reaction_us") : QStringLiteral("NULL");
}

QString OffsetColumn(int version) {
    return version >= 3 ? QStringLiteral("utc_offset_s") : QString::fromLatin1(kOffsetBefore3);
}

QString ReadableRows(int version) {
    const QString inputs =
        WordsOf({PressInput::Mouse, PressInput::Space, PressInput::Enter}, &InputName);
    const QString timings = WordsOf({PressTiming::EventStamp, PressTiming::Arrival}, &TimingName);
    const QString onsets =
        WordsOf({OnsetSource::Flushed, OnsetSource::Presented, OnsetSource::Drawn}, &OnsetName);
    // typeof() first: SQLite compares a text or a real with a number without complaint.
    QString readable =
        QStringLiteral(
            "typeof(finished_utc) = 'integer' AND finished_utc BETWEEN 0 AND %1"
            " AND input IN (%2) AND timing IN (%3) AND typeof(place) = 'integer'"
            " AND ((outcome = '%4' AND typeof(ticks) = 'integer' AND ticks BETWEEN 0 AND %5"
            " AND place BETWEEN 0 AND %6) OR (outcome = '%7' AND ticks IS NULL AND place = 0))")
            .arg(kLatestFinishUtcMs)
            .arg(inputs, timings, OutcomeName(GameOutcome::Stop))
            .arg(kMaxTicks)
            .arg(kPlaces)
            .arg(OutcomeName(GameOutcome::Foul));
    if (version >= 2) {
        readable += QStringLiteral(" AND onset IN (%1)").arg(onsets);
    }
    if (version >= 3) {
        readable += QStringLiteral(
                        " AND (reaction_us IS NULL OR (typeof(reaction_us) = 'integer' AND"
                        " reaction_us >= 0 AND outcome = '%1')) AND typeof(utc_offset_s) ="
                        " 'integer' AND utc_offset_s BETWEEN %2 AND %3")
                        .arg(OutcomeName(GameOutcome::Stop))
                        .arg(-kMaxUtcOffsetS)
                        .arg(kMaxUtcOffsetS);
    }
    // NULL in any column makes the whole NULL; IS 1 makes that false.
    return QStringLiteral("((%1) IS 1)").arg(readable);
}
