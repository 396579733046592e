// SPDX-License-Identifier: MIT
// The program's message box, and a message fitted to the room the box has on the screen.
#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// What a message box shows of a message, and what its "Show Details..." area holds (nothing
// when the whole message is shown).
struct MessageText {
    QString shown;
    QString details;
};

// `text`, then the first of `reasons` and how many more there are, fitted to `room` pixels of
// `metrics`: a word wider than the room (a long path) keeps its two ends, and lines that would
// not fit below are left for the details, which then hold the whole message.
MessageText FitMessage(const QString& text, const QStringList& reasons, const QFontMetrics& metrics,
                       const QSize& room);

// OK only, no icon, the program's title; inside the available screen area, with the message
// fitted to it (FitMessage) and the rest under "Show Details...".
void ShowMessage(QWidget* parent, const QString& text, const QStringList& reasons = {});
