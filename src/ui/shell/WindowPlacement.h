// SPDX-License-Identifier: MIT
// Where windows lie: modal dialogs centred over the main window, the main window at its
// designed place, and every window kept on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <utility>

class QWidget;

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

// A window that grows past the edge of the screen while shown (a message box showing its
// details) is moved back inside.
void KeepOnScreenAsItGrows(QWidget& window);

// The dialog fills itself when constructed, so before it is measured and placed.
// The dialog lives only for this call: nothing carries over to the next opening.
template <class Dialog, class... Args>
int ShowCentredModal(QWidget& mainWindow, Args&&... args) {
    Dialog dialog(std::forward<Args>(args)..., &mainWindow);
    CentreOver(dialog, mainWindow);
    return dialog.exec();
}
