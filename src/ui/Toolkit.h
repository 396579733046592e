// Window services the program relies on: modal dialogs centred over the main window and the
// message box.
#pragma once

#include <QDialog>
#include <QString>
#include <utility>

inline constexpr char kProgramTitle[] = "Zaprion";

// What every run sets before its first window: the name that picks the per-user data folder,
// the icon and the default font.
void SetUpApplication();

// Top-left of a dialog of outer size `dialog` centred over the outer rectangle `main`:
// top first, then left, with fractions, and not kept inside the screen.
QPoint CentredPosition(const QRect& main, const QSize& dialog);

// Moves an unshown dialog to its centred place over the main window.
void CentreOver(QWidget& dialog, const QWidget& mainWindow);

// Constructing the dialog is its Load, so it runs before the dialog is measured and placed.
// The dialog lives only for this call: nothing carries over to the next opening.
template <class Dialog, class... Args>
int ShowCentredModal(QWidget& mainWindow, Args&&... args) {
    Dialog dialog(std::forward<Args>(args)..., &mainWindow);
    CentreOver(dialog, mainWindow);
    return dialog.exec();
}

// OK only, no icon, the program's title.
void ShowMessage(QWidget* parent, const QString& text);
