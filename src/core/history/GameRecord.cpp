// SPDX-License-Identifier: MIT
#include "core/history/GameRecord.h"

// Builds the record of a finished game and turns its parts into local days, parts of the day and
// stored words. Stop and Foul look up the UTC offset of the finish moment and keep it in the
// record, so the day and its part are later reckoned without asking the time zone again. Both
// start with a flushed onset and no measured reaction, plain fields that a caller can set
// afterwards. Reading a word back compares it with what the matching writer returns, so each word
// is spelled in one place.
GameRecord GameRecord::Stop(Ticks ticks, PressInput input, PressTiming timing, int place,
                            qint64 finishedUtcMs) {
    return {finishedUtcMs,
            GameOutcome::Stop,
            ticks,
            input,
            timing,
            place,
            OnsetSource::Flushed,
            std::nullopt,
            LocalOffsetAt(finishedUtcMs)};
}

GameRecord GameRecord::Foul(PressInput input, PressTiming timing, qint64 finishedUtcMs) {
    return {finishedUtcMs,
            GameOutcome::Foul,
            std::nullopt,
            input,
            timing,
            0,
            OnsetSource::Flushed,
            std::nullopt,
            LocalOffsetAt(finishedUtcMs)};
}

// As the store's queries reckon them: whole seconds, divisions that round toward zero.
qint64 LocalDayOf(const GameRecord& game) {
    // The offset is added before the division, so it can move a game to another day: 1700000000 s
    // is 22:13:20 on day 19675 in UTC, and with an offset of 7200 s it falls on day 19676.
    return (game.finishedUtcMs / 1000 + game.utcOffsetS) / 86400;
}

int DayPartOf(const GameRecord& game) {
    // In the same example 800 s of the new day have passed, which gives part 0. The result is 0 to
    // 3 for local moments from 1970 on.
    return static_cast<int>((game.finishedUtcMs / 1000 + game.utcOffsetS) % 86400 / 21600);
}

int LocalOffsetAt(qint64 utcMs) {
    // Asked for the given moment, not for now, so a winter game gets the winter offset even in
    // summer.
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
}

QString OutcomeName(GameOutcome outcome) {
    return outcome == GameOutcome::Stop ? QStringLiteral("stop") : QStringLiteral("foul");
}

QString InputName(PressInput input) {
    // Without a default the compiler can warn when a new input has no word here.
    switch (input) {
        case PressInput::Mouse:
            return QStringLiteral("mouse");
        case PressInput::Space:
            return QStringLiteral("space");
        case PressInput::Enter:
            return QStringLiteral("enter");
    }
    return {};
}

QString TimingName(PressTiming timing) {
    return timing == PressTiming::EventStamp ? QStringLiteral("event_stamp")
                                             : QStringLiteral("arrival");
}

QString OnsetName(OnsetSource onset) {
    switch (onset) {
        case OnsetSource::Flushed:
            return QStringLiteral("flushed");
        case OnsetSource::Presented:
            return QStringLiteral("presented");
        case OnsetSource::Drawn:
            return QStringLiteral("drawn");
    }
    return {};
}

std::optional<GameOutcome> OutcomeFromName(const QString& name) {
    // A new outcome must be added to this list too, or its word could be written but not read
    // back.
    for (const GameOutcome outcome : {GameOutcome::Stop, GameOutcome::Foul}) {
        if (OutcomeName(outcome) == name) {
            return outcome;
        }
    }
    return std::nullopt;
}

std::optional<PressInput> InputFromName(const QString& name) {
    // The comparison is exact, case included; an unknown word gives nullopt.
    for (const PressInput input : {PressInput::Mouse, PressInput::Space, PressInput::Enter}) {
        if (InputName(input) == name) {
            return input;
        }
    }
    return std::nullopt;
}

std::optional<PressTiming> TimingFromName(const QString& name) {
    for (const PressTiming timing : {PressTiming::EventStamp, PressTiming::Arrival}) {
        if (TimingName(timing) == name) {
            return timing;
        }
    }
    return std::nullopt;
}

std::optional<OnsetSource> OnsetFromName(const QString& name) {
    for (const OnsetSource onset :
         {OnsetSource::Flushed, OnsetSource::Presented, OnsetSource::Drawn}) {
        if (OnsetName(onset) == name) {
            return onset;
        }
    }
    return std::nullopt;
}
