// SPDX-License-Identifier: MIT
// The latest games of the history for a table, newest first, fetched a page at a time as the
// table scrolls.
#pragma once

#include <QAbstractTableModel>
#include <QTimeZone>

#include <vector>

#include "core/history/HistoryStore.h"

class RecentGamesModel : public QAbstractTableModel {
public:
    // The Outcome column is headed "Result".
    enum Column { Finished, Outcome, Time, Input, Place, ColumnCount };

    // `store` must outlive the model.
    RecentGamesModel(HistoryStore& store, QObject* parent);

    // Starts again from the newest game; times shown in `zone`.
    void Reload(const QTimeZone& zone);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    HistoryStore& store_;
    QTimeZone zone_;
    std::vector<StoredGame> games_;
    bool more_ = false;
};
