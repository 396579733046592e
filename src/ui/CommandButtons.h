// SPDX-License-Identifier: MIT
// Command buttons as the program wants them: none is the dialog's default, so Enter elsewhere in
// the dialog does nothing, yet a button that has the focus answers Enter as well as Space.
#pragma once

class QPushButton;
class QWidget;

#include <QString>

#include "ui/Layout.h"

// A command button named `name` and placed in twips.
QPushButton* MakeCommandButton(QWidget* parent, const char* name, const QString& caption, int left,
                               int top, int width, int height);

inline QPushButton* MakeCommandButton(QWidget* parent, const char* name, const QString& caption,
                                      const TwipsBox& box) {
    return MakeCommandButton(parent, name, caption, box.left, box.top, box.width, box.height);
}
