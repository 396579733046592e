// SPDX-License-Identifier: MIT
// A row of labels that a screen reader reads as one line.
#pragma once

class QString;
class QWidget;

// A band in parent, placed in twips, to hold the labels of one row. A screen reader reads the
// band's accessible name in place of the labels inside it; they are drawn as ever.
QWidget* MakeSpokenRow(QWidget* parent, int left, int top, int width, int height);

// "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th" ... "21st".
QString OrdinalText(int number);
