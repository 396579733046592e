// SPDX-License-Identifier: MIT
// The time display: the room its texts need, and its drawing at every tick.
#pragma once

#include <QFontMetrics>
#include <QStringList>

#include <string>

class QLineEdit;

// The widest of the times from 0:00.00 to the longest count a game can reach, in this font.
QString WidestTime(const QFontMetrics& metrics);

// A text the rules show on the display, as the player reads it: the display's words in the
// player's language; a time as it is, in its one form.
QString DisplayText(const std::string& text);

// The display's words and its widest time.
QStringList DisplayTexts(const QFontMetrics& metrics);

// Gives the display the largest size of its font at which every text it can show fits.
void FitTimeDisplay(QLineEdit& display);

// The display is drawn whole at every tick, and most of that work is the frame the style draws
// around it, which does not change while the count runs. From now on the display's frame is
// drawn once for each look it takes (size, state, palette, pixel density) and copied after that.
void DrawFrameOnce(QLineEdit& display);
