// SPDX-License-Identifier: MIT
#include "ui/RecentGamesModel.h"

#include <QDateTime>

namespace {

// Rows fetched at a time as the table scrolls.
constexpr int kPageSize = 100;

QString InputText(PressInput input) {
    switch (input) {
        case PressInput::Mouse:
            return QStringLiteral("Mouse");
        case PressInput::Space:
            return QStringLiteral("Space");
        case PressInput::Enter:
            return QStringLiteral("Enter");
    }
    // Reached by a value outside the three inputs, which leaves the cell empty.
    return {};
}

// How the press was timed, which only a curious player asks about.
QString TimingText(PressTiming timing) {
    return timing == PressTiming::EventStamp
               ? QStringLiteral("Timed by the window system's own stamp on the press")
               : QStringLiteral("Timed when the press reached the game");
}

}  // namespace

RecentGamesModel::RecentGamesModel(HistoryStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {}

// Drops all rows and loads the first page anew. The zone changes inside the reset because the text
// of the Finished column depends on it.
void RecentGamesModel::Reload(const QTimeZone& zone) {
    beginResetModel();
    zone_ = zone;
    games_.clear();
    // With the store closed nothing is fetched and the table stays empty.
    more_ = store_.IsOpen();
    endResetModel();
    // The fetch has to wait for endResetModel, as it announces its rows with an insertion of its
    // own.
    if (canFetchMore({})) {
        fetchMore({});
    }
}

int RecentGamesModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no rows below them.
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
        // The next page continues from the last row held. The id goes along with the time because
        // two games can carry the same finish time.
        after = GamesCursor{games_.back().game.finishedUtcMs, games_.back().id};
    }
    const auto page = store_.RecentGames(kPageSize, after);
    // A failed read ends the scrolling just as an empty page does; only Reload makes the model try
    // again.
    if (!page || page->empty()) {
        more_ = false;
        return;
    }
    // A full page suggests that more follow. 250 games arrive as 100, 100 and 50, and the short
    // page ends it; 200 games take a third fetch that comes back empty. The flag is set before the
    // insertion is announced, so a view that asks during the signals gets the current answer.
    more_ = static_cast<int>(page->size()) == kPageSize;
    const int first = static_cast<int>(games_.size());
    // The last row is inclusive: 50 games added to 100 are rows 100 to 149.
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
            // The tooltip is the same over every column of the row.
            return TimingText(game.timing);
        case Qt::DisplayRole:
            break;
        default:
            return {};
    }
    switch (index.column()) {
        case Finished:
            return QDateTime::fromMSecsSinceEpoch(game.finishedUtcMs, zone_)
                .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        case Outcome:
            return game.outcome == GameOutcome::Stop ? QStringLiteral("Stop")
                                                     : QStringLiteral("Foul");
        case Time:
            // A game without a time shows an empty cell, not a zero.
            return game.ticks ? QString::fromStdString(FormatTime(*game.ticks)) : QString();
        case Input:
            return InputText(game.input);
        case Place:
            // Zero or less stands for no place and is left blank.
            return game.place > 0 ? QString::number(game.place) : QString();
        default:
            break;
    }
    return {};
}

QVariant RecentGamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Indexed by column number, so the titles must stay in the order of the column enumeration.
    static const char* const kTitles[ColumnCount] = {"Finished", "Result", "Time", "Input",
                                                     "Place"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section])
                                                 : QVariant();
}
