// SPDX-License-Identifier: MIT
#include "ui/statistics/FigureBoxes.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

FigureBoxes::FigureBoxes(QWidget* parent) {
    const QFontMetrics metrics = parent->fontMetrics();
    figures_ = new QGroupBox(tr("Figures"), parent);
    figures_->setObjectName(QStringLiteral("StatFigures"));
    auto* grid = new QGridLayout(figures_);
    grid->setHorizontalSpacing(12);
    // Wide enough for the longest value, so the window keeps its size as the figures change.
    int valueWidth = 0;
    for (const QString& text : LongestFigureTexts()) {
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(text));
    }
    valueWidth += metrics.averageCharWidth();
    auto figure = [&](const char* name, const QString& caption, int row, int column) {
        //: A figure's caption before its value: "Fouls:". Some languages put a space before
        //: the colon.
        auto* title = new QLabel(tr("%1:", "figure caption").arg(caption), figures_);
        auto* value = new QLabel(figures_);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextFormat(Qt::PlainText);
        value->setAccessibleName(caption);
        value->setMinimumWidth(valueWidth);
        title->setBuddy(value);
        grid->addWidget(title, row, column * 2);
        grid->addWidget(value, row, column * 2 + 1);
        return value;
    };
    played_ = figure("StatPlayed", tr("Games played"), 0, 0);
    //: How many games ended in a foul (a click before the light turned green).
    fouls_ = figure("StatFouls", tr("Fouls"), 1, 0);
    lastFive_ = figure("StatLastFive", tr("Average of the last 5"), 2, 0);
    today_ = figure("StatToday", tr("Today's average"), 3, 0);
    //: The best (fastest) time of all games in the history.
    best_ = figure("StatBest", tr("Best"), 0, 1);
    //: The arithmetic mean of the stopped times.
    mean_ = figure("StatMean", tr("Mean"), 1, 1);
    median_ = figure("StatMedian", tr("Median"), 2, 1);
    deviation_ = figure("StatDeviation", tr("Standard deviation"), 3, 1);
    //: The last 5 games with the best and the worst left out, the rest averaged.
    average5_ = figure("StatAverage5", tr("Average of 5"), 4, 0);
    average12_ = figure("StatAverage12", tr("Average of 12"), 5, 0);
    best5_ = figure("StatBest5", tr("Best average of 5"), 4, 1);
    best12_ = figure("StatBest12", tr("Best average of 12"), 5, 1);
    //: The 10th percentile: the time that 9 in 10 timed games were slower than.
    fast10_ = figure("StatFast10", tr("9 in 10 games slower than"), 6, 0);
    //: The 90th percentile: the time that 9 in 10 timed games were faster than.
    slow10_ = figure("StatSlow10", tr("9 in 10 games faster than"), 7, 0);
    //: The mean of the slowest 1 % of the timed games.
    slowest_ = figure("StatSlowest", tr("Slowest 1 % on average"), 6, 1);
    average5_->setToolTip(
        tr("Your last 5 games with the best and the worst left out, the rest "
           "averaged. A foul counts as the worst; two fouls make the average "
           "a foul."));
    average12_->setToolTip(
        tr("Your last 12 games with the best and the worst left out, the rest "
           "averaged. A foul counts as the worst; two fouls make the average "
           "a foul."));
    unit_ = new QLabel(figures_);
    unit_->setObjectName(QStringLiteral("StatUnit"));
    unit_->setWordWrap(true);
    unit_->setTextFormat(Qt::PlainText);
    grid->addWidget(unit_, 8, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    //: A box comparing the mouse with the keys and the times of day.
    groups_ = new QGroupBox(tr("Mouse or keys, morning or night"), parent);
    groups_->setObjectName(QStringLiteral("StatGroups"));
    auto* groupGrid = new QGridLayout(groups_);
    groupGrid->setHorizontalSpacing(12);
    const QString inputNames[] = {tr("Mouse"), tr("Space key"), tr("Enter key")};
    const QString partNames[] = {tr("Night (0–6 h)"), tr("Morning (6–12 h)"),
                                 tr("Afternoon (12–18 h)"), tr("Evening (18–24 h)")};
    // Each input, then each part of the day, one to a row: its timed games, median and best
    // in columns under one heading each. One above the other, the box stays as narrow as the
    // figures above it in every language.
    //: Column headings over each input's and each part of the day's figures.
    const QString headings[] = {tr("Timed games"), tr("Median"), tr("Best")};
    for (int column = 0; column < 3; ++column) {
        auto* heading = new QLabel(headings[column], groups_);
        heading->setAlignment(Qt::AlignRight);
        groupGrid->addWidget(heading, 0, 1 + column);
    }
    // Wide enough for any value before the figures arrive, so that nothing is squeezed then.
    int cellWidth = 0;
    for (const QString& text : LongestGroupTexts()) {
        cellWidth = std::max(cellWidth, metrics.horizontalAdvance(text));
    }
    auto group = [&](const QString& name, const QString& caption, int row) {
        auto* title = new QLabel(tr("%1:", "figure caption").arg(caption), groups_);
        groupGrid->addWidget(title, row + 1, 0);
        Row cells;
        QLabel** targets[] = {&cells.games, &cells.median, &cells.best};
        const char* suffixes[] = {"Games", "Median", "Best"};
        for (int column = 0; column < 3; ++column) {
            auto* value = new QLabel(groups_);
            value->setObjectName(name + QLatin1String(suffixes[column]));
            value->setTextFormat(Qt::PlainText);
            value->setAlignment(Qt::AlignRight);
            value->setMinimumWidth(cellWidth);
            //: A screen reader's name for one cell: the input or part of the day, then the
            //: column, e.g. "Mouse, Median".
            value->setAccessibleName(tr("%1, %2").arg(caption, headings[column]));
            groupGrid->addWidget(value, row + 1, 1 + column);
            *targets[column] = value;
        }
        title->setBuddy(cells.games);
        return cells;
    };
    for (int i = 0; i < kInputCount; ++i) {
        rows_.push_back(group(QStringLiteral("StatInput%1").arg(i), inputNames[i], i));
    }
    for (int i = 0; i < kDayPartCount; ++i) {
        rows_.push_back(group(QStringLiteral("StatPart%1").arg(i), partNames[i], kInputCount + i));
    }
    groupGrid->setColumnStretch(4, 1);
    values_ = {played_,   fouls_,     best_,  mean_,   median_, deviation_, lastFive_, today_,
               average5_, average12_, best5_, best12_, fast10_, slow10_,    slowest_};
    for (const Row& row : rows_) {
        values_.insert(values_.end(), {row.games, row.median, row.best});
    }
}

void FigureBoxes::Clear() {
    for (QLabel* value : values_) {
        value->clear();
        value->setAccessibleDescription(QString());
    }
    unit_->clear();
}

void FigureBoxes::Show(const FigureTexts& texts) {
    played_->setText(texts.played);
    fouls_->setText(texts.fouls);
    best_->setText(texts.best);
    mean_->setText(texts.mean);
    median_->setText(texts.median);
    deviation_->setText(texts.deviation);
    fast10_->setText(texts.fast10);
    slow10_->setText(texts.slow10);
    slowest_->setText(texts.slowest);
    average5_->setText(texts.average5);
    average12_->setText(texts.average12);
    best5_->setText(texts.best5);
    best12_->setText(texts.best12);
    for (std::size_t i = 0; i < rows_.size() && i < texts.groups.size(); ++i) {
        rows_[i].games->setText(texts.groups[i].games);
        rows_[i].median->setText(texts.groups[i].median);
        rows_[i].best->setText(texts.groups[i].best);
    }
    if (!texts.unit.isEmpty()) {
        unit_->setText(texts.unit);
    }
    lastFive_->setText(texts.lastFive);
    today_->setText(texts.today);
    // Named by its caption, a figure's value is what a screen reader reads after the name.
    for (QLabel* value : values_) {
        value->setAccessibleDescription(value->text());
    }
}
