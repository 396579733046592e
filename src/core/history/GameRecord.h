// SPDX-License-Identifier: MIT
// One finished game as the history keeps it.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "core/besttimes/BestTimesTable.h"
#include "core/game/Press.h"

// No zone is further from UTC than this (UTC+14:00), with room to spare.
inline constexpr int kMaxUtcOffsetS = 18 * 3600;

enum class GameOutcome { Stop, Foul };

struct GameRecord {
    // Milliseconds since 1970-01-01T00:00:00Z.
    qint64 finishedUtcMs = 0;
    GameOutcome outcome = GameOutcome::Stop;
    // The judged time of a stop; none for a foul.
    std::optional<Ticks> ticks;
    PressInput input = PressInput::Mouse;
    PressTiming timing = PressTiming::EventStamp;
    // The Hall of Fame place the time took, 1 to 10; 0 for none.
    int place = 0;
    OnsetSource onset = OnsetSource::Flushed;
    // The reaction as measured, press stamp minus onset, in microseconds; none for a foul and
    // for games recorded before it was kept.
    std::optional<qint64> reactionUs;
    // The local time's offset from UTC when the game finished, in seconds: the day and the
    // part of the day it counts in, whatever the clock or the zone does later.
    int utcOffsetS = 0;

    static GameRecord Stop(Ticks ticks, PressInput input, PressTiming timing, int place,
                           qint64 finishedUtcMs = QDateTime::currentMSecsSinceEpoch());
    static GameRecord Foul(PressInput input, PressTiming timing,
                           qint64 finishedUtcMs = QDateTime::currentMSecsSinceEpoch());

    bool operator==(const GameRecord&) const = default;
};

// The local day a game finished on, as days since 1970-01-01, and the part of that day
// (0 night, 0-6 h; 1 morning; 2 afternoon; 3 evening, 18-24 h), by the offset it was recorded
// with.
qint64 LocalDayOf(const GameRecord& game);
int DayPartOf(const GameRecord& game);

// The local time's offset from UTC at that moment, in this process's time zone.
int LocalOffsetAt(qint64 utcMs);

// The words the database and the CSV file use.
QString OutcomeName(GameOutcome outcome);
QString InputName(PressInput input);
QString TimingName(PressTiming timing);
QString OnsetName(OnsetSource onset);
std::optional<GameOutcome> OutcomeFromName(const QString& name);
std::optional<PressInput> InputFromName(const QString& name);
std::optional<PressTiming> TimingFromName(const QString& name);
std::optional<OnsetSource> OnsetFromName(const QString& name);
