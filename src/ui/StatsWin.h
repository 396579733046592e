// SPDX-License-Identifier: MIT
// The Statistics window: figures, a histogram and a trend of the stopped times, and the recent
// games, all from the game history; it exports the history as CSV and clears it.
#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <vector>

#include "core/history/HistoryStore.h"

class HistogramChart;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class RecentGamesModel;
class TrendChart;

class StatsWin : public QDialog {
    Q_OBJECT

public:
    // Returns the chosen file, or nothing when the player cancels.
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    struct Services {
        // The standard file dialog unless replaced.
        SavePathChooser chooseSavePath;
        // What "today" is and the zone the games' times are shown in; the local time unless
        // replaced.
        std::function<QDateTime()> now;
    };

    // Constructing the window reads the history; `store` must outlive it.
    explicit StatsWin(HistoryStore& store, QWidget* parent = nullptr, Services services = {});
    ~StatsWin() override;

    void ExportCsv();
    // Asks first; No, the default, keeps the history.
    void ClearHistoryIfConfirmed();

private:
    // Reads the history again and fills every figure, chart and the table.
    void Refresh();
    // The size the contents ask for, or less where the screen is smaller; the charts shrink
    // first, then the contents scroll, and the buttons always stay whole.
    void FitToScreen();
    void ShowNote(const QString& text);

    HistoryStore& store_;
    Services services_;

    QScrollArea* scroll_ = nullptr;
    QLabel* played_ = nullptr;
    QLabel* fouls_ = nullptr;
    QLabel* best_ = nullptr;
    QLabel* mean_ = nullptr;
    QLabel* median_ = nullptr;
    QLabel* deviation_ = nullptr;
    QLabel* lastFive_ = nullptr;
    QLabel* today_ = nullptr;
    QLabel* average5_ = nullptr;
    QLabel* average12_ = nullptr;
    QLabel* best5_ = nullptr;
    QLabel* best12_ = nullptr;
    QLabel* fast10_ = nullptr;
    QLabel* slow10_ = nullptr;
    QLabel* slowest_ = nullptr;
    std::vector<QLabel*> inputs_;
    std::vector<QLabel*> parts_;
    QLabel* unit_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* readOnly_ = nullptr;
    QStackedWidget* charts_ = nullptr;
    QLabel* chartsNote_ = nullptr;
    HistogramChart* histogram_ = nullptr;
    TrendChart* trend_ = nullptr;
    QTableView* table_ = nullptr;
    RecentGamesModel* games_ = nullptr;
    QPushButton* cmdExport_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
};
