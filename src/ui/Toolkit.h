// SPDX-License-Identifier: MIT
// Window services the program relies on: modal dialogs centred over the main window, windows
// kept on the screen, texts fitted to their controls, and the message box.
#pragma once

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <utility>

#include "ui/Layout.h"

class QMenuBar;

// Metrically compatible with the fonts the fixed layout was drawn for; used where installed.
// Every Windows has Arial; Liberation Sans is drawn to its metrics.
#ifdef Q_OS_WIN
inline constexpr char kPreferredFamily[] = "Arial";
#else
inline constexpr char kPreferredFamily[] = "Liberation Sans";
#endif

// What every run sets before its first window: the name that picks the per-user data folder,
// the icon and the default font.
void SetUpApplication();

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

// The outer rectangle `outer` moved just enough to lie inside `available`; where it is larger
// than the area, its left and top edges stay on it.
QPoint KeptInside(const QRect& outer, const QRect& available);

// The area of the screen that holds `point` (else the primary screen) not covered by panels.
QRect AvailableAreaAt(const QPoint& point);

// Top-left of a dialog of outer size `dialog` centred over the outer rectangle `main`:
// top first, then left, with fractions, and not kept inside the screen.
QPoint CentredPosition(const QRect& main, const QSize& dialog);

// Moves an unshown dialog to its centred place over the main window, moved just enough to
// lie fully on the screen where centring would put part of it off.
void CentreOver(QWidget& dialog, const QWidget& mainWindow);

// Gives an unshown top-level window the client rectangle `client`, moved just enough to lie
// fully on the screen with its frame. A window manager's frame is known only once the window
// is on the screen, so the place is checked again then.
void PlaceOnScreen(QWidget& window, const QRect& client);

// The player cannot move the window: once it is on the screen, a move by the player or the
// window manager is undone, and a change of size never leaves it off the screen. Maximised,
// it lies where the window manager puts it.
void KeepInPlace(QWidget& window);

// The dialog fills itself when constructed, so before it is measured and placed.
// The dialog lives only for this call: nothing carries over to the next opening.
template <class Dialog, class... Args>
int ShowCentredModal(QWidget& mainWindow, Args&&... args) {
    Dialog dialog(std::forward<Args>(args)..., &mainWindow);
    CentreOver(dialog, mainWindow);
    return dialog.exec();
}

// F10 puts the menu bar into keyboard mode exactly as a lone Alt does, on every platform: the
// first menu is highlighted, the arrows move and open, Enter chooses, Escape or F10 leaves.
void FocusMenuBarOnF10(QMenuBar& menuBar);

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
