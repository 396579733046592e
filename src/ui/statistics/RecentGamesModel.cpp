// SPDX-License-Identifier: MIT
#include "ui/statistics/RecentGamesModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace {

// Rows fetched at a time as the table scrolls.
constexpr int kPageSize = 100;

QString InputText(PressInput input) {
    switch (input) {
        case PressInput::Mouse:
            //: How the game was stopped: with the mouse button.
            return QCoreApplication::translate("RecentGamesModel", "Mouse");
        case PressInput::Space:
            //: How the game was stopped: with the space bar (the key's name).
            return QCoreApplication::translate("RecentGamesModel", "Space", "key");
        case PressInput::Enter:
            //: How the game was stopped: with the Enter key (the key's name).
            return QCoreApplication::translate("RecentGamesModel", "Enter", "key");
    }
    return {};
}

// How the press was timed, which only a curious player asks about.
QString TimingText(PressTiming timing) {
    return timing == PressTiming::EventStamp
               ? QCoreApplication::translate("RecentGamesModel",
                                             "Timed by the window system's own stamp on the press")
               : QCoreApplication::translate("RecentGamesModel",
                                             "Timed when the press reached the game");
}

// English keeps its one sortable form; another language writes the date its own way.
QString FinishedText(const QDateTime& finished) {
    const QLocale locale;
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) {
        return finished.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return locale.toString(finished.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(finished.time(), QStringLiteral("HH:mm:ss"));
}

}  // namespace

RecentGamesModel::RecentGamesModel(HistoryStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {}

void RecentGamesModel::Reload(const QTimeZone& zone) {
    beginResetModel();
    zone_ = zone;
    games_.clear();
    more_ = store_.IsOpen();
    endResetModel();
    if (canFetchMore({})) {
        fetchMore({});
    }
}

int RecentGamesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(games_.size());
}

int RecentGamesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

bool RecentGamesModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && more_;
}

void RecentGamesModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !more_) {
        return;
    }
    std::optional<GamesCursor> after;
    if (!games_.empty()) {
        after = GamesCursor{games_.back().game.finishedUtcMs, games_.back().id};
    }
    const auto page = store_.RecentGames(kPageSize, after);
    if (!page || page->empty()) {
        more_ = false;
        return;
    }
    more_ = static_cast<int>(page->size()) == kPageSize;
    const int first = static_cast<int>(games_.size());
    beginInsertRows({}, first, first + static_cast<int>(page->size()) - 1);
    games_.insert(games_.end(), page->begin(), page->end());
    endInsertRows();
}

QVariant RecentGamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(games_.size())) {
        return {};
    }
    const GameRecord& game = games_[index.row()].game;
    switch (role) {
        case Qt::TextAlignmentRole: {
            const bool number = index.column() == Time || index.column() == Place;
            return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        }
        case Qt::ToolTipRole:
            return TimingText(game.timing);
        case Qt::DisplayRole:
            break;
        default:
            return {};
    }
    switch (index.column()) {
        case Finished:
            return FinishedText(QDateTime::fromMSecsSinceEpoch(game.finishedUtcMs, zone_));
        case Outcome:
            //: A game's result: the player stopped the count (the time is beside it).
            return game.outcome == GameOutcome::Stop
                       ? QCoreApplication::translate("RecentGamesModel", "Stop", "result")
                       //: A game's result: a click too early.
                       : QCoreApplication::translate("RecentGamesModel", "Foul");
        case Time:
            return game.ticks ? QString::fromStdString(FormatTime(*game.ticks)) : QString();
        case Input:
            return InputText(game.input);
        case Place:
            return game.place > 0 ? QLocale().toString(game.place) : QString();
        default:
            break;
    }
    return {};
}

QVariant RecentGamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case Finished:
            //: Column: when the game ended, date and time.
            return QCoreApplication::translate("RecentGamesModel", "Finished");
        case Outcome:
            return QCoreApplication::translate("RecentGamesModel", "Result");
        case Time:
            //: Column: the reaction time.
            return QCoreApplication::translate("RecentGamesModel", "Time", "reaction time");
        case Input:
            //: Column: what the game was stopped with (mouse, space, enter).
            return QCoreApplication::translate("RecentGamesModel", "Input");
        case Place:
            //: Column: the place the time took among the ten best.
            return QCoreApplication::translate("RecentGamesModel", "Place");
        default:
            return {};
    }
}
