// SPDX-License-Identifier: MIT
// The Statistics window: figures, a histogram, a trend and the daily medians of the stopped
// times, and the recent
// games, all from the game history; it exports the history as CSV and clears it.
#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryStore.h"

class FigureBoxes;
class HistogramChart;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class RecentGamesModel;
class TrendChart;
class WeeksChart;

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
        // Reads the figures for `now` and hands them to `arrive` on the window's thread, at
        // once or later: off the window's thread, after the games still being recorded. Read
        // from the window's store at once unless replaced.
        using Arrive = std::function<void(const Result<HistoryAggregates>& snapshot)>;
        using Read = std::function<void(const QDateTime& now, Arrive arrive)>;
        Read read;
    };
    // Reads on the recorder's thread, after the games it still holds; `recorder` must outlive
    // every read it is given.
    static Services::Read ReadThrough(HistoryRecorder& recorder);

    // The window shows at once and its figures when they arrive (see Services::read); `store`
    // must outlive it. Closing it before they arrive is safe: they are dropped.
    explicit StatsWin(HistoryStore& store, QWidget* parent = nullptr, Services services = {});
    ~StatsWin() override;

    void ExportCsv();
    // Asks first; No, the default, keeps the history.
    void ClearHistoryIfConfirmed();

private:
    // Asks for the figures again; until they arrive the window says it is counting.
    void Refresh();
    // Fills every figure, chart and the table, unless a later Refresh() asked since.
    void ShowFigures(quint64 request, const QDateTime& now,
                     const Result<HistoryAggregates>& snapshot);
    void ShowLoading();
    // The size the contents ask for, or less where the screen is smaller; the charts shrink
    // first, then the contents scroll, and the buttons always stay whole.
    void FitToScreen();
    void ShowNote(const QString& text);

    HistoryStore& store_;
    Services services_;

    QScrollArea* scroll_ = nullptr;
    std::unique_ptr<FigureBoxes> figureBoxes_;
    // The games counted, for the question before clearing them.
    int gamesPlayed_ = 0;
    // The latest request for figures; answers to earlier ones are dropped.
    quint64 request_ = 0;
    QStackedWidget* content_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* readOnly_ = nullptr;
    QLabel* leftOut_ = nullptr;
    QStackedWidget* charts_ = nullptr;
    QLabel* chartsNote_ = nullptr;
    HistogramChart* histogram_ = nullptr;
    TrendChart* trend_ = nullptr;
    WeeksChart* weeks_ = nullptr;
    QTableView* table_ = nullptr;
    RecentGamesModel* games_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
};
