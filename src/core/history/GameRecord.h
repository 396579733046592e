// SPDX-License-Identifier: MIT
// One finished game as the history keeps it.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "core/besttimes/BestTimesTable.h"
#include "core/game/Press.h"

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

    static GameRecord Stop(Ticks ticks, PressInput input, PressTiming timing, int place,
                           qint64 finishedUtcMs = QDateTime::currentMSecsSinceEpoch());
    static GameRecord Foul(PressInput input, PressTiming timing,
                           qint64 finishedUtcMs = QDateTime::currentMSecsSinceEpoch());

    bool operator==(const GameRecord&) const = default;
};

// The words the database and the CSV file use.
QString OutcomeName(GameOutcome outcome);
QString InputName(PressInput input);
QString TimingName(PressTiming timing);
QString OnsetName(OnsetSource onset);
std::optional<GameOutcome> OutcomeFromName(const QString& name);
std::optional<PressInput> InputFromName(const QString& name);
std::optional<PressTiming> TimingFromName(const QString& name);
std::optional<OnsetSource> OnsetFromName(const QString& name);
