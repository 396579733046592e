// SPDX-License-Identifier: MIT
// What the time display must have room for.
#pragma once

#include <QFontMetrics>
#include <QStringList>

class QLineEdit;

// The widest of the times from 0:00.00 to the longest count a game can reach, in this font.
QString WidestTime(const QFontMetrics& metrics);

// The display's words and its widest time.
QStringList DisplayTexts(const QFontMetrics& metrics);

// Gives the display the largest size of its font at which every text it can show fits.
void FitTimeDisplay(QLineEdit& display);
