// SPDX-License-Identifier: MIT
// Texts fitted to the controls they are shown in: the fixed layout leaves each caption a
// given room, and a wider font or a longer translation must still show it whole.
#pragma once

#include <QFont>
#include <QStringList>

class QPaintDevice;
class QWidget;

// The width in pixels that a control has for one line of its text: inside its frame and
// margins, as the style draws it.
int TextRoom(const QWidget& control);

// `font` stepped down in half points (a pixel at a time for pixel-sized fonts) until each of
// `texts` fits `room` pixels on `device`, or the smallest readable size is reached.
QFont FittedFont(QFont font, const QStringList& texts, int room, QPaintDevice* device);

// Gives the control the largest size of its own font at which each of `texts` fits its room.
// Call it once the control has its place and its font.
void FitFont(QWidget& control, const QStringList& texts);

// For each label and button directly in `parent` whose caption does not fit: the font as
// FitFont makes it, and where even the smallest size is too wide (a long translation), the
// control widened into the free room beside it, up to `width`, the parent's width. Call it once
// every control has its place.
void FitCaptionsInRoom(QWidget& parent, int width);
