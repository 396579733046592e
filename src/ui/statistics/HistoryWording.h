// SPDX-License-Identifier: MIT
// What the player is told about the game history: the history reports what happened, these
// say it in words.
#pragma once

#include <QString>

#include "core/history/HistoryRecorder.h"
#include "core/history/HistoryStore.h"

// A message box's text for news from the recorder; empty for news that is no message.
QString HistoryNewsText(const HistoryNews& news);

// One line saying why new games are not recorded in a history that is only read.
QString ReadOnlyNotice(const ReadOnlyHistory& readOnly);

// One line saying how many games of the history the figures leave out; `rows` > 0.
QString LeftOutNotice(qint64 rows);
