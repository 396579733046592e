// SPDX-License-Identifier: MIT
// The history's table as each schema version has it (see HistoryStore.h): the steps that
// bring a file of any earlier version up to kHistorySchemaVersion, the columns a game is read
// from, and the rows this version can show. Plain SQL text and the queries that run it.
#pragma once

#include <QSqlQuery>
#include <QString>

// The file's version (PRAGMA user_version), or -1 when it cannot be read: query.lastError()
// says why.
int SchemaVersion(QSqlQuery& query);

// Brings a file of version `found` up to kHistorySchemaVersion and says so in it, inside the
// caller's transaction; false at the first step that fails, query.lastError() saying why.
bool UpgradeSchema(QSqlQuery& query, int found);

// A game's columns as a file of `version` holds them, in the order of
// id, finished_utc, outcome, ticks, input, timing, place, onset, reaction_us, utc_offset_s.
QString GameColumns(int version);
// A stop's measured reaction (NULL where the file has none), and the game's local time's
// offset from UTC, as a file of `version` holds them.
QString ReactionColumn(int version);
QString OffsetColumn(int version);

// The rows of a file of `version` that this version can show: one SQL condition, true or
// false, never NULL.
QString ReadableRows(int version);
