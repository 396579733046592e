// SPDX-License-Identifier: MIT
// The statistics of the rounds played: one row per input and hold, and the goal for each.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "Options.h"

struct Row {
    std::vector<int> errors;  // shown - truth, in ticks, of every timed game
    int fouls = 0, broken = 0;
};

// Rows by input and hold.
using Rows = std::map<std::pair<int, int>, Row>;

// The goal, and the names of the columns.
void PrintHeader();
// One line per input and hold; true when every row meets the goal.
bool PrintRows(const Options& o, Rows& rows);
