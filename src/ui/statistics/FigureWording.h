// SPDX-License-Identifier: MIT
// How the Statistics window words the history's figures: each figure's value as the player
// reads it, in their language and number format. The history computes the figures; these
// only say them, so they are tested without a window.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "core/history/HistoryStats.h"

// The text of every value the window shows, one member for each of its labels.
struct FigureTexts {
    QString played;
    QString fouls;
    QString best;
    QString mean;
    QString median;
    QString deviation;
    QString lastFive;
    QString today;
    QString average5;
    QString average12;
    QString best5;
    QString best12;
    QString fast10;
    QString slow10;
    QString slowest;
    // One input's or one part of the day's timed games, median and best.
    struct Group {
        QString games;
        QString median;
        QString best;
    };
    // Each input's, then each part of the day's.
    std::vector<Group> groups;
    // What the times are counted in; empty while no game was stopped.
    QString unit;
};

FigureTexts WordFigures(const HistoryFigures& figures);

// The longest texts a figure's value can read, and an input's or a part of the day's: the
// labels are made wide enough for them before the figures arrive, so the window keeps its
// size as they change.
QStringList LongestFigureTexts();
QStringList LongestGroupTexts();
