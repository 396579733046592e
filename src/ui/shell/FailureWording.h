// SPDX-License-Identifier: MIT
// The words for what failed: the one place where each step and cause a failure reports is put
// into a sentence, for the best times and the game history alike.
#pragma once

#include <QString>

#include "core/shared/Result.h"

// A path as the player's system writes it.
QString Shown(const QString& path);

// Which of the player's files failed, where the sentence for a step must say which.
enum class FailedFile { BestTimes, History };

// Why it failed, short enough to follow "Reason: ".
QString FailureText(const Failure& failure, FailedFile file);

// What a failure comes down to, for a sentence that names the file and the step itself: the
// cause in words ("line 3 does not hold a time"), or else the system's own reason.
QString CauseText(const Failure& failure);
