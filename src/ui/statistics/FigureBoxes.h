// SPDX-License-Identifier: MIT
// The Statistics window's two boxes of figures: the history's figures, and each input's and
// each part of the day's; their captions, and the value labels a screen reader names by them.
// The window places the boxes and hands them the figures' texts.
#pragma once

#include <QCoreApplication>

#include <vector>

#include "ui/statistics/FigureWording.h"

class QGroupBox;
class QLabel;
class QWidget;

class FigureBoxes {
    // The captions are the window's texts, in the context the translations have them under.
    Q_DECLARE_TR_FUNCTIONS(StatsWin)

public:
    // Both boxes are children of `parent`, their values as wide as its font needs.
    explicit FigureBoxes(QWidget* parent);

    QGroupBox* Figures() const { return figures_; }
    QGroupBox* Groups() const { return groups_; }

    // Every value empty, while the figures are counted.
    void Clear();
    void Show(const FigureTexts& texts);

private:
    QGroupBox* figures_ = nullptr;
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
    QLabel* unit_ = nullptr;
    QGroupBox* groups_ = nullptr;
    // Each input's, then each part of the day's timed games, median and best.
    struct Row {
        QLabel* games = nullptr;
        QLabel* median = nullptr;
        QLabel* best = nullptr;
    };
    std::vector<Row> rows_;
    std::vector<QLabel*> values_;
};
