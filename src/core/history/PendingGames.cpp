// SPDX-License-Identifier: MIT
#include "core/history/PendingGames.h"

#include <QList>

#include <cstdlib>

#include "core/shared/FileSafety.h"

namespace {

// Far more games than a history left unwritable for years would gather.
constexpr qint64 kMaxPendingBytes = qint64(64) << 20;

}  // namespace

// Writes the fields in the fixed positions that GameFromPendingLine reads back by index, so a
// change of order here must be made there too. A missing value becomes "-" to keep the count at
// nine: a foul may read "1000 foul - mouse arrival 0 drawn - 3600".
QByteArray PendingLine(const GameRecord& game) {
    QByteArrayList fields{QByteArray::number(game.finishedUtcMs),
                          OutcomeName(game.outcome).toLatin1(),
                          game.ticks ? QByteArray::number(*game.ticks) : QByteArray("-"),
                          InputName(game.input).toLatin1(),
                          TimingName(game.timing).toLatin1(),
                          QByteArray::number(game.place),
                          OnsetName(game.onset).toLatin1(),
                          game.reactionUs ? QByteArray::number(*game.reactionUs) : QByteArray("-"),
                          QByteArray::number(game.utcOffsetS)};
    return fields.join(' ') + '\n';
}

std::optional<GameRecord> GameFromPendingLine(const QByteArray& line) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    // Seven fields are the earlier form, nine the present one. The split keeps empty parts, so a
    // doubled space also changes the count.
    if (fields.size() != 7 && fields.size() != 9) {
        return std::nullopt;
    }
    bool finishedOk = false;
    bool placeOk = false;
    GameRecord game;
    game.finishedUtcMs = fields[0].toLongLong(&finishedOk);
    game.place = fields[5].toInt(&placeOk);
    const auto outcome = OutcomeFromName(QString::fromLatin1(fields[1]));
    const auto input = InputFromName(QString::fromLatin1(fields[3]));
    const auto timing = TimingFromName(QString::fromLatin1(fields[4]));
    const auto onset = OnsetFromName(QString::fromLatin1(fields[6]));
    // The names must be known before the optionals are dereferenced below.
    if (!finishedOk || !placeOk || !outcome || !input || !timing || !onset || game.place < 0 ||
        game.place > kPlaces) {
        return std::nullopt;
    }
    game.outcome = *outcome;
    game.input = *input;
    game.timing = *timing;
    game.onset = *onset;
    // Stands for a seven-field line; a nine-field one overwrites it with its own offset.
    game.utcOffsetS = LocalOffsetAt(game.finishedUtcMs);
    if (fields.size() == 9) {
        bool offsetOk = false;
        game.utcOffsetS = fields[8].toInt(&offsetOk);
        if (!offsetOk || std::abs(game.utcOffsetS) > kMaxUtcOffsetS) {
            return std::nullopt;
        }
        // A "-" leaves the reaction unset, which is valid for a stop or a foul; a number, 0
        // included, is accepted only for a stop.
        if (fields[7] != "-") {
            bool reactionOk = false;
            game.reactionUs = fields[7].toLongLong(&reactionOk);
            if (!reactionOk || *game.reactionUs < 0 || game.outcome != GameOutcome::Stop) {
                return std::nullopt;
            }
        }
    }
    // The range is checked on the int, before the cast to Ticks. A foul must carry "-" for its
    // ticks and place 0, so "foul 512" is refused.
    if (game.outcome == GameOutcome::Stop) {
        bool ticksOk = false;
        const int ticks = fields[2].toInt(&ticksOk);
        if (!ticksOk || ticks < 0 || ticks > kMaxTicks) {
            return std::nullopt;
        }
        game.ticks = static_cast<Ticks>(ticks);
    } else if (fields[2] != "-" || game.place != 0) {
        return std::nullopt;
    }
    return game;
}

// Joins the games into one block first, so that the whole batch goes to a single AppendLines call.
Result<void> KeepPending(const QString& path, const std::vector<GameRecord>& games) {
    QByteArray lines;
    for (const GameRecord& game : games) {
        lines += PendingLine(game);
    }
    return AppendLines(path, std::move(lines));
}

Result<std::vector<GameRecord>> ReadPending(const QString& path) {
    const Result<QList<QByteArray>> lines = ReadLines(path, kMaxPendingBytes);
    if (!lines) {
        return lines.Error();
    }
    std::vector<GameRecord> games;
    for (const QByteArray& line : *lines) {
        // An unreadable line is skipped without failing the read, so the games around it are still
        // returned, in file order.
        if (auto game = GameFromPendingLine(line)) {
            games.push_back(*game);
        }
    }
    return games;
}
